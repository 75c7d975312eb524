#pragma once

#include <QColor>
#include <QList>
#include <QScrollArea>

namespace velmora::ui {

// Horizontal bars in a list that scrolls when its rows do not fit its height. Each row shows
// its label (cut with "…" when too long; label and value whole in the tooltip), a rounded
// track with the bar filled from the left to the row's share, and the value text. All rows are
// painted by one widget. With no row, the empty text shows in the middle.
class BarChart : public QScrollArea {
    Q_OBJECT
public:
    struct Bar {
        QString label;
        double fraction = 0; // 0..1 of the track (clamped)
        QString value;
        QColor fill;
        QColor track;
        QColor valueColor;
    };

    explicit BarChart(QWidget* parent = nullptr);

    void setBars(const QList<Bar>& bars);
    const QList<Bar>& bars() const { return m_bars; }
    void setBarHeight(int height);
    void setLabelWidth(int width);
    void setEmptyText(const QString& text);
    QString emptyText() const { return m_emptyText; }

    // Where a row is drawn in the list's own coordinates (for tests and tooltips).
    QRect rowRect(int row) const;
    QRect barRect(int row) const; // the filled part
    int rowAt(int y) const;

private:
    class Canvas;
    friend class Canvas;
    void relayout();
    int rowHeight() const;

    Canvas* m_canvas = nullptr;
    QList<Bar> m_bars;
    QString m_emptyText;
    int m_barHeight = 20;
    int m_labelWidth = 80;
    int m_valueWidth = 0;
};

} // namespace velmora::ui
