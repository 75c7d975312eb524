/*
 * ColumnChart paints all columns at once from geometry worked out from the widget's size on every
 * call: plotRect leaves kTop for the value bubble and kLabels for the labels, zeroY splits the
 * plot's height between the largest positive and the deepest negative value, and slotRect shares
 * the width equally. Two indices make up its state: m_current, moved by the keys and kept in range
 * by setColumns and setCurrentColumn, and m_hovered, set from mouse moves. shownColumn prefers the
 * hovered column, then the current one while focused. The accessible description follows
 * m_current.
 */
#include "ui/components/column_chart.h"

#include "ui/components/style.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace velmora::ui {

namespace {
// The bubble's top is clamped at 0, so a taller bubble overlaps the plot's top.
constexpr int kTop = 34; // room for the bubble above the tallest column
// A 16-pixel label line and a 15-pixel second line, drawn 6 pixels below the plot, fit in these 38
// pixels.
constexpr int kLabels = 38; // two lines of labels under the zero line
constexpr int kSide = 6;
} // namespace

ColumnChart::ColumnChart(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("columnChart"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ColumnChart::setColumns(const QList<Column>& columns)
{
    m_columns = columns;
    // A shorter list moves the current column to the last one, or to -1 when the list is empty.
    if (m_current >= m_columns.size())
        m_current = int(m_columns.size()) - 1;
    // A hovered index past the end is dropped rather than moved.
    if (m_hovered >= m_columns.size())
        m_hovered = -1;
    updateDescription();
    update();
}

void ColumnChart::setEmptyText(const QString& text)
{
    m_emptyText = text;
    update();
}

void ColumnChart::setCurrentColumn(int column)
{
    // Out-of-range requests land on the nearest end; an empty chart only accepts -1. No repaint
    // when nothing changes.
    column = m_columns.isEmpty() ? -1 : std::clamp(column, 0, int(m_columns.size()) - 1);
    if (column == m_current)
        return;
    m_current = column;
    updateDescription();
    update();
}

int ColumnChart::shownColumn() const
{
    if (m_hovered >= 0)
        return m_hovered;
    // Without the focus a keyboard choice is kept but not shown.
    return hasFocus() ? m_current : -1;
}

QString ColumnChart::shownValue() const
{
    const int c = shownColumn();
    return c >= 0 ? m_columns.at(c).valueText : QString();
}

QSize ColumnChart::sizeHint() const { return { 480, 220 }; }

QSize ColumnChart::minimumSizeHint() const { return { 240, 160 }; }

QRect ColumnChart::plotRect() const { return QRect(kSide, kTop, width() - 2 * kSide, height() - kTop - kLabels); }

int ColumnChart::zeroY() const
{
    const QRect plot = plotRect();
    double up = 0;
    double down = 0;
    for (const Column& c : m_columns) {
        up = std::max(up, c.value);
        down = std::max(down, -c.value);
    }
    // All values zero, or no columns: the zero line sits on the plot's bottom.
    if (up + down <= 0)
        return plot.bottom();
    // For example a plot top of 34 and height of 148 with up 300 and down 100 puts zero at 34 +
    // lround(148 × 0.75) = 145.
    return plot.top() + int(std::lround(plot.height() * up / (up + down)));
}

QRect ColumnChart::slotRect(int column) const
{
    const QRect plot = plotRect();
    const int n = int(m_columns.size());
    if (n == 0 || column < 0 || column >= n)
        return {};
    // Edges are rounded from a fractional slot width so neighbouring slots meet with no gap: 468
    // pixels for 12 columns gives 39 each.
    const double slot = double(plot.width()) / n;
    const int left = plot.left() + int(std::lround(slot * column));
    const int right = plot.left() + int(std::lround(slot * (column + 1)));
    // A slot spans the whole widget height, so hit tests can use any y.
    return QRect(left, 0, right - left, height());
}

QRect ColumnChart::barRect(int column) const
{
    const QRect slot = slotRect(column);
    if (slot.isNull())
        return {};
    const QRect plot = plotRect();
    const int zero = zeroY();
    // 60% of the slot, never narrower than 6 pixels, centred in it.
    const int barWidth = std::max(6, int(slot.width() * 0.6));
    const int left = slot.left() + (slot.width() - barWidth) / 2;
    const double value = m_columns.at(column).value;
    // Heights share the plot between the tallest positive and the deepest negative column.
    double up = 0;
    double down = 0;
    for (const Column& c : m_columns) {
        up = std::max(up, c.value);
        down = std::max(down, -c.value);
    }
    // The same split as zeroY, so the largest positive column reaches the plot's top and the
    // deepest negative its bottom.
    const double scale = up + down > 0 ? plot.height() / (up + down) : 0;
    // At least 2 pixels, so a zero value still shows a thin bar; positive bars grow up from zero,
    // negative ones down.
    const int length = std::max(2, int(std::lround(std::abs(value) * scale)));
    if (value >= 0)
        return QRect(left, zero - length, barWidth, length);
    return QRect(left, zero, barWidth, length);
}

void ColumnChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A custom widget, so the focus ring is painted here, 1 pixel inside the edges.
    if (hasFocus()) {
        p.setPen(QPen(style::focusRing(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
    if (m_columns.isEmpty()) {
        p.setPen(style::muted());
        p.setFont(style::font(14));
        p.drawText(rect(), Qt::AlignCenter, m_emptyText);
        return;
    }
    const QRect plot = plotRect();
    const int zero = zeroY();
    const int shown = shownColumn();
    p.setPen(QPen(style::border(), 1));
    p.drawLine(plot.left(), zero, plot.right(), zero);

    const QFont label = style::font(12);
    const QFont bold = style::font(12, QFont::Bold);
    const QFont sub = style::font(11);
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns.at(i);
        const QRect bar = barRect(i);
        QColor fill = c.color;
        // While a value is shown, every other column is drawn paler.
        if (shown >= 0 && shown != i)
            fill = style::withAlpha(fill, 150);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(bar), 3, 3);

        const QRect slot = slotRect(i);
        const int labelTop = plot.bottom() + 6;
        p.setPen(c.emphasized ? style::text() : style::muted());
        p.setFont(c.emphasized ? bold : label);
        p.drawText(QRect(slot.left(), labelTop, slot.width(), 16), Qt::AlignHCenter | Qt::AlignTop, c.label);
        if (!c.sublabel.isEmpty()) {
            p.setFont(sub);
            p.setPen(style::muted());
            p.drawText(QRect(slot.left(), labelTop + 16, slot.width(), 15), Qt::AlignHCenter | Qt::AlignTop, c.sublabel);
        }
    }

    if (shown >= 0) {
        const Column& c = m_columns.at(shown);
        const QRect bar = barRect(shown);
        const QFont font = style::font(13, QFont::Bold);
        const QFontMetrics fm(font);
        const int w = fm.horizontalAdvance(c.valueText) + 16;
        const int h = fm.height() + 8;
        // Centred on the bar, then kept within the widget's width.
        const int x = std::clamp(bar.center().x() - w / 2, 0, width() - w);
        // Above the bar for a positive value, above the zero line for a negative one, and never
        // above the widget's top.
        int y = (c.value >= 0 ? bar.top() : zero) - h - 4;
        y = std::max(0, y);
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(x, y, w, h), 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(style::text());
        p.drawPath(bubble);
        p.setPen(style::onColor());
        p.setFont(font);
        p.drawText(QRect(x, y, w, h), Qt::AlignCenter, c.valueText);
    }
}

void ColumnChart::setHovered(int column)
{
    // Same column: no tooltip change and no repaint.
    if (column == m_hovered)
        return;
    m_hovered = column;
    if (column >= 0) {
        const Column& c = m_columns.at(column);
        setToolTip(QStringLiteral("%1 : %2").arg(c.name, c.valueText));
    } else {
        setToolTip({});
    }
    update();
}

void ColumnChart::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    int found = -1;
    // Any y inside the widget is inside a slot, so only x is tested; slots do not overlap, so at
    // most one matches.
    for (int i = 0; i < m_columns.size(); ++i)
        if (slotRect(i).contains(QPoint(x, 1)))
            found = i;
    setHovered(found);
}

void ColumnChart::leaveEvent(QEvent* event)
{
    setHovered(-1);
    QWidget::leaveEvent(event);
}

void ColumnChart::keyPressEvent(QKeyEvent* event)
{
    if (m_columns.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        // From -1 both Left and Right give column 0; Right past the last one is clamped by
        // setCurrentColumn.
        setCurrentColumn(std::max(0, m_current - 1));
        break;
    case Qt::Key_Right:
        setCurrentColumn(m_current + 1);
        break;
    case Qt::Key_Home:
        setCurrentColumn(0);
        break;
    case Qt::Key_End:
        setCurrentColumn(int(m_columns.size()) - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ColumnChart::focusInEvent(QFocusEvent* event)
{
    // The focus coming in with no current column picks the last one.
    if (m_current < 0 && !m_columns.isEmpty())
        m_current = int(m_columns.size()) - 1;
    updateDescription();
    QWidget::focusInEvent(event);
    update();
}

void ColumnChart::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Repaints to take away the focus ring and, unless the mouse is over a column, the bubble.
    update();
}

void ColumnChart::updateDescription()
{
    // Cleared when no column is current.
    if (m_current < 0 || m_current >= m_columns.size()) {
        setAccessibleDescription({});
        return;
    }
    const Column& c = m_columns.at(m_current);
    setAccessibleDescription(QStringLiteral("%1 : %2").arg(c.name, c.valueText));
}

} // namespace velmora::ui
