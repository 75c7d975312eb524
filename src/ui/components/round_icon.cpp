/*
 * Paints a filled disc with an icon glyph centred on it into a transparent pixmap, drawn at twice
 * its logical size so it stays sharp on dense screens.
 */
#include "ui/components/round_icon.h"

#include "ui/components/icons.h"

#include <QPainter>

namespace velmora::ui {

QPixmap roundIcon(const QString& icon, const QColor& background, const QColor& foreground, int size)
{
    // The ratio is fixed at 2 whatever the screen: a size of 40 gives an 80×80 bitmap that still
    // lays out as 40×40.
    const qreal dpr = 2.0;
    QPixmap pm(int(size * dpr), int(size * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawEllipse(QRectF(0, 0, size, size));
    p.setPen(foreground);
    p.setFont(icons::font(int(size * 0.6)));
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, icons::glyph(icon));
    return pm;
}

} // namespace velmora::ui
