#include "ui/shell/initial_password_banner.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace velmora::ui {

InitialPasswordBanner::InitialPasswordBanner(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("initialPasswordBanner"));
    setAttribute(Qt::WA_StyledBackground);
    const QColor amber(0xFF, 0xA0, 0x00);
    setStyleSheet(QStringLiteral("#initialPasswordBanner { background: #FFF8E1; border-bottom: 1px solid #FFE082; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 6, 20, 6);
    row->setSpacing(10);
    row->addWidget(icons::label(QStringLiteral("warning_amber"), amber.darker(115), 22));
    auto* text = new QLabel(
        QStringLiteral("Le compte administrateur utilise encore le mot de passe initial : changez-le pour protéger l'accès."));
    text->setObjectName(QStringLiteral("initialPasswordText"));
    text->setWordWrap(true);
    text->setFont(style::font(14));
    text->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(style::css(style::textDark())));
    row->addWidget(text, 1);
    m_button = new QPushButton(
        icons::icon(QStringLiteral("vpn_key"), style::tealDeep(), 18), QStringLiteral("Changer le mot de passe"));
    m_button->setObjectName(QStringLiteral("initialPasswordButton"));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setAutoDefault(false);
    m_button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: white; border: 1px solid %1; border-radius: 8px;"
                                           " padding: 5px 12px; font-size: 14px; font-weight: 600; }"
                                           "QPushButton:hover { background: %2; }")
                                .arg(style::css(style::tealDeep()), style::css(style::withAlpha(style::teal(), 30)))
        + style::focusCss(QStringLiteral("QPushButton")));
    row->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &InitialPasswordBanner::changeRequested);
}

} // namespace velmora::ui
