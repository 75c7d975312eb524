/*
 * Lays a document's body out as a flat list of items (spaces, fixed blocks and tables) and spreads
 * them over pages under a repeated header and footer. Callers queue items with space, block,
 * splittableBlock, closingBlock and table, then call finish; each table is measured twice, at
 * normal and at tight row padding. finish runs Pagination for several density choices, keeps the
 * one with the fewest pages, and turns the placed rectangles into Document paint commands with a
 * frame and a numbered footer on every page. Pagination keeps closing blocks with what precedes
 * them, shrinks spaces before breaking a page, and avoids leaving fewer than leastRows rows of a
 * table on a page.
 */
#include "documents/page_layout.h"

#include <QPainterPath>

#include <algorithm>
#include <numeric>

namespace velmora::documents {

namespace {

// Both the horizontal inset of cell text and the vertical padding of normal rows.
constexpr double cellPadding = 8;
// tight rows, for a table that saves a page with them
constexpr double tightRowPadding = 1.5;
constexpr double tightHeaderPadding = 3;
constexpr double tableRadius = 6;
// Rows kept together on each side of a page break in a table.
constexpr qsizetype leastRows = 3;
// Header cells are white bold 11-point text, centred over the header colour.
const TextStyle headerStyle { 11, true, QColor::fromRgba(color::white) };

} // namespace

// Measured once per density; index 0 of rows, rowLines and rowHeights is the header row, body row
// r is at index r + 1.
struct PageComposer::TableLayout {
    // Three columns give four offsets, the last at the right edge.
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

// A space whose minimum equals its height, so makeRoom never shrinks it.
void PageComposer::space(double height) { shrinkableSpace(height, height); }

void PageComposer::shrinkableSpace(double height, double minimum)
{
    Item item;
    item.kind = Item::Space;
    item.block.height = height;
    // The minimum is clamped so a space can only shrink, never grow.
    item.minimum = std::min(minimum, height);
    m_items << item;
}

void PageComposer::block(Block block, bool keepWithNext)
{
    Item item;
    item.kind = Item::Fixed;
    item.block = std::move(block);
    // keepWithNext makes neededFor also reserve the start of the next non-space item on the same
    // page.
    item.keepWithNext = keepWithNext;
    m_items << item;
}

void PageComposer::splittableBlock(Block block, Block head, Block tail)
{
    Item item;
    item.kind = Item::Fixed;
    item.block = std::move(block);
    // When the whole block does not fit, head can be placed at the end of the page and tail at the
    // top of the next one instead.
    item.parts = std::make_shared<const std::pair<Block, Block>>(std::move(head), std::move(tail));
    m_items << item;
}

void PageComposer::closingBlock(Block block)
{
    Item item;
    item.kind = Item::Fixed;
    item.block = std::move(block);
    // keepWithPrevious puts the block in chainAfter, so the item before it is placed only where
    // this block fits under it too.
    item.keepWithPrevious = true;
    m_items << item;
}

void PageComposer::table(const Table& table)
{
    Item item;
    item.kind = Item::Rows;
    item.table = layoutTable(table, cellPadding, cellPadding);
    // Both layouts are kept; Pagination picks one per table for each density choice.
    item.tightTable = layoutTable(table, tightRowPadding, tightHeaderPadding);
    m_items << item;
}

std::shared_ptr<const PageComposer::TableLayout> PageComposer::layoutTable(
    const Table& table, double verticalPadding, double headerPadding)
{
    auto layout = std::make_shared<TableLayout>();
    // Columns come from the weights; without weights, from the headers, and at least one.
    qsizetype columns = table.weights.size();
    if (columns == 0)
        columns = std::max<qsizetype>(1, table.headers.size());
    QList<double> weights = table.weights;
    // Only pads when no weights are given: three headers and no weights give three equal columns.
    while (weights.size() < columns)
        weights << 1.0;
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    double left = 0;
    layout->columnLeft << 0;
    for (double w : weights) {
        // Each column's right edge is its running share of the content width, so the last edge
        // falls at contentWidth.
        left += page::contentWidth * w / sum;
        layout->columnLeft << left;
    }
    layout->headerColor = table.headerColor;

    // Wraps each cell to its column width minus both side insets; the row is as tall as its
    // tallest cell plus padding above and below. With a line height of 14, a cell of three lines
    // and padding 8 gives 58. Cells missing from a row are measured as default Cells.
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
    // The header's height depends on the headerPadding given, so it differs between the normal and
    // tight layouts.
    layout->headerHeight = layout->rowHeights.first();
    for (const QList<Cell>& row : table.rows) {
        layout->rows << row;
        measure(row, verticalPadding);
    }
    return layout;
}

void PageComposer::paintTable(QPainter& painter, const TableLayout& table, const QRectF& rect, qsizetype first, qsizetype last)
{
    // rows [first, last) of the body; index 0 of the layout is the header row
    QList<qsizetype> shown { 0 };
    // Each piece shows the header first, then body rows first to last - 1 at layout indices first
    // + 1 to last.
    for (qsizetype r = first; r < last; ++r)
        shown << r + 1;

    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(rect, tableRadius, tableRadius);
    // Clipped to the rounded outline so the header fill and inner lines stay inside the corners.
    painter.setClipPath(clip);
    painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), table.headerHeight), table.headerColor);
    painter.setPen(QPen(QColor::fromRgba(color::innerLine), 1));
    double y = rect.top();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // A separator goes above every row but the header.
        if (i > 0)
            painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
        y += table.rowHeights.at(shown.at(i));
    }
    // Vertical lines only between columns; the outer edges come from drawBox.
    for (qsizetype c = 1; c < table.columns(); ++c) {
        const double x = rect.left() + table.columnLeft.at(c);
        painter.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
    }
    painter.restore();
    // Drawn after restore, so the border is not clipped.
    drawBox(painter, rect, tableRadius, QColor(), QColor::fromRgba(color::border));

    y = rect.top();
    for (qsizetype index : shown) {
        const double height = table.rowHeights.at(index);
        for (qsizetype c = 0; c < table.columns(); ++c) {
            const Cell cell = table.rows.at(index).value(c);
            const QStringList& lines = table.rowLines.at(index).at(c);
            const double lh = lineHeight(cell.style);
            const double inner = table.columnWidth(c) - 2 * cellPadding;
            // The cell's lines are centred vertically within the row.
            double top = y + (height - lines.size() * lh) / 2;
            for (const QString& line : lines) {
                double x = rect.left() + table.columnLeft.at(c) + cellPadding;
                const double w = textWidth(cell.style, line);
                // Cells that are neither centred nor right-aligned are drawn from the left inset.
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

// Lays the items out on pages for one choice of row density.
class PageComposer::Pagination {
public:
    // m_limit is the bottom of the area above the footer. The flags in tight are per table, in the
    // order tables were queued; they are mapped onto items here, and a table without a flag is
    // laid out normal.
    Pagination(const PageComposer& composer, const QList<bool>& tight)
        : m_items(composer.m_items)
        , m_firstHeader(composer.m_firstHeader)
        , m_nextHeader(composer.m_nextHeader)
        , m_limit(page::contentTop + page::contentHeight - composer.m_footer.height)
    {
        qsizetype table = 0;
        for (const Item& item : m_items)
            m_tight << (item.kind == Item::Rows && tight.value(table++, false));
    }

    Pages run()
    {
        startPage();
        // A single pass: each item is placed once, in queue order, and never moved back to an
        // earlier page.
        for (qsizetype index = 0; index < m_items.size(); ++index) {
            switch (m_items.at(index).kind) {
            case Item::Space:
                placeSpace(index);
                break;
            case Item::Fixed:
                placeBlock(index);
                break;
            case Item::Rows:
                placeTable(index);
                break;
            }
        }
        return m_pages;
    }

private:
    const TableLayout& layout(qsizetype index) const
    {
        const Item& item = m_items.at(index);
        return m_tight.at(index) ? *item.tightTable : *item.table;
    }

    // What must stay on the page under the item before from: the closing blocks that follow
    // it with the spaces between them (at their smallest), and the spaces that end the document.
    double chainAfter(qsizetype from) const
    {
        // For a space of 24 with minimum 12, a closing block of 100 and a final space of 16, this
        // gives 12 + 100 + 16 = 128; spaces before a non-closing item are not counted.
        double height = 0;
        double spaces = 0;
        for (qsizetype i = from; i < m_items.size(); ++i) {
            const Item& item = m_items.at(i);
            if (item.kind == Item::Space) {
                spaces += item.minimum;
            } else if (item.kind == Item::Fixed && item.keepWithPrevious) {
                height += spaces + item.block.height;
                spaces = 0;
            } else {
                return height;
            }
        }
        return height + spaces;
    }

    // Height of the smallest piece that can start the item at index on a page.
    double startHeight(qsizetype index) const
    {
        const Item& item = m_items.at(index);
        if (item.kind == Item::Space)
            return item.minimum;
        if (item.kind == Item::Fixed)
            return item.block.height + chainAfter(index + 1);
        // A table is started by its header and first leastRows rows; a table of leastRows rows or
        // fewer must fit whole, together with its closing chain.
        const TableLayout& table = layout(index);
        const qsizetype count = table.rowHeights.size() - 1;
        double height = table.headerHeight;
        for (qsizetype r = 1; r <= std::min(leastRows, count); ++r)
            height += table.rowHeights.at(r);
        return count <= leastRows ? height + chainAfter(index + 1) : height;
    }

    // Height a block needs on its page: itself, what closes it and what it keeps with it.
    double neededFor(qsizetype index) const
    {
        const Item& item = m_items.at(index);
        double needed = item.block.height + chainAfter(index + 1);
        if (!item.keepWithNext)
            return needed;
        double spaces = 0;
        // The full heights of the spaces in between are added, not their minimums, and then the
        // least start of the next item.
        for (qsizetype next = index + 1; next < m_items.size(); ++next) {
            if (m_items.at(next).kind != Item::Space)
                return needed + spaces + startHeight(next);
            spaces += m_items.at(next).block.height;
        }
        return needed;
    }

    void place(double height, std::function<void(QPainter&, const QRectF&)> paint)
    {
        // Each placed item spans the content width and stacks directly under the previous one.
        m_pages.last() << Placed { QRectF(page::contentLeft, m_y, page::contentWidth, height), std::move(paint) };
        m_y += height;
    }

    void startPage()
    {
        // The first page gets the first header and every later page the other one.
        const Block& header = m_pages.isEmpty() ? m_firstHeader : m_nextHeader;
        m_pages.append(QList<Placed>());
        m_y = page::contentTop;
        place(header.height, header.paint);
        m_bodyTop = m_y;
        // Spaces of an earlier page can no longer give room, so only this page's slack is tracked.
        m_slack.clear();
    }

    bool pageHasBody() const { return m_y > m_bodyTop; }

    void placeSpace(qsizetype index)
    {
        if (m_pages.size() > 1 && !pageHasBody())
            return; // no space at the top of a continuation page
        const Item& item = m_items.at(index);
        m_y += item.block.height;
        // Records what the space can give, and the index of the next item placed, so makeRoom
        // knows which items lie below it.
        if (item.minimum < item.block.height)
            m_slack << Slack { m_pages.last().size(), item.block.height - item.minimum };
    }

    // Shrinks the shrinkable spaces of this page, each in proportion to what it can give, so
    // that height fits under what is placed; false (nothing changed) when they cannot give enough.
    bool makeRoom(double height)
    {
        // With slacks of 20 and 10 and 6 missing, the spaces give 4 and 2; items below the first
        // move up 4, those below the second 6.
        const double missing = m_y + height - m_limit;
        if (missing <= 0)
            return true;
        double available = 0;
        for (const Slack& s : std::as_const(m_slack))
            available += s.slack;
        if (available < missing)
            return false;
        QList<Placed>& placed = m_pages.last();
        double shift = 0;
        qsizetype next = 0;
        // k runs up to placed.size() so that slack recorded after the last placed item is also
        // used.
        for (qsizetype k = 0; k <= placed.size(); ++k) {
            for (; next < m_slack.size() && m_slack.at(next).placedBefore <= k; ++next) {
                const double cut = missing * m_slack.at(next).slack / available;
                m_slack[next].slack -= cut;
                shift += cut;
            }
            if (k < placed.size())
                placed[k].rect.translate(0, -shift);
        }
        // The cuts add up to missing, so the cursor moves up by all of it.
        m_y -= missing;
        return true;
    }

    void placeBlock(qsizetype index)
    {
        const Item& item = m_items.at(index);
        // At the top of a page the block is placed without a check, even when it is taller than
        // the page; a failed makeRoom changes nothing, so the split attempt starts from the same
        // state.
        if (pageHasBody() && !makeRoom(neededFor(index))) {
            if (item.parts && makeRoom(item.parts->first.height)) { // parted rather than leave the page's end blank
                place(item.parts->first.height, item.parts->first.paint);
                startPage();
                place(item.parts->second.height, item.parts->second.paint);
                return;
            }
            startPage();
        }
        place(item.block.height, item.block.paint);
    }

    void placeRows(qsizetype index, qsizetype first, qsizetype last)
    {
        const Item& item = m_items.at(index);
        // The shared_ptr is captured by the paint lambda, so the layout outlives the Pagination.
        const auto table = m_tight.at(index) ? item.tightTable : item.table;
        double height = table->headerHeight;
        for (qsizetype r = first; r < last; ++r)
            height += table->rowHeights.at(r + 1);
        place(height, [table, first, last](QPainter& p, const QRectF& r) { paintTable(p, *table, r, first, last); });
    }

    void placeTable(qsizetype index)
    {
        const TableLayout& table = layout(index);
        const qsizetype count = table.rowHeights.size() - 1;
        const qsizetype least = std::min(leastRows, count);
        const double closing = chainAfter(index + 1);
        // An empty table is drawn as its header alone and starts a new page only when the header
        // and its closing chain do not fit.
        if (count == 0) {
            if (m_y + table.headerHeight + closing > m_limit && pageHasBody())
                startPage();
            placeRows(index, 0, 0);
            return;
        }
        qsizetype first = 0;
        while (first < count) {
            qsizetype fit = 0;
            double height = table.headerHeight;
            // Greedily counts how many of the remaining rows fit under the cursor with the header.
            while (first + fit < count && m_y + height + table.rowHeights.at(first + fit + 1) <= m_limit)
                height += table.rowHeights.at(first + fit++ + 1);
            const qsizetype remaining = count - first;
            qsizetype take = fit;
            // the last page of the table keeps at least `least` rows, with what closes the table
            if (fit == remaining && m_y + height + closing > m_limit)
                take = remaining - least;
            else if (fit < remaining && remaining - fit < least)
                take = remaining - least;
            // Fewer than least rows would be placed while more remain.
            if (take < least && take < remaining) {
                if (pageHasBody()) { // too few rows fit here: the table starts on the next page
                    startPage();
                    continue;
                }
                // On a page with nothing else, a positive reduced count is kept; otherwise at
                // least one row goes here so the loop always advances.
                take = take >= 1 ? take : std::max<qsizetype>(fit, 1); // a row or a closing taller than a page
            }
            placeRows(index, first, first + take);
            first += take;
            if (first < count)
                startPage();
        }
    }

    struct Slack {
        // Counts placed items on the last page at the time the space was added.
        qsizetype placedBefore; // the space lies above the placed items from this one on
        double slack; // how much it can still shrink
    };

    const QList<Item>& m_items;
    const Block& m_firstHeader;
    const Block& m_nextHeader;
    const double m_limit;
    QList<bool> m_tight; // per item
    Pages m_pages;
    QList<Slack> m_slack; // shrinkable spaces of the last page
    double m_y = 0;
    double m_bodyTop = 0;
};

// Each call builds a fresh Pagination, so choices never share state.
PageComposer::Pages PageComposer::paginate(const QList<bool>& tight) const { return Pagination(*this, tight).run(); }

Document PageComposer::finish(const QString& title, const QString& fileName) const
{
    // Normal rows unless tight rows save a page: every mix of densities for a few tables,
    // all normal or all tight beyond.
    qsizetype tables = 0;
    for (const Item& item : m_items)
        tables += item.kind == Item::Rows ? 1 : 0;
    QList<QList<bool>> choices;
    // Two tables give four choices; sorting by the number of tight tables, and replacing only on
    // strictly fewer pages, makes ties fall to normal rows.
    if (tables <= 3) {
        for (int mask = 0; mask < (1 << tables); ++mask) {
            QList<bool> tight;
            for (qsizetype t = 0; t < tables; ++t)
                tight << ((mask >> t) & 1);
            choices << tight;
        }
    } else {
        choices << QList<bool>(tables, false) << QList<bool>(tables, true);
    }
    std::stable_sort(
        choices.begin(), choices.end(), [](const QList<bool>& a, const QList<bool>& b) { return a.count(true) < b.count(true); });
    Pages pages;
    for (const QList<bool>& tight : choices) {
        Pages candidate = paginate(tight);
        if (pages.isEmpty() || candidate.size() < pages.size())
            pages = std::move(candidate);
        // One page cannot be beaten, so the remaining choices are skipped.
        if (pages.size() == 1)
            break;
    }

    Document document;
    document.setTitle(title);
    document.setFileName(fileName);
    const int pageCount = static_cast<int>(pages.size());
    // The same limit as Pagination's m_limit, so the footer sits right under the body area.
    const double limit = page::contentTop + page::contentHeight - m_footer.height;
    const QRectF frame(
        page::margin, page::margin, Document::pageWidth - 2 * page::margin, Document::pageHeight - 2 * page::margin);
    const QRectF footerRect(page::contentLeft, limit, page::contentWidth, m_footer.height);
    for (int p = 0; p < pageCount; ++p) {
        document.newPage();
        // Every page gets a rounded frame inside the page margins.
        document.add([frame](QPainter& painter) { drawBox(painter, frame, 8, QColor(), QColor::fromRgba(color::border)); });
        for (const Placed& placed : pages.at(p))
            if (placed.paint)
                document.add([placed](QPainter& painter) { placed.paint(painter, placed.rect); });
        const Footer footer = m_footer;
        // The footer is given the page number counted from 1 and the page count.
        document.add(
            [footer, footerRect, p, pageCount](QPainter& painter) { footer.paint(painter, footerRect, p + 1, pageCount); });
    }
    return document;
}

} // namespace velmora::documents
