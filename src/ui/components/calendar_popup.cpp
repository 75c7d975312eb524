/*
 * Builds a French-locale calendar limited to a date range and, for the picker, puts it inside a
 * Qt::Popup window placed under the anchor. The popup deletes itself when it closes, taking the
 * calendar with it. Both the calendar's activated and clicked signals close the popup first and
 * then pass the day to the callback, which may be empty.
 */
#include "ui/components/calendar_popup.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

namespace velmora::ui {

QCalendarWidget* frenchCalendar(const QDate& selected, const QDate& minimum, const QDate& maximum)
{
    // Created without a parent; openDatePopup hands it to the popup's layout, otherwise the caller
    // owns it.
    auto* calendar = new QCalendarWidget;
    calendar->setLocale(QLocale(QLocale::French, QLocale::France));
    calendar->setGridVisible(false);
    calendar->setDateRange(minimum, maximum);
    calendar->setSelectedDate(selected);
    return calendar;
}

QCalendarWidget* openDatePopup(QWidget* anchor, const QDate& selected, const QDate& minimum, const QDate& maximum,
    const std::function<void(const QDate&)>& chosen)
{
    auto* popup = new QWidget(anchor, Qt::Popup);
    popup->setObjectName(QStringLiteral("datePopup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(4, 4, 4, 4);
    QCalendarWidget* calendar = frenchCalendar(selected, minimum, maximum);
    calendar->setObjectName(QStringLiteral("calendar"));
    layout->addWidget(calendar);
    // The popup is closed before chosen runs; an empty chosen only closes it.
    const auto choose = [popup, chosen](const QDate& d) {
        popup->close();
        if (chosen)
            chosen(d);
    };
    QObject::connect(calendar, &QCalendarWidget::activated, popup, choose);
    QObject::connect(calendar, &QCalendarWidget::clicked, popup, choose);
    popup->adjustSize();
    // The popup's top-left is the anchor's bottom-left, mapped to screen coordinates.
    popup->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    popup->show();
    calendar->setFocus();
    return calendar;
}

} // namespace velmora::ui
