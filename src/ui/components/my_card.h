#pragma once

#include "ui/components/my_shadow.h"

#include <QFrame>

namespace velmora::ui {

// A white card with rounded corners (radius 12) and the soft MyShadow shadow around one
// child, without padding or margin.
class MyCard : public QFrame {
    Q_OBJECT
public:
    explicit MyCard(QWidget* child, const MyShadow& shadow = MyShadow(), QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    QColor shadowColor() const { return m_shadowColor; }
    qreal radius() const { return 12; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_child = nullptr;
    QColor m_shadowColor;
};

} // namespace velmora::ui
