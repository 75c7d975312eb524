/*
 * Lays out a centred busy bar with a hidden message label under it, and reports each paint of the
 * bar. A range of 0 to 0 puts QProgressBar in its moving busy state; setProgress() switches
 * between that and a 0 to 1000 range for measured progress. An event filter on the bar counts its
 * paint events and emits painted() through the event queue, so listeners run after the paint
 * rather than inside it.
 */
#include "ui/components/loading_page.h"

#include "ui/components/style.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace velmora::ui {

LoadingPage::LoadingPage(const QColor& color, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loadingPage"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("loadingIndicator"));
    // Range 0 to 0 starts the bar in its moving busy state.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(220, 6);
    bar->setStyleSheet(style::progressCss(style::withAlpha(color, 50), color, 3));
    layout->addWidget(bar, 0, Qt::AlignHCenter);
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("loadingMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setFont(style::font(15, QFont::Medium));
    style::setTextColor(m_message, style::muted());
    m_message->hide();
    layout->addSpacing(12);
    layout->addWidget(m_message);
    layout->addStretch();
    m_bar = bar;
    bar->installEventFilter(this);
}

void LoadingPage::setMessage(const QString& text)
{
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

QString LoadingPage::message() const { return m_message->text(); }

void LoadingPage::setProgress(qint64 done, qint64 total)
{
    if (total <= 0) {
        m_bar->setRange(0, 0);
        return;
    }
    m_bar->setRange(0, 1000);
    // Scaled to thousandths in 64 bits and clamped: 3 of 8 gives 375, and done above total still
    // gives 1000.
    m_bar->setValue(int(std::clamp<qint64>(done * 1000 / total, 0, 1000)));
}

bool LoadingPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bar && event->type() == QEvent::Paint) {
        // Counted on every paint of the bar, before the queued painted() is delivered.
        ++m_paints;
        // After the paint is on screen: the window is flushed once the paint events are done.
        QMetaObject::invokeMethod(this, &LoadingPage::painted, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora::ui
