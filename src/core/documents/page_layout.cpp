#include "documents/page_layout.h"

#include <QPainterPath>

#include <numeric>

namespace velmora::documents {

namespace {

constexpr double cellPadding = 8;
constexpr double compactPadding = 1.5;
constexpr double compactHeaderPadding = 3;
constexpr double tableRadius = 6;
const TextStyle headerStyle { 11, true, QColor::fromRgba(color::white) };

} // namespace

struct PageComposer::TableLayout {
    QList<double> columnLeft; // offsets from the table's left edge, one more than the columns
    double headerHeight = 0;
    QList<QList<Cell>> rows;
    QList<QList<QStringList>> rowLines;
    QList<double> rowHeights;
    QColor headerColor;

    qsizetype columns() const { return columnLeft.size() - 1; }
    double columnWidth(qsizetype c) const { return columnLeft.at(c + 1) - columnLeft.at(c); }
};

PageComposer::PageComposer(Block firstHeader, Block nextHeader, Footer footer)
    : m_firstHeader(std::move(firstHeader))
    , m_nextHeader(std::move(nextHeader))
    , m_footer(std::move(footer))
{
}

void PageComposer::space(double height)
{
    Item item;
    item.kind = Item::Space;
    item.block.height = height;
    m_items << item;
}

void PageComposer::block(Block block, bool keepWithNext)
{
    Item item;
    item.kind = Item::Fixed;
    item.block = std::move(block);
    item.keepWithNext = keepWithNext;
    m_items << item;
}

void PageComposer::closingBlock(Block block)
{
    Item item;
    item.kind = Item::Fixed;
    item.block = std::move(block);
    item.keepWithPrevious = true;
    m_items << item;
}

double PageComposer::minimumHeight(const Item& item)
{
    if (item.kind == Item::Rows)
        return item.table->headerHeight + (item.table->rowHeights.size() > 1 ? item.table->rowHeights.at(1) : 0);
    return item.block.height;
}

void PageComposer::table(const Table& table)
{
    Item item;
    item.kind = Item::Rows;
    item.table = layoutTable(table, cellPadding, cellPadding);
    item.compactTable = layoutTable(table, compactPadding, compactHeaderPadding);
    m_items << item;
}

std::shared_ptr<const PageComposer::TableLayout> PageComposer::layoutTable(
    const Table& table, double verticalPadding, double headerPadding)
{
    auto layout = std::make_shared<TableLayout>();
    qsizetype columns = table.weights.size();
    if (columns == 0)
        columns = std::max<qsizetype>(1, table.headers.size());
    QList<double> weights = table.weights;
    while (weights.size() < columns)
        weights << 1.0;
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    double left = 0;
    layout->columnLeft << 0;
    for (double w : weights) {
        left += page::contentWidth * w / sum;
        layout->columnLeft << left;
    }
    layout->headerColor = table.headerColor;

    const auto measure = [&](const QList<Cell>& cells, double padding) {
        QList<QStringList> lines;
        double height = 0;
        for (qsizetype c = 0; c < columns; ++c) {
            const Cell cell = cells.value(c);
            lines << wrapText(cell.style, cell.text, layout->columnWidth(c) - 2 * cellPadding);
            height = std::max(height, lines.last().size() * lineHeight(cell.style));
        }
        layout->rowLines << lines;
        layout->rowHeights << height + 2 * padding;
    };
    // index 0 is the header row
    QList<Cell> headerCells;
    for (const QString& title : table.headers)
        headerCells << Cell { title, headerStyle, Qt::AlignHCenter };
    layout->rows << headerCells;
    measure(headerCells, headerPadding);
    layout->headerHeight = layout->rowHeights.first();
    for (const QList<Cell>& row : table.rows) {
        layout->rows << row;
        measure(row, verticalPadding);
    }
    return layout;
}

double PageComposer::closingHeight(qsizetype tableIndex) const
{
    double spaces = 0;
    for (qsizetype next = tableIndex + 1; next < m_items.size(); ++next) {
        const Item& item = m_items.at(next);
        if (item.kind != Item::Space)
            return item.keepWithPrevious ? spaces + item.block.height : 0;
        spaces += item.block.height;
    }
    return 0;
}

double PageComposer::fullHeight(const TableLayout& table)
{
    return std::accumulate(table.rowHeights.begin(), table.rowHeights.end(), 0.0);
}

void PageComposer::paintTable(QPainter& painter, const TableLayout& table, const QRectF& rect, qsizetype first, qsizetype last)
{
    // rows [first, last) of the body; index 0 of the layout is the header row
    QList<qsizetype> shown { 0 };
    for (qsizetype r = first; r < last; ++r)
        shown << r + 1;

    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(rect, tableRadius, tableRadius);
    painter.setClipPath(clip);
    painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), table.headerHeight), table.headerColor);
    painter.setPen(QPen(QColor::fromRgba(color::innerLine), 1));
    double y = rect.top();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (i > 0)
            painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
        y += table.rowHeights.at(shown.at(i));
    }
    for (qsizetype c = 1; c < table.columns(); ++c) {
        const double x = rect.left() + table.columnLeft.at(c);
        painter.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
    }
    painter.restore();
    drawBox(painter, rect, tableRadius, QColor(), QColor::fromRgba(color::border));

    y = rect.top();
    for (qsizetype index : shown) {
        const double height = table.rowHeights.at(index);
        for (qsizetype c = 0; c < table.columns(); ++c) {
            const Cell cell = table.rows.at(index).value(c);
            const QStringList& lines = table.rowLines.at(index).at(c);
            const double lh = lineHeight(cell.style);
            const double inner = table.columnWidth(c) - 2 * cellPadding;
            double top = y + (height - lines.size() * lh) / 2;
            for (const QString& line : lines) {
                double x = rect.left() + table.columnLeft.at(c) + cellPadding;
                const double w = textWidth(cell.style, line);
                if (cell.align & Qt::AlignHCenter)
                    x += (inner - w) / 2;
                else if (cell.align & Qt::AlignRight)
                    x += inner - w;
                drawTextLine(painter, x, top, cell.style, line);
                top += lh;
            }
        }
        y += height;
    }
}

