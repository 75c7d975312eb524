#include "ui/updates/update_progress_dialog.h"

#include "ui/components/style.h"
#include "updates/update_progress.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
constexpr int kSteps = 1000;
}

UpdateProgressDialog::UpdateProgressDialog(QWidget* context, const QString& title, const QString& status)
    : OverlayDialog(context)
{
    setWindowTitle(title);
    setDismissible(false);
    setBoxConstraints({ 380, 520, 0, INT_MAX, 0.9, 0.9 });

    auto* layout = new QVBoxLayout(box());
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("updateDialogTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    titleLabel->setFont(style::font(22));
    style::setTextColor(titleLabel, style::titleInk());
    layout->addWidget(titleLabel);

    m_bar = new QProgressBar;
    m_bar->setObjectName(QStringLiteral("updateProgressBar"));
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    m_bar->setStyleSheet(style::progressCss(style::withAlpha(style::primary(), 45), style::primary(), 3));
    m_bar->setRange(0, 0);
    layout->addWidget(m_bar);

    m_status = new QLabel(status);
    m_status->setObjectName(QStringLiteral("updateStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setFont(style::font(15));
    style::setTextColor(m_status, style::message());
    layout->addWidget(m_status);
}

void UpdateProgressDialog::setFraction(double fraction)
{
    if (update_progress::showsFraction(fraction)) {
        m_bar->setRange(0, kSteps);
        m_bar->setValue(int(fraction * kSteps));
    } else {
        m_bar->setRange(0, 0);
    }
}

void UpdateProgressDialog::setStatus(const QString& status) { m_status->setText(status); }

QString UpdateProgressDialog::status() const { return m_status->text(); }

void UpdateProgressDialog::finish() { done(QDialog::Accepted); }

void UpdateProgressDialog::setCancellable()
{
    if (m_cancel)
        return;
    m_cancel = new QPushButton(QStringLiteral("Annuler"));
    m_cancel->setObjectName(QStringLiteral("updateCancelButton"));
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setAutoDefault(false);
    m_cancel->setFont(style::font(14, QFont::DemiBold));
    m_cancel->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %1;"
                                           " border-radius: 8px; padding: 8px 18px; }"
                                           "QPushButton:focus { background: %2; }")
                                .arg(style::css(style::primaryDeep()), style::css(style::withAlpha(style::primary(), 30))));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_cancel->setEnabled(false);
        setStatus(QStringLiteral("Annulation..."));
        Q_EMIT cancelRequested();
    });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_cancel);
    static_cast<QVBoxLayout*>(box()->layout())->addLayout(row);
    m_cancel->setFocus(Qt::OtherFocusReason);
}

void UpdateProgressDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_cancel && m_cancel->isEnabled()) {
        event->accept();
        m_cancel->click();
        return;
    }
    OverlayDialog::keyPressEvent(event);
}

} // namespace velmora::ui
