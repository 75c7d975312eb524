/*
 * Makes pixmaps that fill a given size by scaling the image up or down to cover it and cropping
 * the centre. croppedPicture reads a file with its orientation applied and decodes large photos at
 * reduced size. ThumbnailCache keeps one result per path at a fixed ratio of 2. PicturePreview
 * keeps the decoded source so that a resize only recrops it. Painting clips to a rounded rectangle
 * and draws the pixmap or a grey placeholder.
 */
#include "ui/pages/produit_image.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace velmora::ui {

QPixmap cropToFill(const QImage& image, const QSize& size, qreal devicePixelRatio)
{
    if (image.isNull() || size.isEmpty())
        return {};
    // The target is in device pixels; for example, 50 by 50 at ratio 2 gives 100 by 100.
    const QSize target = size * devicePixelRatio;
    const QImage filled = image.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // The crop takes the centre of the covering image; for example, a 400 by 300 image scaled to
    // cover 100 by 100 becomes about 133 by 100, and the crop starts at x = (133 - 100) / 2 = 16.
    const QImage cropped = filled.copy(
        (filled.width() - target.width()) / 2, (filled.height() - target.height()) / 2, target.width(), target.height());
    QPixmap out = QPixmap::fromImage(cropped);
    out.setDevicePixelRatio(devicePixelRatio);
    return out;
}

QPixmap croppedPicture(const QString& path, const QSize& size, qreal devicePixelRatio)
{
    if (path.isEmpty() || size.isEmpty())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize target = size * devicePixelRatio;
    const QSize original = reader.size();
    // The reduced decode applies only when the file is more than twice the target in either
    // dimension; for example, a 4000 by 3000 photo for a 100 by 100 target is decoded at about 133
    // by 100.
    if (original.isValid() && (original.width() > target.width() * 2 || original.height() > target.height() * 2))
        reader.setScaledSize(original.scaled(target, Qt::KeepAspectRatioByExpanding)); // decode large photos small
    // A read failure yields a null image, which cropToFill turns into a null pixmap.
    return cropToFill(reader.read(), size, devicePixelRatio);
}

QPixmap ThumbnailCache::get(const QString& path)
{
    if (path.isEmpty())
        return {};
    const auto it = m_cache.constFind(path);
    if (it != m_cache.constEnd())
        return *it;
    // A null pixmap for a missing or unreadable file is cached too, so that path is not read again
    // until clear is called.
    const QPixmap p = croppedPicture(path, m_size, 2.0);
    m_cache.insert(path, p);
    return p;
}

PicturePreview::PicturePreview(const QString& placeholderText, QWidget* parent)
    : QWidget(parent)
    , m_placeholderText(placeholderText)
{
    setObjectName(QStringLiteral("picturePreview"));
}

void PicturePreview::setPath(const QString& path)
{
    m_path = path;
    m_source = QImage();
    if (!path.isEmpty()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        m_source = reader.read();
    }
    // Before layout the widget size may be empty, which leaves the pixmap null until resizeEvent
    // recomputes it.
    m_pixmap = cropToFill(m_source, size(), devicePixelRatioF());
    update();
}

void PicturePreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The crop is rebuilt from the kept source image, so a resize never reads the file again.
    m_pixmap = cropToFill(m_source, size(), devicePixelRatioF());
}

void PicturePreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 10, 10);
    p.setClipPath(clip);
    if (!m_pixmap.isNull()) {
        p.drawPixmap(rect(), m_pixmap);
        return;
    }
    p.fillRect(rect(), QColor(0xEE, 0xEE, 0xEE));
    // The icon is at most 48 pixels and at most half the height. With placeholder text, the icon
    // is drawn bottom-aligned in a rect ending just below the middle, and the text goes 8 pixels
    // under it; for example, a height of 200 gives a 48-pixel icon in a rect 124 pixels high.
    const int iconSize = std::min(48, height() / 2);
    QRect iconRect(0, 0, width(), height());
    if (!m_placeholderText.isEmpty())
        iconRect.setHeight(height() / 2 + iconSize / 2);
    p.setPen(QColor(0x9E, 0x9E, 0x9E));
    p.setFont(icons::font(iconSize));
    p.drawText(iconRect, m_placeholderText.isEmpty() ? Qt::AlignCenter : (Qt::AlignHCenter | Qt::AlignBottom),
        icons::glyph(QStringLiteral("image")));
    if (!m_placeholderText.isEmpty()) {
        p.setFont(style::font(14));
        p.setPen(style::textMedium());
        p.drawText(QRect(0, iconRect.bottom() + 8, width(), 24), Qt::AlignHCenter | Qt::AlignTop, m_placeholderText);
    }
}

} // namespace velmora::ui
