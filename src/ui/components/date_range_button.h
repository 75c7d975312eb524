#pragma once

#include <QDate>
#include <QPushButton>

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
class DateRangeButton : public QPushButton {
    Q_OBJECT
public:
    explicit DateRangeButton(const QString& placeholder, QWidget* parent = nullptr);

    std::optional<DateRange> range() const { return m_range; }
    void setRange(const std::optional<DateRange>& range); // reports rangeChanged when it differs
    void setBounds(const QDate& minimum, const QDate& maximum);

    void openPicker();
    // The picker and its calendars while it is open (for tests).
    QWidget* picker() const { return m_picker; }
    QCalendarWidget* startCalendar() const { return m_start; }
    QCalendarWidget* endCalendar() const { return m_end; }

Q_SIGNALS:
    void rangeChanged(const std::optional<DateRange>& range);

private:
    void updateText();

    QString m_placeholder;
    std::optional<DateRange> m_range;
    QDate m_minimum = QDate(2000, 1, 1);
    QDate m_maximum = QDate(2100, 1, 1);
    QWidget* m_picker = nullptr;
    QCalendarWidget* m_start = nullptr;
    QCalendarWidget* m_end = nullptr;
};

} // namespace velmora::ui
