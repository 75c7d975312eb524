/*
 * ConfirmDialog fills its overlay box with a header, the caller's content in a padded body, and a
 * footer holding "Annuler" then the confirm button. "Annuler" and the header's close button end
 * the dialog rejected, the confirm button accepted. The dismissible flag decides both whether the
 * overlay may be dismissed and whether the header gets a close button at all.
 */
#include "ui/components/confirm_dialog.h"

#include "ui/components/dialog_parts.h"
#include "ui/components/style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

ConfirmDialog::ConfirmDialog(QWidget* context, const QString& title, QWidget* content, const QString& confirmLabel,
    const QColor& confirmColor, bool dismissible)
    : OverlayDialog(context)
{
    setObjectName(QStringLiteral("confirmDialog"));
    setWindowTitle(title);
    setDismissible(dismissible);
    setBoxConstraints({ 320, 560, 0, INT_MAX, 0.9, 0.9 });

    auto* layout = new QVBoxLayout(box());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The frame of every dialog; one that cannot be dismissed has no close button.
    QToolButton* close = nullptr;
    // A null out-pointer makes the header without a close button, so close stays null and is not
    // wired.
    layout->addWidget(dialog_parts::header(
        QStringLiteral("help_outline"), title, QString(), dismissible ? &close : nullptr, QStringLiteral("confirmTitle")));
    if (close) {
        close->setFocusPolicy(Qt::ClickFocus); // Escape does the same; the focus starts on the answers
        connect(close, &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });
    }

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 20, 24, 20);
    // The box becomes the content's parent, so it lives and dies with the dialog; stretch 1 gives
    // it the spare height.
    content->setParent(box());
    body->addWidget(content, 1);
    layout->addLayout(body, 1);

    QHBoxLayout* buttons = nullptr;
    layout->addWidget(dialog_parts::footer(&buttons));
    m_cancel = dialog_parts::textButton(QStringLiteral("Annuler"), QStringLiteral("cancelButton"), style::muted());
    m_confirm = dialog_parts::filledButton(confirmLabel, QStringLiteral("confirmButton"), confirmColor);
    // Replaces the filled button's stylesheet with the answer style in the confirm colour plus the
    // focus ring.
    m_confirm->setStyleSheet(style::answerButtonCss(confirmColor) + style::focusCss(QStringLiteral("QPushButton")));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);

    connect(m_cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

QWidget* ConfirmDialog::messageContent(const QString& message)
{
    auto* label = new QLabel(message);
    label->setObjectName(QStringLiteral("confirmMessage"));
    label->setWordWrap(true);
    label->setFont(style::font(15));
    style::setTextColor(label, style::message());
    // 272 is 320, the first figure given to setBoxConstraints, less the body's two 24-pixel side
    // margins.
    label->setMinimumWidth(272);
    return label;
}

} // namespace velmora::ui
