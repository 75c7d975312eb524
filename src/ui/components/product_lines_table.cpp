/*
 * Builds a DataTable for product lines whose cell function reads each cell on demand from the
 * lines it holds.
 */
#include "ui/components/product_lines_table.h"

namespace velmora::ui {

DataTable* productLinesTable(const QList<TableColumn>& columns, const QList<ProductLineCells>& lines, int rowHeight)
{
    auto* table = new DataTable(columns);
    if (rowHeight > 0)
        table->setRowHeight(rowHeight);
    // The lines are captured by value, so the table keeps its cells after the caller's list is
    // gone. Columns 0 and 3 are bold, and any further column gets an empty cell.
    table->setRows(int(lines.size()), [lines](int row, int column) {
        const ProductLineCells& line = lines.at(row);
        switch (column) {
        case 0:
            return TableCell::plain(line.produit, true);
        case 1:
            return TableCell::plain(line.quantite);
        case 2:
            return TableCell::plain(line.prixUnitaire);
        case 3:
            return TableCell::plain(line.total, true);
        default:
            return TableCell();
        }
    });
    return table;
}

} // namespace velmora::ui
