/*
 * Builds the amber strip that warns about the initial administrator password. It holds a warning
 * icon, a wrapping message that takes the spare width, and a button whose click is re-emitted as
 * changeRequested, so the owner decides what the change opens.
 */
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
    // Asks Qt to paint the style sheet's background and bottom border on this frame, which is
    // selected by its object name.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#initialPasswordBanner { background: %1; border-bottom: 1px solid %2; }")
                      .arg(style::css(style::notice()), style::css(style::noticeEdge())));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 6, 20, 6);
    row->setSpacing(10);
    row->addWidget(icons::label(QStringLiteral("warning_amber"), style::amber().darker(115), 22));
    auto* text = new QLabel(
        QStringLiteral("Le compte administrateur utilise encore le mot de passe initial : changez-le pour protéger l'accès."));
    text->setObjectName(QStringLiteral("initialPasswordText"));
    text->setWordWrap(true);
    text->setFont(style::font(14));
    style::setTextColor(text, style::text());
    // Stretch factor 1 gives the message all the spare width, so the button keeps its natural size
    // and the text wraps instead.
    row->addWidget(text, 1);
    m_button = new QPushButton(
        icons::icon(QStringLiteral("vpn_key"), style::primaryDeep(), 18), QStringLiteral("Changer le mot de passe"));
    m_button->setObjectName(QStringLiteral("initialPasswordButton"));
    m_button->setCursor(Qt::PointingHandCursor);
    // Not auto-default, so inside a dialog the button never becomes the default one on focus and
    // Enter does not press it.
    m_button->setAutoDefault(false);
    // %1 is the deep primary used for the text and the border, %2 the translucent primary shown on
    // hover, and %3 the card background. The shared keyboard-focus rule is appended after them.
    m_button->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: %3; border: 1px solid %1; border-radius: 8px;"
                       " padding: 5px 12px; font-size: 14px; font-weight: 600; }"
                       "QPushButton:hover { background: %2; }")
            .arg(style::css(style::primaryDeep()), style::css(style::withAlpha(style::primary(), 30)), style::css(style::card()))
        + style::focusCss(QStringLiteral("QPushButton")));
    row->addWidget(m_button);
    // This is a signal-to-signal connection, so the banner itself does nothing on click.
    connect(m_button, &QPushButton::clicked, this, &InitialPasswordBanner::changeRequested);
}

} // namespace velmora::ui
