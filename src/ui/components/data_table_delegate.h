#pragma once

#include "ui/components/data_table_model.h"

#include <QStyledItemDelegate>

namespace velmora::ui {

// Paints the cells of a DataTable (text, badge, thumbnail or action buttons), the selected
// row and, while the table has the keyboard focus, a frame around the current row; reports
// clicks on the action buttons.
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
    // The width a cell needs to show text whole (in bold, or in a badge with an icon), padding
    // included.
    static int fittingWidth(const QString& text, const QFont& font, bool badge);
    // The width a cell needs to show whole on one line (a cell of several lines: on its lines),
    // padding included.
    static int naturalWidth(const TableCell& cell, const QFont& font);
    // Whether the cell, drawn in cellRect, shows its text cut with "…".
    static bool isCut(const TableCell& cell, const QRect& cellRect, const QFont& font);
    // What an empty text cell shows.
    static QString emptyText();
    // Width of the buttons of an actions cell, padding included.
    static int actionsWidth(int count);

Q_SIGNALS:
    void actionClicked(int row, const TableAction& action, const QPoint& globalPos);

private:
    DataTableModel* m_model;
};

} // namespace velmora::ui
