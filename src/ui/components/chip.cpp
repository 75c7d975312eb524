/*
 * Chip lays out a text label and a close tool button in one row inside a rounded frame. The
 * frame's background is the given colour at low alpha with a solid border in the full colour, and
 * the text and the close icon share a darker shade of it. A click on the button is forwarded as
 * removeRequested.
 */
#include "ui/components/chip.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace velmora::ui {

Chip::Chip(const QString& text, const QColor& color, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("chip"));
    // Lets the #chip stylesheet paint its background and border on this frame.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#chip { background: %1; border: 1px solid %2; border-radius: 14px; }")
                      .arg(style::css(style::withAlpha(color, 40)), style::css(color)));
    auto* row = new QHBoxLayout(this);
    // Less margin on the right, where the close button sits near the rounded edge.
    row->setContentsMargins(12, 2, 4, 2);
    row->setSpacing(4);
    // One darker ink for both text and icon so they stand out on the pale background.
    const QColor ink = color.darker(130);
    m_text = new QLabel(text);
    m_text->setObjectName(QStringLiteral("chipText"));
    m_text->setStyleSheet(
        QStringLiteral("color: %1; font-weight: 600; background: transparent; border: none;").arg(style::css(ink)));
    row->addWidget(m_text);
    m_close = new QToolButton;
    m_close->setObjectName(QStringLiteral("chipClose"));
    m_close->setToolTip(QStringLiteral("Retirer"));
    m_close->setAutoRaise(true);
    m_close->setIcon(icons::icon(QStringLiteral("close"), ink, 16));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(style::focusCss(QStringLiteral("QToolButton"), 10));
    row->addWidget(m_close);
    connect(m_close, &QToolButton::clicked, this, &Chip::removeRequested);
}

QString Chip::text() const { return m_text->text(); }

} // namespace velmora::ui
