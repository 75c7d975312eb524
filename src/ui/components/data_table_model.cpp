/*
 * Builds the table's row actions and answers the view's questions about cells and headings. The
 * constructor appends an "Actions" column when there are buttons, so that column is then the last
 * one. cell() builds that column's buttons itself, filtering each button and menu entry through
 * offers(); it asks the provider for every other cell. setRows resets the whole model. The sort
 * indicator and the amount flags only signal a heading change and leave the rows as they are.
 */
#include "ui/components/data_table_model.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

namespace velmora::ui {

// A button with menu entries adds its entries in its place, and menu-only actions follow at the
// end. For example, buttons [edit, menu{a, b}] with menuOnly [c] give edit, a, b, c. The entries
// are added as they are, without looking into their own menus.
QList<TableAction> RowActions::flattened() const
{
    QList<TableAction> out;
    for (const TableAction& b : buttons) {
        if (b.menu.isEmpty())
            out << b;
        else
            out << b.menu;
    }
    out << menuOnly;
    return out;
}

TableAction RowActions::editAction()
{
    return { QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Modifier"), style::blue(), {} };
}

TableAction RowActions::deleteAction()
{
    return { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Supprimer"), style::danger(), {} };
}

TableAction RowActions::detailsAction(const QString& text)
{
    return { QStringLiteral("details"), QStringLiteral("visibility"), text, style::primaryDeep(), {} };
}

TableAction RowActions::menuButton(const QList<TableAction>& entries)
{
    return { QStringLiteral("menu"), QStringLiteral("more_vert"), QStringLiteral("Actions"), style::text(), entries };
}

// main and remove name the two buttons by id, so Enter, a double click and Delete resolve to them
// through offers() like any other action.
RowActions RowActions::editAndDelete(int stretch)
{
    RowActions a;
    a.buttons = { editAction(), deleteAction() };
    a.main = QStringLiteral("edit");
    a.remove = QStringLiteral("delete");
    a.stretch = stretch;
    return a;
}

DataTableModel::DataTableModel(QList<TableColumn> columns, RowActions actions, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
    , m_actions(std::move(actions))
{
    // isEmpty looks only at buttons, so menu-only actions on their own add no column and leave
    // actionsColumn at -1.
    if (!m_actions.isEmpty())
        m_columns << TableColumn(QStringLiteral("Actions"), QStringLiteral("settings"), m_actions.stretch);
}

int DataTableModel::actionsColumn() const { return m_actions.isEmpty() ? -1 : int(m_columns.size()) - 1; }

void DataTableModel::setRows(int count, CellProvider provider)
{
    beginResetModel();
    // A negative count is clamped to zero, so rowCount never reports fewer than zero rows.
    m_count = std::max(0, count);
    m_provider = std::move(provider);
    endResetModel();
}

bool DataTableModel::offers(int row, const QString& id) const
{
    // An empty id is never offered. Without an available callback, every non-empty id is offered.
    return !id.isEmpty() && (!m_actions.available || m_actions.available(row, id));
}

QList<TableAction> DataTableModel::actionsOf(int row) const
{
    QList<TableAction> out;
    for (const TableAction& a : m_actions.flattened())
        if (offers(row, a.id))
            out << a;
    return out;
}

TableCell DataTableModel::cell(int row, int column) const
{
    // Out-of-range coordinates give an empty default cell. With a count of zero, this includes
    // every row.
    if (row < 0 || row >= m_count || column < 0 || column >= m_columns.size())
        return {};
    if (column == actionsColumn()) {
        TableCell c;
        // The loop copies each button, so trimming its menu here leaves m_actions untouched. A
        // menu button stays only if at least one of its entries is offered for this row; its own
        // id is not checked.
        for (TableAction b : m_actions.buttons) {
            if (!b.menu.isEmpty()) {
                QList<TableAction> entries;
                for (const TableAction& e : b.menu)
                    if (offers(row, e.id))
                        entries << e;
                b.menu = entries;
                if (!b.menu.isEmpty())
                    c.actions << b;
            } else if (offers(row, b.id)) {
                c.actions << b;
            }
        }
        return c;
    }
    // Without a provider, for example before the first setRows, every cell outside the actions
    // column is empty.
    return m_provider ? m_provider(row, column) : TableCell();
}

void DataTableModel::setSortIndicator(const QString& key, bool ascending)
{
    m_sortKey = key;
    m_sortAscending = ascending;
    // The arrow in headerData depends on the sort key, so every heading is reported changed, from
    // 0 to the last column.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

void DataTableModel::setAmountColumns(QList<bool> amount)
{
    // Equal flags skip the heading refresh.
    if (amount == m_amount)
        return;
    m_amount = std::move(amount);
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

// The table is flat, so a valid parent has no child rows or columns.
int DataTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_count; }
int DataTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant DataTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cell(index.row(), index.column()).text;
    return {};
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    const auto& c = m_columns[section];
    // A column with no sort key never shows an arrow, even while m_sortKey is empty too.
    const bool sorted = !c.sortKey.isEmpty() && c.sortKey == m_sortKey;
    if (role == Qt::DisplayRole)
        return sorted ? c.title + (m_sortAscending ? QStringLiteral(" ↑") : QStringLiteral(" ↓")) : c.title;
    if (role == Qt::DecorationRole && !c.icon.isEmpty())
        return icons::icon(c.icon, style::onColor(), 18);
    if (role == Qt::TextAlignmentRole)
        return int((isAmountColumn(section) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && !c.sortKey.isEmpty())
        return QStringLiteral("Trier par %1").arg(c.title);
    return {};
}

} // namespace velmora::ui
