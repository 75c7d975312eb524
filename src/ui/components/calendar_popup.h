#pragma once

#include <QDate>

#include <functional>

class QCalendarWidget;
class QWidget;

namespace velmora::ui {

// A French month calendar limited to [minimum, maximum], showing selected.
QCalendarWidget* frenchCalendar(const QDate& selected, const QDate& minimum, const QDate& maximum);

// The date picker: a calendar in a popup under anchor. A click or Enter on a day closes it and
// hands the day to chosen; Escape or a click elsewhere closes it without a choice. Returns the
// calendar (destroyed with the popup).
QCalendarWidget* openDatePopup(QWidget* anchor, const QDate& selected, const QDate& minimum, const QDate& maximum,
    const std::function<void(const QDate&)>& chosen);

} // namespace velmora::ui
