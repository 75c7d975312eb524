#pragma once

#include <QGraphicsEffect>

namespace velmora::ui {

// Draws a widget (with its children) scaled about its centre, shifted and faded. The three
// properties can be driven by QPropertyAnimation; scale 0 or opacity 0 draws nothing.
class TransformEffect : public QGraphicsEffect {
    Q_OBJECT
    Q_PROPERTY(qreal scale READ scale WRITE setScale)
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY)
public:
    explicit TransformEffect(QObject* parent = nullptr);

    qreal scale() const { return m_scale; }
    void setScale(qreal scale);
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);
    // Vertical shift as a fraction of the widget's height (0.4 = 40 % lower).
    qreal offsetY() const { return m_offsetY; }
    void setOffsetY(qreal fraction);

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    qreal m_scale = 1;
    qreal m_opacity = 1;
    qreal m_offsetY = 0;
};

} // namespace velmora::ui
