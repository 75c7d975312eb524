#pragma once

#include "ui/components/picker_button.h"

#include <QPointer>

#include <optional>

class QCalendarWidget;

namespace velmora::ui {

// A button that shows a chosen date ("dd/MM/yyyy") or its placeholder ("Date début") and
// opens a calendar between two bounds to choose one. From the keyboard: Space or Enter opens
// the calendar, the arrows move in it, Enter chooses, Escape closes it.
class DateButton : public PickerButton {
    Q_OBJECT
public:
    explicit DateButton(const QString& placeholder, QWidget* parent = nullptr);

    std::optional<QDate> date() const { return m_date; }
    void setDate(const std::optional<QDate>& date); // reports dateChanged when it differs
    void setRange(const QDate& minimum, const QDate& maximum) { setBounds(minimum, maximum); }
    // The calendar, while it is open (for tests).
    QCalendarWidget* calendar() const;
    void openCalendar();

Q_SIGNALS:
    void dateChanged(const std::optional<QDate>& date);
    // A day was chosen in the calendar, even the one already shown (after dateChanged, if any).
    void datePicked(const QDate& date);

private:
    void updateText();

    std::optional<QDate> m_date;
    QPointer<QCalendarWidget> m_calendar; // null once the popup is gone
};

} // namespace velmora::ui
