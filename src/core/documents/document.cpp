/*
 * Holds a document as pages of deferred drawing steps measured in points, and replays them on any
 * painter. add and newPage build the page list. paintPage replays one page with each step isolated
 * by save and restore. paint and toPdf drive a paged device page by page, scaling points to device
 * units. renderPages paints each page onto its own white image.
 */
#include "documents/document.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <stdexcept>

namespace velmora::documents {

QPageLayout Document::pageLayout() const
{
    // Uses the named A4 size when the page matches the A4 constants, so viewers and printers see a
    // standard size. Other sizes, such as a receipt roll, are passed as an exact point size.
    const bool a4 = qFuzzyCompare(m_pageSize.width(), pageWidth) && qFuzzyCompare(m_pageSize.height(), pageHeight);
    const QPageSize size
        = a4 ? QPageSize(QPageSize::A4) : QPageSize(m_pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

void Document::newPage() { m_pages.append(QList<PaintStep>()); }

void Document::add(PaintStep step)
{
    if (m_pages.isEmpty())
        newPage();
    m_pages.last().append(std::move(step));
}

void Document::paintPage(QPainter& painter, int index) const
{
    // An out-of-range index paints nothing.
    if (index < 0 || index >= pageCount())
        return;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    for (const PaintStep& step : m_pages.at(index)) {
        // Each step gets its own save and restore, so a pen, brush or transform set by one step
        // does not leak into the next.
        painter.save();
        step(painter);
        painter.restore();
    }
    painter.restore();
}

void Document::paint(QPagedPaintDevice& device) const
{
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("impossible de dessiner le document");
    // Steps draw in points, and logical DPI over 72 converts them to device units. With the 1200
    // resolution set in toPdf, the scale is about 16.67.
    const double scale = device.logicalDpiX() / 72.0;
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0)
            device.newPage();
        // The transform is reset before each page so that scales do not compound from page to
        // page.
        painter.resetTransform();
        painter.scale(scale, scale);
        paintPage(painter, i);
    }
    painter.end();
}

QByteArray Document::toPdf() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(pageLayout());
        writer.setResolution(1200);
        writer.setTitle(m_title);
        writer.setCreator(QStringLiteral("Velmora"));
        paint(writer);
    }
    buffer.close();
    return bytes;
}

QList<QImage> Document::renderPages(double pixelsPerPoint) const
{
    QList<QImage> images;
    // Each side is rounded up so that a fractional edge is kept. A4 at 2 pixels per point gives
    // 1190.56, which becomes 1191, by 1683.78, which becomes 1684.
    const QSize size(static_cast<int>(std::ceil(m_pageSize.width() * pixelsPerPoint)),
        static_cast<int>(std::ceil(m_pageSize.height() * pixelsPerPoint)));
    for (int i = 0; i < pageCount(); ++i) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(pixelsPerPoint, pixelsPerPoint);
        paintPage(painter, i);
        painter.end();
        images << image;
    }
    return images;
}

} // namespace velmora::documents
