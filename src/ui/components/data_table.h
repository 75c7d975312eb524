#pragma once

#include "ui/components/data_table_delegate.h"
#include "ui/components/data_table_model.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace velmora::ui {

// The data table of the screens: a header with icons, columns sized by their content (a column
// gets what its texts need when its share allows; text columns take the width left over; a
// heading, or a column's "fits" text, is never cut), amounts set to the right, rows alternating
// light grey (first) and white, "—" in an empty cell, ellipsis on long texts with the whole text
// in the cell's tooltip, an optional "Actions" column, and an empty-state area shown instead of
// the table when there is no row.
//
// From the keyboard the table takes the focus and shows a selected row; the arrow keys move
// it, Enter runs the row's main action, Delete its delete action, and the context-menu key
// or Shift+F10 opens a menu of all its actions. A double click runs the main action. Every
// action, whether from a button, a menu or a key, is reported by actionTriggered().
class DataTable : public QWidget {
    Q_OBJECT
public:
    explicit DataTable(QList<TableColumn> columns, RowActions actions = {}, QWidget* parent = nullptr);

    void setRows(int count, CellProvider provider);
    int rowCount() const;
    TableCell cell(int row, int column) const;
    QString cellText(int row, int column) const;

    void setRowHeight(int height);
    void setScrollBarAlwaysOn(bool on);
    // The empty-state area: icon, title, an optional line, an optional button.
    void setEmptyState(const QString& icon, const QString& title, const QString& subtitle = {}, const QString& buttonText = {},
        std::function<void()> onButton = {});
    bool isShowingEmptyState() const;

    // The arrow beside the heading that sorts by key.
    void setSortIndicator(const QString& key, bool ascending);

    QTableView* view() const { return m_view; }
    DataTableModel* model() const { return m_model; }
    // The row that the keyboard acts on; -1 when none.
    int currentRow() const;
    void setCurrentRow(int row);
    // The action button of a row, in the viewport's coordinates (for clicks); null if absent.
    QRect actionRect(int row, int column, const QString& actionId) const;
    // Runs an action of a row as if chosen; false when the row does not offer it.
    bool trigger(int row, const QString& actionId);
    // The menu of every action of a row ("tableActionMenu"), opened at the row.
    void openRowMenu(int row);

Q_SIGNALS:
    void actionTriggered(int row, const QString& actionId);
    void rowClicked(int row);
    // A sortable heading was clicked: its key and the direction now asked for.
    void sortRequested(const QString& key, bool ascending);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the first rows for what each column needs and which columns hold amounts.
    void measureColumns();
    void updateColumnWidths();
    void updatePage();
    void openMenu(int row, const QList<TableAction>& entries, const QPoint& globalPos);
    bool handleKey(QKeyEvent* event);
    void onHeaderClicked(int section);

    DataTableModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyIcon = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptySubtitle = nullptr;
    QPushButton* m_emptyButton = nullptr;
    std::function<void()> m_onEmptyButton;
    QList<int> m_natural; // per column: the widest content measured
    QList<bool> m_takesSpare; // per column: plain text that takes the width left over
};

} // namespace velmora::ui
