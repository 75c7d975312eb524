/*
 * Paints the application icon at any pixel size and bundles a set of sizes into one `QIcon`.
 * `appIconImage` fills a rounded square with a diagonal gradient and centres an icon-font glyph in
 * it; `appIcon` calls it once for each size of `appIconSizes`.
 */
#include "ui/shell/app_icon.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velmora::ui {

QImage appIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Premultiplied ARGB cleared to transparent, so the corners outside the rounded square stay
    // see-through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // All proportions follow the size: at 256 the margin is 16, the square 224, the corner radius
    // about 49 and the glyph about 152 pixels.
    const qreal margin = size / 16.0;
    const QRectF square(margin, margin, size - 2 * margin, size - 2 * margin);
    QLinearGradient fill(square.topLeft(), square.bottomRight());
    fill.setColorAt(0, style::primary());
    fill.setColorAt(1, style::chrome());
    QPainterPath outline;
    outline.addRoundedRect(square, square.width() * 0.22, square.height() * 0.22);
    p.fillPath(outline, fill);
    p.setFont(icons::font(qRound(square.width() * 0.68)));
    p.setPen(style::onColor());
    p.drawText(square, Qt::AlignCenter, icons::glyph(QStringLiteral("storefront")));
    return image;
}

const QList<int>& appIconSizes()
{
    static const QList<int> sizes { 16, 24, 32, 48, 64, 128, 256 };
    return sizes;
}

QIcon appIcon()
{
    QIcon icon;
    // One pixmap per size, so Qt picks the closest drawn size instead of scaling a single image.
    for (const int size : appIconSizes())
        icon.addPixmap(QPixmap::fromImage(appIconImage(size)));
    return icon;
}

} // namespace velmora::ui
