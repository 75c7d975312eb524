#pragma once

#include <QToolButton>

namespace velmora::ui {

// The "Ordre de tri" button: an up arrow while ascending, a down arrow while descending;
// each press reverses the order and reports it.
class SortOrderButton : public QToolButton {
    Q_OBJECT
public:
    explicit SortOrderButton(bool ascending, QWidget* parent = nullptr);

    bool isAscending() const { return m_ascending; }
    void setAscending(bool ascending);

Q_SIGNALS:
    void orderChanged(bool ascending);

private:
    bool m_ascending = true;
};

} // namespace velmora::ui
