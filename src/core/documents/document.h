#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>

class QPageLayout;
class QPainter;
class QPagedPaintDevice;

namespace velmora::documents {

// A laid-out document: pages in points (A4 portrait unless set otherwise), each a list of
// drawing steps. The same pages are written as PDF, rendered to images or painted on a printer.
class Document {
public:
    static constexpr double pageWidth = 595.28;
    static constexpr double pageHeight = 841.89;
    using PaintStep = std::function<void(QPainter&)>;

    // Title of the document ("FACTURE N° 000042"), also written in the PDF.
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    // A file name for saving, e.g. "facture_000042.pdf".
    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& name) { m_fileName = name; }

    // Every page's size in points; a receipt's is the roll's width by its length.
    QSizeF pageSize() const { return m_pageSize; }
    void setPageSize(const QSizeF& points) { m_pageSize = points; }
    // The page size, portrait, without margins, for a printer or a PDF writer.
    QPageLayout pageLayout() const;

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    void newPage();
    // Adds a step to the last page (a first page is started when there is none).
    void add(PaintStep step);

    // Paints one page; the painter's unit is the point, its origin the page's top-left corner.
    void paintPage(QPainter& painter, int index) const;

    // Paints every page on a paged device whose layout is already the page size without margins.
    void paint(QPagedPaintDevice& device) const;
    QByteArray toPdf() const;
    // One image per page, pixelsPerPoint pixels for each point (2 gives 1191 x 1684 for A4).
    QList<QImage> renderPages(double pixelsPerPoint = 2.0) const;

private:
    QString m_title;
    QString m_fileName;
    QSizeF m_pageSize { pageWidth, pageHeight };
    QList<QList<PaintStep>> m_pages;
};

} // namespace velmora::documents
