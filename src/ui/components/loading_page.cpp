#include "ui/components/loading_page.h"

#include "ui/components/style.h"

#include <QEvent>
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
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(220, 6);
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                                      "QProgressBar::chunk { background: %2; border-radius: 3px; }")
                           .arg(style::css(style::withAlpha(color, 50)), style::css(color)));
    layout->addWidget(bar, 0, Qt::AlignHCenter);
    layout->addStretch();
    m_bar = bar;
    bar->installEventFilter(this);
}

bool LoadingPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bar && event->type() == QEvent::Paint) {
        ++m_paints;
        // After the paint is on screen: the window is flushed once the paint events are done.
        QMetaObject::invokeMethod(this, &LoadingPage::painted, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora::ui
