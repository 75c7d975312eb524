/*
 * Draws one centred line of text scaled by the scale property, while the size the layout sees
 * stays that of the unscaled text.
 */
#include "ui/components/scale_label.h"

#include <QPainter>

namespace velmora::ui {

ScaleLabel::ScaleLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
{
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ScaleLabel::setScale(qreal scale)
{
    // Only repaints; the geometry is not recomputed, so neighbouring widgets never move while the
    // scale animates.
    m_scale = scale;
    update();
}

QSize ScaleLabel::sizeHint() const
{
    const QFontMetrics fm(font());
    // Adds 8 pixels of slack on each axis around the text's advance and line height.
    return { fm.horizontalAdvance(m_text) + 8, fm.height() + 8 };
}

// A width of 0 lets the layout squeeze the label narrower than its text, which is then clipped.
QSize ScaleLabel::minimumSizeHint() const { return { 0, sizeHint().height() }; }

void ScaleLabel::paintEvent(QPaintEvent*)
{
    // A scale of zero or below paints nothing, so an entrance animation can start from invisible.
    if (m_scale <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving the origin to the centre, scaling, then moving back makes the text grow about the
    // centre: at 0.5 in a rectangle 100 wide, it spans the middle 50 pixels.
    const QPointF c = QRectF(rect()).center();
    p.translate(c);
    p.scale(m_scale, m_scale);
    p.translate(-c);
    p.setPen(m_color);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

} // namespace velmora::ui
