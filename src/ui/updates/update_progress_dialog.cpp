/*
 * Builds a non-dismissible overlay dialog for an update's progress: a header, a thin bar that
 * starts busy, a status label, and a footer that stays hidden until setCancellable adds the cancel
 * button. The flow drives it from outside through setFraction and setStatus and ends it with
 * finish, which accepts the dialog. Cancelling only emits cancelRequested, leaving the closing to
 * the flow.
 */
#include "ui/updates/update_progress_dialog.h"

#include "ui/components/dialog_parts.h"
#include "ui/components/style.h"
#include "updates/update_progress.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// setFraction maps a fraction onto 0 to 1000, so the bar moves in thousandths.
constexpr int kSteps = 1000;
}

UpdateProgressDialog::UpdateProgressDialog(QWidget* context, const QString& title, const QString& status)
    : OverlayDialog(context)
{
    setWindowTitle(title);
    setDismissible(false);
    setBoxConstraints({ 380, 520, 0, INT_MAX, 0.9, 0.9 });

    // The frame of every dialog; the footer shows once the download can be cancelled.
    auto* frame = new QVBoxLayout(box());
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(
        dialog_parts::header(QStringLiteral("system_update"), title, QString(), nullptr, QStringLiteral("updateDialogTitle")));
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(16);
    frame->addLayout(layout);
    m_footer = dialog_parts::footer(&m_buttons);
    m_footer->hide();
    frame->addWidget(m_footer);

    m_bar = new QProgressBar;
    m_bar->setObjectName(QStringLiteral("updateProgressBar"));
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    m_bar->setStyleSheet(style::progressCss(style::withAlpha(style::primary(), 45), style::primary(), 3));
    // A 0 to 0 range makes QProgressBar show its busy indicator until setFraction receives a
    // fraction it can show.
    m_bar->setRange(0, 0);
    layout->addWidget(m_bar);

    m_status = new QLabel(status);
    m_status->setObjectName(QStringLiteral("updateStatus"));
    // Plain text, so a status message is never interpreted as rich text.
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
        // The product is truncated: 0.4567 becomes 456 of 1000.
        m_bar->setValue(int(fraction * kSteps));
    } else {
        // Any fraction that showsFraction rejects returns the bar to its busy indicator.
        m_bar->setRange(0, 0);
    }
}

void UpdateProgressDialog::setStatus(const QString& status) { m_status->setText(status); }

QString UpdateProgressDialog::status() const { return m_status->text(); }

void UpdateProgressDialog::finish() { done(QDialog::Accepted); }

void UpdateProgressDialog::setCancellable()
{
    // A second call finds the button and returns, so the footer never gets two of them.
    if (m_cancel)
        return;
    m_cancel = dialog_parts::textButton(QStringLiteral("Annuler"), QStringLiteral("updateCancelButton"), style::primaryDeep());
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // The button is disabled at the first click, so neither further clicks nor Escape emit the
        // signal again.
        m_cancel->setEnabled(false);
        setStatus(QStringLiteral("Annulation..."));
        Q_EMIT cancelRequested();
    });
    m_buttons->addWidget(m_cancel);
    m_footer->show();
    m_cancel->setFocus(Qt::OtherFocusReason);
}

void UpdateProgressDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape acts as the cancel button only while that button exists and is enabled; otherwise the
    // key goes to the base dialog's handling.
    if (event->key() == Qt::Key_Escape && m_cancel && m_cancel->isEnabled()) {
        event->accept();
        m_cancel->click();
        return;
    }
    OverlayDialog::keyPressEvent(event);
}

} // namespace velmora::ui
