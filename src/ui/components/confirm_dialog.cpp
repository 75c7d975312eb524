#include "ui/components/confirm_dialog.h"

#include "ui/components/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);

    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("confirmTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(style::font(22));
    titleLabel->setWordWrap(true);
    style::setTextColor(titleLabel, style::titleInk());
    layout->addWidget(titleLabel);

    content->setParent(box());
    layout->addWidget(content, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    m_cancel = new QPushButton(QStringLiteral("Annuler"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setAutoDefault(false);
    m_cancel->setStyleSheet(style::dismissButtonCss());
    m_confirm = new QPushButton(confirmLabel);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    m_confirm->setCursor(Qt::PointingHandCursor);
    m_confirm->setAutoDefault(false);
    m_confirm->setStyleSheet(style::answerButtonCss(confirmColor));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);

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
    label->setMinimumWidth(272);
    return label;
}

} // namespace velmora::ui
