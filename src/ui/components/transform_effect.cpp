/*
 * Paints a widget through a QGraphicsEffect that can scale it about its centre, shift it
 * vertically and fade it. The three setters store a value and request a repaint; setOffsetY also
 * refreshes the bounding rect. boundingRectFor enlarges the painted area so overshooting scales
 * and shifts are not clipped. draw() takes a shortcut for the untouched state and otherwise paints
 * the source pixmap through a transform in device coordinates.
 */
#include "ui/components/transform_effect.h"

#include <QPainter>

#include <algorithm>

namespace velmora::ui {

TransformEffect::TransformEffect(QObject* parent)
    : QGraphicsEffect(parent)
{
}

void TransformEffect::setScale(qreal scale)
{
    m_scale = scale;
    update();
}

void TransformEffect::setOpacity(qreal opacity)
{
    // Only opacity is clamped to 0..1; scale and offset are stored as given.
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    update();
}

void TransformEffect::setOffsetY(qreal fraction)
{
    m_offsetY = fraction;
    updateBoundingRect();
    update();
}

QRectF TransformEffect::boundingRectFor(const QRectF& rect) const
{
    // Elastic curves overshoot: leave room for a scale somewhat above 1 and for the shift.
    const qreal grow = std::max<qreal>(0, m_scale - 1) + 0.3;
    // Example: a 100×50 rect at scale 1.2 gives grow = 0.5, so the rect widens by 25 px each side
    // and heightens by 12.5 px each side, to 150×75, before the shift is added.
    QRectF r
        = rect.adjusted(-rect.width() * grow / 2, -rect.height() * grow / 2, rect.width() * grow / 2, rect.height() * grow / 2);
    if (m_offsetY > 0)
        r.setBottom(r.bottom() + rect.height() * m_offsetY);
    else
        r.setTop(r.top() + rect.height() * m_offsetY);
    return r;
}

void TransformEffect::draw(QPainter* painter)
{
    // At identity the source is drawn directly, with no pixmap or transform.
    if (m_scale == 1 && m_opacity >= 1 && m_offsetY == 0) {
        drawSource(painter);
        return;
    }
    // Nothing is painted at zero or negative scale, or at zero opacity.
    if (m_scale <= 0 || m_opacity <= 0)
        return;
    QPoint offset;
    const QPixmap pm = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (pm.isNull())
        return;
    const QRectF source = sourceBoundingRect(Qt::DeviceCoordinates);
    const QTransform saved = painter->worldTransform();
    // The pixmap and its offset are in device coordinates, so the world transform is cleared while
    // drawing and restored afterwards.
    painter->setWorldTransform(QTransform());
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaling happens about the widget's centre, moved down by offsetY heights. For example, 0.4
    // on a 50 px widget moves it 20 px.
    const QPointF center = source.center() + QPointF(0, source.height() * m_offsetY);
    painter->translate(center);
    painter->scale(m_scale, m_scale);
    painter->translate(-source.center());
    painter->drawPixmap(offset, pm);
    painter->setWorldTransform(saved);
}

} // namespace velmora::ui
