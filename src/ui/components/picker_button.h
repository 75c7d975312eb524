#pragma once

#include <QDate>
#include <QPushButton>

namespace velmora::ui {

// A button drawn like a field that shows what was chosen, or its placeholder while nothing is,
// and opens a picker of days between two bounds: the base of DateButton and DateRangeButton.
class PickerButton : public QPushButton {
    Q_OBJECT
public:
    // The days a picker offers.
    void setBounds(const QDate& minimum, const QDate& maximum);
    QDate minimum() const { return m_minimum; }
    QDate maximum() const { return m_maximum; }

protected:
    PickerButton(const QString& placeholder, const QString& icon, QWidget* parent);
    const QString& placeholder() const { return m_placeholder; }

private:
    QString m_placeholder;
    QDate m_minimum = QDate(2000, 1, 1);
    QDate m_maximum = QDate(2100, 1, 1);
};

} // namespace velmora::ui
