#pragma once

#include "reporting/period.h"

#include <QWidget>

class QLabel;

namespace velmora::ui {

class DateButton;
class DropDown;

// The period of a report screen: a drop-down of the periods an owner asks about ("Aujourd'hui"
// … "Période personnalisée…") and, for a custom period, two date buttons ("Du", "Au"). From the
// keyboard: the arrows change the period in the drop-down; Tab reaches the date buttons, whose
// calendars open with Space. A custom period, when first chosen, starts on the period shown until
// then, and keeps its first day on or before its last (choosing one end moves the other when
// needed).
class PeriodSelector : public QWidget {
    Q_OBJECT
public:
    explicit PeriodSelector(reporting::PeriodKind initial, QWidget* parent = nullptr);

    reporting::PeriodKind kind() const { return m_kind; }
    void setKind(reporting::PeriodKind kind);
    // The chosen period seen from today.
    reporting::Period period(const QDate& today) const;
    // A custom period, chosen.
    void setCustom(const reporting::Period& period);

    DropDown* dropDown() const { return m_dropDown; }
    DateButton* startButton() const { return m_start; }
    DateButton* endButton() const { return m_end; }

Q_SIGNALS:
    void periodChanged();

private:
    void onIndexChanged(int index);
    void onDatePicked(bool start, const QDate& date);
    void updateDates();

    reporting::PeriodKind m_kind;
    reporting::Period m_custom;
    DropDown* m_dropDown = nullptr;
    QWidget* m_dates = nullptr;
    DateButton* m_start = nullptr;
    DateButton* m_end = nullptr;
};

} // namespace velmora::ui
