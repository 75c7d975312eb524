#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

namespace velmora::ui {

// A small turning arc: the busy sign of buttons and cards ("spinner"). It turns only while
// visible.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(const QColor& color, int size = 18, QWidget* parent = nullptr);

    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor m_color;
    QTimer* m_timer = nullptr;
    int m_angle = 0;
};

} // namespace velmora::ui
