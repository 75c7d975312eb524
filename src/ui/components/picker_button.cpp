/*
 * Stores the placeholder and the bounds of the days offered, and draws the button as a field with
 * the given icon; both bounds are stored as given.
 */
#include "ui/components/picker_button.h"

#include "ui/components/style.h"

namespace velmora::ui {

PickerButton::PickerButton(const QString& placeholder, const QString& icon, QWidget* parent)
    : QPushButton(parent)
    , m_placeholder(placeholder)
{
    style::setButtonKind(this, style::ButtonKind::Field, style::primaryDeep(), icon);
}

void PickerButton::setBounds(const QDate& minimum, const QDate& maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

} // namespace velmora::ui
