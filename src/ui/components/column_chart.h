#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

namespace velmora::ui {

// A few values side by side (twelve months): each column rises from the zero line, in its
// colour; its label under it, with an optional second line. A column's value shows in a bubble
// above it while the mouse is over it, or, while the chart has the keyboard focus, for the
// column chosen with the arrows (Home and End for the first and the last; the last one when the
// focus comes in). Every column fits the width: nothing scrolls.
class ColumnChart : public QWidget {
    Q_OBJECT
public:
    struct Column {
        QString label; // "déc."
        QString sublabel; // "2026", or empty
        QString name; // "nov. 2026": the tooltip's and the accessible description's
        double value = 0;
        QString valueText; // "1 700 F"
        QColor color;
        bool emphasized = false; // the label in bold (the current month)
    };

    explicit ColumnChart(QWidget* parent = nullptr);

    void setColumns(const QList<Column>& columns);
    const QList<Column>& columns() const { return m_columns; }
    void setEmptyText(const QString& text);

    // The column chosen from the keyboard (-1: none) and the one under the mouse (-1: none).
    int currentColumn() const { return m_current; }
    void setCurrentColumn(int column);
    int hoveredColumn() const { return m_hovered; }
    // The column whose value is shown, -1 when none is, and its bubble's text.
    int shownColumn() const;
    QString shownValue() const;
    // Where a column is drawn (its bar; a thin one for 0) and its whole slot.
    QRect barRect(int column) const;
    QRect slotRect(int column) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRect plotRect() const;
    int zeroY() const;
    void setHovered(int column);
    void updateDescription();

    QList<Column> m_columns;
    QString m_emptyText;
    int m_current = -1;
    int m_hovered = -1;
};

} // namespace velmora::ui
