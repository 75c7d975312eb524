#include "ui/components/custom_dialog.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

CustomDialog::CustomDialog(
    QWidget* context, const QString& title, QWidget* content, int width, int height, const QColor& ruleColor)
    : OverlayDialog(context)
    , m_content(content)
{
    setObjectName(QStringLiteral("customDialog"));
    setWindowTitle(title);
    setDismissible(true);
    setBlurRadius(8); // a Gaussian of sigma 4
    setBarrierColor(style::withAlpha(style::shadow(), 60));
    setBoxConstraints({ 500, INT_MAX, 200, INT_MAX, 0.85, 0.85 });
    setBoxPreferredSize(QSize(width, height));

    auto* layout = new QVBoxLayout(box());
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout;
    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    titleLabel->setFont(style::font(20, QFont::Bold));
    style::setTextColor(titleLabel, style::ink());
    header->addWidget(titleLabel, 1, Qt::AlignLeft | Qt::AlignVCenter);
    m_close = new QToolButton;
    m_close->setObjectName(QStringLiteral("closeDialogButton"));
    m_close->setToolTip(QStringLiteral("Fermer"));
    m_close->setIcon(icons::icon(QStringLiteral("close"), style::text(), 22));
    m_close->setIconSize(QSize(22, 22));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    header->addWidget(m_close);
    layout->addLayout(header);

    auto* rule = new QFrame;
    rule->setObjectName(QStringLiteral("dialogRule"));
    rule->setFixedHeight(3);
    rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(style::css(ruleColor)));
    layout->addWidget(rule);

    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll, 1);

    connect(m_close, &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });
}

} // namespace velmora::ui
