#pragma once

#include "documents/document.h"
#include "documents/drawing.h"

#include <QColor>
#include <QList>
#include <QRectF>

#include <functional>
#include <memory>

namespace velmora::documents {

// Page geometry shared by every document, in points.
namespace page {
inline constexpr double margin = 16;
inline constexpr double padding = 20;
inline constexpr double contentLeft = margin + padding;
inline constexpr double contentTop = margin + padding;
inline constexpr double contentWidth = Document::pageWidth - 2 * (margin + padding);
inline constexpr double contentHeight = Document::pageHeight - 2 * (margin + padding);
} // namespace page

// A piece of a page of known height, painted into a rectangle of the content width.
struct Block {
    double height = 0;
    std::function<void(QPainter&, const QRectF&)> paint;
};

// One cell of a table.
struct Cell {
    QString text;
    TextStyle style = TextStyle { 10, false, QColor::fromRgba(color::text) };
    Qt::Alignment align = Qt::AlignHCenter;
};

// An amount in a table: set to the right of its cell, so that the digits line up.
inline Cell amountCell(QString text, TextStyle style = TextStyle { 10, false, QColor::fromRgba(color::text) })
{
    return Cell { std::move(text), std::move(style), Qt::AlignRight };
}

// A table in a rounded box: a coloured header row, then rows, with light inner lines. A table
// may continue on the next pages, each with the header row repeated.
struct Table {
    QList<double> weights; // relative column widths
    QStringList headers;
    QList<QList<Cell>> rows;
    QColor headerColor;
};

// The bottom of every page: painted with the page number and the page count.
struct Footer {
    double height = 0;
    std::function<void(QPainter&, const QRectF&, int page, int pageCount)> paint;
};

// Builds a document from its header, body and footer: the body flows down the pages, a block
// that does not fit moves to the next page and a table is split between its rows, never
// leaving fewer than three rows (or the whole table when it has fewer) on either side of a
// break. Tables are set with tight rows only when that saves a page.
class PageComposer {
public:
    PageComposer(Block firstHeader, Block nextHeader, Footer footer);

    // Spaces after the last block are kept above the footer too.
    void space(double height);
    // A space that shrinks, down to minimum, so that the block after it stays on the page.
    void shrinkableSpace(double height, double minimum);
    // keepWithNext: moves to the next page unless the start of what follows fits under it.
    void block(Block block, bool keepWithNext = false);
    // A block that, rather than move whole to the next page, may end this page with head and
    // start the next one with tail (a panel of card rows parted between two of them).
    void splittableBlock(Block block, Block head, Block tail);
    // A block that closes the table before it (with the spaces and closing blocks between
    // them): it never starts a page without at least the table's last rows.
    void closingBlock(Block block);
    void table(const Table& table);

    Document finish(const QString& title, const QString& fileName) const;

private:
    struct TableLayout;
    struct Item {
        enum Kind { Space, Fixed, Rows } kind = Fixed;
        Block block;
        double minimum = 0; // a space's smallest height
        bool keepWithNext = false;
        bool keepWithPrevious = false;
        std::shared_ptr<const std::pair<Block, Block>> parts; // a splittable block's head and tail
        std::shared_ptr<const TableLayout> table;
        std::shared_ptr<const TableLayout> tightTable;
    };
    struct Placed {
        QRectF rect;
        std::function<void(QPainter&, const QRectF&)> paint;
    };
    using Pages = QList<QList<Placed>>;
    class Pagination;

    static std::shared_ptr<const TableLayout> layoutTable(const Table& table, double verticalPadding, double headerPadding);
    static void paintTable(QPainter& painter, const TableLayout& table, const QRectF& rect, qsizetype first, qsizetype last);

    // The pages with the given tables (in order) set with tight rows.
    Pages paginate(const QList<bool>& tight) const;

    Block m_firstHeader;
    Block m_nextHeader;
    Footer m_footer;
    QList<Item> m_items;
};

} // namespace velmora::documents
