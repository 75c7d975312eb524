/*
 * Helpers that give the settings tabs a common shape. settingsColumn turns a widget into a padded
 * column topped by a SectionTitle, settingsCard builds a card whose inner column starts with a
 * two-column grid, and settingsCaption makes the labels for that grid's first column.
 */
#include "ui/settings/settings_form.h"

#include "ui/components/section_title.h"
#include "ui/components/style.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora::ui {

// The owner gets its object name and the field stylesheet. The caller adds its content below the
// title through the returned layout.
QVBoxLayout* settingsColumn(QWidget* owner, const QString& name, const QString& title, const QString& icon)
{
    owner->setObjectName(name);
    owner->setStyleSheet(style::fieldCss());
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new SectionTitle(title, icon));
    return column;
}

SettingsCard settingsCard(const QString& name)
{
    SettingsCard card;
    card.frame = style::card(name);
    card.inner = new QVBoxLayout(card.frame);
    card.inner->setContentsMargins(24, 20, 24, 20);
    card.inner->setSpacing(14);
    card.grid = new QGridLayout;
    card.grid->setHorizontalSpacing(16);
    card.grid->setVerticalSpacing(14);
    // Only the field column stretches, so extra width goes to the fields while captions keep their
    // size.
    card.grid->setColumnStretch(1, 1);
    card.inner->addLayout(card.grid);
    return card;
}

QLabel* settingsCaption(const QString& text)
{
    QLabel* l = style::label(text, 14, QFont::DemiBold, style::text());
    // A shared minimum width keeps the field column lined up across cards whose captions differ in
    // length.
    l->setMinimumWidth(170);
    return l;
}

} // namespace velmora::ui
