#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace velmora::ui {

struct TableColumn {
    QString title;
    QString icon; // Material icon name shown before the title
    int stretch = 1; // relative width
};

// A button drawn in a cell. With menu entries it opens a small menu whose entries are
// reported instead (their tooltip is the entry's text).
struct TableAction {
    QString id;
    QString icon;
    QString tooltip;
    QColor color;
    QList<TableAction> menu;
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
// only for the cells on screen, so thousands of rows cost nothing until shown.
class DataTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataTableModel(QList<TableColumn> columns, QObject* parent = nullptr);

    void setRows(int count, CellProvider provider);
    TableCell cell(int row, int column) const;
    const QList<TableColumn>& columns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<TableColumn> m_columns;
    int m_count = 0;
    CellProvider m_provider;
};

class DataTableDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DataTableDelegate(DataTableModel* model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(
        QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    bool helpEvent(
        QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;

    // Where each action button of a cell is drawn, in the cell's coordinates space.
    static QList<QRect> actionRects(const QRect& cellRect, int count);

Q_SIGNALS:
    void actionClicked(int row, const TableAction& action, const QPoint& globalPos);

private:
    DataTableModel* m_model;
};

// The data table of the screens: a header with icons, relative column widths, rows
// alternating light grey (first) and white, ellipsis on long texts, and an empty-state
// area shown instead of the table when there is no row.
class DataTable : public QWidget {
    Q_OBJECT
public:
    explicit DataTable(QList<TableColumn> columns, QWidget* parent = nullptr);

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

    QTableView* view() const { return m_view; }
    DataTableModel* model() const { return m_model; }
    // The action button of a row, in the viewport's coordinates (for clicks); null if absent.
    QRect actionRect(int row, int column, const QString& actionId) const;

Q_SIGNALS:
    void actionTriggered(int row, const QString& actionId);
    void rowClicked(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateColumnWidths();
    void updatePage();
    void openMenu(int row, const TableAction& action, const QPoint& globalPos);

    DataTableModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyIcon = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptySubtitle = nullptr;
    QPushButton* m_emptyButton = nullptr;
    std::function<void()> m_onEmptyButton;
};

} // namespace velmora::ui
