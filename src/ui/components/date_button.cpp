/*
 * Keeps an optional date and shows it, formatted, as the button text, or the placeholder while
 * there is none. A click opens a date popup within the bounds, starting on the date or on today. A
 * pick sets the date first and then reports datePicked.
 */
#include "ui/components/date_button.h"

#include "ui/components/calendar_popup.h"
#include "util/clock.h"
#include "util/format.h"

#include <QCalendarWidget>

namespace velmora::ui {

DateButton::DateButton(const QString& placeholder, QWidget* parent)
    : PickerButton(placeholder, QStringLiteral("calendar_today"), parent)
{
    connect(this, &QPushButton::clicked, this, &DateButton::openCalendar);
    updateText();
}

void DateButton::setDate(const std::optional<QDate>& date)
{
    // An equal date, including two empty ones, changes nothing and emits nothing.
    if (date == m_date)
        return;
    m_date = date;
    updateText();
    Q_EMIT dateChanged(m_date);
}

QCalendarWidget* DateButton::calendar() const { return m_calendar.data(); }

void DateButton::updateText() { setText(m_date ? format::date(m_date->startOfDay()) : placeholder()); }

void DateButton::openCalendar()
{
    m_calendar = openDatePopup(this, m_date.value_or(Clock::now().date()), minimum(), maximum(), [this](const QDate& d) {
        setDate(d);
        Q_EMIT datePicked(d);
    });
    connect(m_calendar, &QObject::destroyed, this, [this] { m_calendar = nullptr; });
}

} // namespace velmora::ui