Document PageComposer::finish(const QString& title, const QString& fileName) const
{
    struct Placed {
        QRectF rect;
        std::function<void(QPainter&, const QRectF&)> paint;
    };
    QList<QList<Placed>> pages;
    const double limit = page::contentTop + page::contentHeight - m_footer.height;
    double y = 0;
    double bodyTop = 0;
    const auto place = [&](double height, std::function<void(QPainter&, const QRectF&)> paint) {
        pages.last() << Placed { QRectF(page::contentLeft, y, page::contentWidth, height), std::move(paint) };
        y += height;
    };
    const auto startPage = [&] {
        const Block& header = pages.isEmpty() ? m_firstHeader : m_nextHeader;
        pages.append(QList<Placed>());
        y = page::contentTop;
        place(header.height, header.paint);
        bodyTop = y;
    };

    startPage();
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        const Item& item = m_items.at(index);
        switch (item.kind) {
        case Item::Space:
            if (y > bodyTop || pages.size() == 1)
                y += item.block.height;
            break;
        case Item::Fixed: {
            double needed = item.block.height;
            for (qsizetype next = index + 1; item.keepWithNext && next < m_items.size(); ++next) {
                needed += minimumHeight(m_items.at(next));
                if (m_items.at(next).kind != Item::Space)
                    break;
            }
            if (y + needed > limit && y > bodyTop)
                startPage();
            place(item.block.height, item.block.paint);
            break;
        }
        case Item::Rows: {
            // a table longer than a whole page is set with tighter rows
            const double closing = closingHeight(index);
            const double freshPage = limit - (page::contentTop + m_nextHeader.height);
            const double needed = fullHeight(*item.table) + closing;
            const bool fits = y + needed <= limit || needed <= freshPage;
            const auto table = fits ? item.table : item.compactTable;
            const qsizetype count = table->rowHeights.size() - 1;
            qsizetype first = 0;
            if (count == 0 && y + table->headerHeight > limit && y > bodyTop)
                startPage();
            do {
                qsizetype last = first;
                double height = table->headerHeight;
                while (last < count && y + height + table->rowHeights.at(last + 1) <= limit)
                    height += table->rowHeights.at(++last);
                // what must follow the table on its last page (the totals) takes the last row along
                if (last == count && last - first > 1 && closing > 0 && y + height + closing > limit)
                    height -= table->rowHeights.at(last--);
                if (last == first && count > 0) {
                    if (y > bodyTop) { // not even one row fits here: start again on a new page
                        startPage();
                        continue;
                    }
                    height += table->rowHeights.at(++last); // a row taller than a page
                }
                place(height, [table, first, last](QPainter& p, const QRectF& r) { paintTable(p, *table, r, first, last); });
                first = last;
                if (first < count)
                    startPage();
            } while (first < count);
            break;
        }
        }
    }

    Document document;
    document.setTitle(title);
    document.setFileName(fileName);
    const int pageCount = static_cast<int>(pages.size());
    const QRectF frame(
        page::margin, page::margin, Document::pageWidth - 2 * page::margin, Document::pageHeight - 2 * page::margin);
    const QRectF footerRect(page::contentLeft, limit, page::contentWidth, m_footer.height);
    for (int p = 0; p < pageCount; ++p) {
        document.newPage();
        document.add([frame](QPainter& painter) { drawBox(painter, frame, 8, QColor(), QColor::fromRgba(color::border)); });
        for (const Placed& placed : pages.at(p))
            if (placed.paint)
                document.add([placed](QPainter& painter) { placed.paint(painter, placed.rect); });
        const Footer footer = m_footer;
        document.add(
            [footer, footerRect, p, pageCount](QPainter& painter) { footer.paint(painter, footerRect, p + 1, pageCount); });
    }
    return document;
}

} // namespace velmora::documents
