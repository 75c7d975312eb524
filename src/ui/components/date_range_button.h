#pragma once

#include "ui/components/picker_button.h"

#include <optional>

class QCalendarWidget;

namespace velmora::ui {

struct DateRange {
    QDate start;
    QDate end;
    bool operator==(const DateRange&) const = default;
};

// A button that opens the date-range picker: two calendars ("Du", "Au") between two bounds
// and "Annuler" / "Valider". It shows its placeholder ("Sélectionner dates") while no range
// is chosen, the range ("10/11/2026 - 15/11/2026") once one is. The picker starts on the
// chosen range, or on today. From the keyboard: Enter on the first calendar moves to the
// second, Enter on the second validates, Escape closes without a change.
class DateRangeButton : public PickerButton {
    Q_OBJECT
public:
    explicit DateRangeButton(const QString& placeholder, QWidget* parent = nullptr);

    std::optional<DateRange> range() const { return m_range; }
    void setRange(const std::optional<DateRange>& range); // reports rangeChanged when it differs

    void openPicker();
    // The picker and its calendars while it is open (for tests).
    QWidget* picker() const { return m_picker; }
    QCalendarWidget* startCalendar() const { return m_start; }
    QCalendarWidget* endCalendar() const { return m_end; }

Q_SIGNALS:
    void rangeChanged(const std::optional<DateRange>& range);

private:
    void updateText();

    std::optional<DateRange> m_range;
    QWidget* m_picker = nullptr;
    QCalendarWidget* m_start = nullptr;
    QCalendarWidget* m_end = nullptr;
};

} // namespace velmora::ui
