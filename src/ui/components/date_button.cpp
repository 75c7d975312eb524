#include "ui/components/date_button.h"

#include "ui/components/calendar_popup.h"
#include "ui/components/icons.h"
#include "ui/components/style.h"
#include "util/clock.h"
#include "util/format.h"

#include <QCalendarWidget>

namespace velmora::ui {

DateButton::DateButton(const QString& placeholder, QWidget* parent)
    : QPushButton(parent)
    , m_placeholder(placeholder)
{
    style::setButtonKind(this, style::ButtonKind::Field, style::primaryDeep(), QStringLiteral("calendar_today"));
    connect(this, &QPushButton::clicked, this, &DateButton::openCalendar);
    updateText();
}

void DateButton::setDate(const std::optional<QDate>& date)
{
    if (date == m_date)
        return;
    m_date = date;
    updateText();
    Q_EMIT dateChanged(m_date);
}

QCalendarWidget* DateButton::calendar() const { return m_calendar.data(); }

void DateButton::setRange(const QDate& minimum, const QDate& maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void DateButton::updateText() { setText(m_date ? format::date(m_date->startOfDay()) : m_placeholder); }

void DateButton::openCalendar()
{
    m_calendar = openDatePopup(this, m_date.value_or(Clock::now().date()), m_minimum, m_maximum, [this](const QDate& d) {
        setDate(d);
        Q_EMIT datePicked(d);
    });
    connect(m_calendar, &QObject::destroyed, this, [this] { m_calendar = nullptr; });
}

} // namespace velmora::ui
