/*
 * Builds a tinted header bar from left to right: an optional icon, a bold title and a stretch.
 * After the stretch, callers place the section's widgets. m_trailingStart records where that
 * trailing area begins. insertTrailing counts positions from there, while addTrailing appends
 * after everything.
 */
#include "ui/components/section_title.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace velmora::ui {

SectionTitle::SectionTitle(const QString& title, const QString& iconName, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("sectionTitle"));
    // Without this attribute, a plain QWidget-derived frame would not paint the background its
    // style sheet gives its object name.
    setAttribute(Qt::WA_StyledBackground);
    // The tint is primary at alpha 28 of 255, about 11 % opaque, over whatever lies behind the
    // bar.
    setStyleSheet(QStringLiteral("#sectionTitle { background: %1; border-left: 4px solid %2; border-radius: 6px; }")
                      .arg(style::css(style::withAlpha(style::primary(), 28)), style::css(style::primaryDeep())));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(14, 8, 10, 8);
    m_row->setSpacing(10);
    if (!iconName.isEmpty())
        m_row->addWidget(icons::label(iconName, style::primaryDeep(), 22));
    m_title = new QLabel(title);
    m_title->setObjectName(QStringLiteral("sectionTitleText"));
    m_title->setFont(style::font(16, QFont::Bold));
    m_title->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; letter-spacing: 1px;").arg(style::css(style::primaryDeep())));
    m_row->addWidget(m_title);
    m_row->addStretch(1);
    // With an icon, the icon, title and stretch sit at 0, 1 and 2, so trailing widgets start at 3;
    // without an icon, they start at 2.
    m_trailingStart = m_row->count();
    // At least 44 high, and never less than its buttons need (an explicit minimum height
    // would clip them where a scrolling page gives the bar only its minimum).
    m_row->addStrut(28);
}

QString SectionTitle::title() const { return m_title->text(); }

void SectionTitle::setTitle(const QString& title) { m_title->setText(title); }

void SectionTitle::addTrailing(QWidget* widget) { m_row->addWidget(widget); }

// The index is relative to the trailing area: 0 puts the widget right after the stretch, ahead of
// earlier trailing widgets.
void SectionTitle::insertTrailing(int index, QWidget* widget) { m_row->insertWidget(m_trailingStart + index, widget); }

// Uses the Flat kind, with white text and icon on the colour and no edge. It only builds the
// button; the caller adds it with addTrailing or insertTrailing.
QPushButton* SectionTitle::actionButton(const QString& text, const QString& iconName, const QColor& color)
{
    return style::button(text, style::ButtonKind::Flat, color, iconName);
}

} // namespace velmora::ui
