#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QPixmap>

#include <functional>

namespace velmora::ui {

struct TableColumn {
    TableColumn(QString title, QString icon, int stretch = 1)
        : title(std::move(title))
        , icon(std::move(icon))
        , stretch(stretch)
    {
    }
    // The heading sorts the rows by key when clicked.
    TableColumn& sortedBy(const QString& key)
    {
        sortKey = key;
        return *this;
    }
    // A text the column must show whole, drawn as a badge when badge is true.
    TableColumn& fitting(const QString& text, bool badge = false)
    {
        fits = text;
        fitsBadge = badge;
        return *this;
    }

    QString title;
    QString icon; // Material icon name shown before the title
    int stretch = 1; // relative width
    QString sortKey; // empty: the heading does not sort
    QString fits; // empty: the column shares the width by stretch only
    bool fitsBadge = false;
};

// A button drawn in a cell. With menu entries it opens a small menu whose entries are
// reported instead (their tooltip is the entry's text; a second line after "\n" is the
// entry's note, shown as the entry's own tooltip).
struct TableAction {
    QString id;
    QString icon;
    QString tooltip;
    QColor color;
    QList<TableAction> menu;
};

// What a row offers: the buttons of its "Actions" column, actions offered only in the row's
// menu (the context-menu key) and by keys, the action that Enter and a double click run, and
// the one that the Delete key runs (ids of buttons, menu entries or menu-only actions).
struct RowActions {
    QList<TableAction> buttons;
    QList<TableAction> menuOnly;
    QString main;
    QString remove;
    int stretch = 1; // relative width of the "Actions" column
    // Optional: whether a row offers an action (all do when unset).
    std::function<bool(int row, const QString& id)> available;

    bool isEmpty() const { return buttons.isEmpty(); }

    // The usual actions: "edit" ("Modifier", blue), "delete" ("Supprimer", red), "details"
    // (an eye), and a "menu" button (three dots, "Actions") that opens its entries.
    static TableAction editAction();
    static TableAction deleteAction();
    static TableAction detailsAction(const QString& text = QStringLiteral("Voir les détails"));
    static TableAction menuButton(const QList<TableAction>& entries);
    // "Modifier" and "Supprimer" buttons; Enter and a double click edit, Delete deletes.
    static RowActions editAndDelete(int stretch = 1);
    // Every action a row can run, menus flattened, in order.
    QList<TableAction> flattened() const;
};

// What one cell shows. Plain text by default; a badge when badge is valid; a thumbnail
// when image or placeholderIcon is set; buttons when actions is not empty.
struct TableCell {
    QString text;
    QColor color; // text colour, dark grey when invalid
    bool bold = false;
    QString icon; // before the text
    QColor badge;
    QPixmap image;
    QString placeholderIcon;
    QSize imageSize { 50, 50 };
    QList<TableAction> actions;
    int maxLines = 1;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;

    // A text cell, optionally bold and coloured.
    static TableCell plain(const QString& text, bool bold = false, const QColor& color = {})
    {
        TableCell c;
        c.text = text;
        c.bold = bold;
        c.color = color;
        return c;
    }
};

using CellProvider = std::function<TableCell(int row, int column)>;

// The model behind the table: a row count and a function that describes each cell, asked
// only for the cells on screen, so thousands of rows cost nothing until shown. With row
// actions, a last "Actions" column holds their buttons.
class DataTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DataTableModel(QList<TableColumn> columns, RowActions actions, QObject* parent = nullptr);

    void setRows(int count, CellProvider provider);
    TableCell cell(int row, int column) const;
    const QList<TableColumn>& columns() const { return m_columns; }
    const RowActions& rowActions() const { return m_actions; }
    int actionsColumn() const; // -1 without row actions
    // The actions a row offers, in order, menus flattened.
    QList<TableAction> actionsOf(int row) const;
    bool offers(int row, const QString& id) const;

    // Columns whose texts are all amounts: their cells and heading are set to the right.
    void setAmountColumns(QList<bool> amount);
    bool isAmountColumn(int column) const { return m_amount.value(column, false); }

    void setSortIndicator(const QString& key, bool ascending);
    QString sortKey() const { return m_sortKey; }
    bool sortAscending() const { return m_sortAscending; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<TableColumn> m_columns;
    RowActions m_actions;
    int m_count = 0;
    CellProvider m_provider;
    QString m_sortKey;
    bool m_sortAscending = true;
    QList<bool> m_amount;
};

} // namespace velmora::ui
