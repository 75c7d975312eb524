/*
 * Reads picture files, scales them to a widget's size in device pixels and paints them in a
 * rounded box, or a placeholder when there is no picture. setPath() decodes the file once into
 * m_source. scale() rebuilds m_pixmap from it on each change of fit and each resize, so painting
 * only draws a ready pixmap. croppedPicture() is the one-off form for callers that need only a
 * pixmap; it decodes large files at a reduced size before cropToFill().
 */
#include "ui/components/picture_preview.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace velmora::ui {

QPixmap cropToFill(const QImage& image, const QSize& size, qreal devicePixelRatio)
{
    if (image.isNull() || size.isEmpty())
        return {};
    const QSize target = size * devicePixelRatio;
    // Expanding makes one side equal to the target and the other at least as large. The copy keeps
    // the centred target rectangle: a 400×300 image for 100×100 at ratio 2 gives a target of
    // 200×200, scales to 266×200 and crops from x = 33.
    const QImage filled = image.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QImage cropped = filled.copy(
        (filled.width() - target.width()) / 2, (filled.height() - target.height()) / 2, target.width(), target.height());
    QPixmap out = QPixmap::fromImage(cropped);
    // The ratio makes the pixmap paint at size in logical pixels.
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
    // Decoding at a reduced size happens only when a side is over twice the target. A 4000×3000
    // photo for a 100×100 box at ratio 1 decodes at 133×100, then is cropped. An unknown size
    // decodes the whole file.
    if (original.isValid() && (original.width() > target.width() * 2 || original.height() > target.height() * 2))
        reader.setScaledSize(original.scaled(target, Qt::KeepAspectRatioByExpanding)); // decode large photos small
    return cropToFill(reader.read(), size, devicePixelRatio);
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
    // Only a given path that names an existing file but decodes to nothing counts as unreadable. A
    // missing file shows the plain placeholder.
    m_unreadable = m_source.isNull() && !path.isEmpty() && QFileInfo(path).isFile();
    scale();
    update();
}

void PicturePreview::setFit(Fit fit)
{
    m_fit = fit;
    scale();
    update();
}

void PicturePreview::setUnreadableIcon(const QString& icon)
{
    m_unreadableIcon = icon;
    update();
}

void PicturePreview::scale()
{
    if (m_fit == Fit::Cover) {
        m_pixmap = cropToFill(m_source, size(), devicePixelRatioF());
        return;
    }
    // Contain keeps the whole picture, which may be smaller than the box on one side; paintEvent
    // centres it. A null source or an empty widget leaves a null pixmap, so the placeholder is
    // drawn.
    m_pixmap = QPixmap();
    if (m_source.isNull() || size().isEmpty())
        return;
    const qreal dpr = devicePixelRatioF();
    m_pixmap = QPixmap::fromImage(m_source.scaled(size() * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_pixmap.setDevicePixelRatio(dpr);
}

void PicturePreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rebuilds the pixmap for the new size.
    scale();
}

void PicturePreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    // The rounded clip of radius 10 shapes both the picture and the placeholder.
    clip.addRoundedRect(QRectF(rect()), 10, 10);
    p.setClipPath(clip);
    if (!m_pixmap.isNull()) {
        // The logical size centres a Contain pixmap. A Cover pixmap has the widget's size and
        // lands at 0, 0.
        const QSizeF shown = m_pixmap.deviceIndependentSize();
        const QPointF at((width() - shown.width()) / 2, (height() - shown.height()) / 2);
        p.drawPixmap(at, m_pixmap);
        return;
    }
    p.fillRect(rect(), style::divider());
    // An unreadable file with an icon set shows that icon alone. Otherwise the placeholder icon is
    // shown, with the text when there is one.
    const bool broken = m_unreadable && !m_unreadableIcon.isEmpty();
    const QString text = broken ? QString() : m_placeholderText;
    // At most 48 and at most half the height: a height of 80 gives 40.
    const int iconSize = std::min(48, height() / 2);
    QRect iconRect(0, 0, width(), height());
    if (!text.isEmpty())
        iconRect.setHeight(height() / 2 + iconSize / 2);
    p.setPen(style::grey());
    p.setFont(icons::font(iconSize));
    p.drawText(iconRect, text.isEmpty() ? Qt::AlignCenter : (Qt::AlignHCenter | Qt::AlignBottom),
        icons::glyph(broken ? m_unreadableIcon : m_placeholderIcon));
    if (!text.isEmpty()) {
        p.setFont(style::font(14));
        p.setPen(style::muted());
        p.drawText(QRect(0, iconRect.bottom() + 8, width(), 24), Qt::AlignHCenter | Qt::AlignTop, text);
    }
}

} // namespace velmora::ui
