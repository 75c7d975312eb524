#pragma once

#include <QComboBox>

namespace velmora::ui {

// The drop-downs of the catalogue screens: a style-sheet box with the Material expand
// arrow drawn at its right end (a styled QComboBox loses its native arrow).
class DropDown : public QComboBox {
    Q_OBJECT
public:
    explicit DropDown(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velmora::ui
