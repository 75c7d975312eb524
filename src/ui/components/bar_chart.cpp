/*
 * BarChart is a scroll area whose one inner Canvas paints every row. setBars measures the widest
 * value text and relayout sets the canvas's minimum height to the row count times rowHeight, so
 * the area scrolls once the rows are taller than the viewport. The canvas reads the chart's bars
 * and geometry through friendship and paints only the rows the exposed rectangle touches, found
 * with rowAt and placed with rowRect and barRect. Tooltips map the pointer's y to a row the same
 * way. Every rectangle is worked out from the canvas's current width on each call; only the value
 * column's width is stored.
 */
#include "ui/components/bar_chart.h"

#include "ui/components/style.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace velmora::ui {

namespace {
// Used on both sides of the track, so the track loses two gaps of width.
constexpr int kGap = 12; // between label, track and value
// Added to the taller of the bar and the label font to give each row's height.
constexpr int kRowPadding = 10;
} // namespace

class BarChart::Canvas : public QWidget {
public:
    explicit Canvas(BarChart* chart)
        : m_chart(chart)
    {
        setObjectName(QStringLiteral("barChartCanvas"));
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QList<Bar>& bars = m_chart->m_bars;
        if (bars.isEmpty()) {
            p.setPen(style::muted());
            p.setFont(style::font(14));
            p.drawText(rect(), Qt::AlignCenter, m_chart->m_emptyText);
            return;
        }
        // Clamped to real rows: a canvas taller than its rows can expose an area below the last
        // one, where first ends up past last and the loop paints nothing.
        const int first = std::max(0, m_chart->rowAt(event->rect().top()));
        const int last = std::min(int(bars.size()) - 1, m_chart->rowAt(event->rect().bottom()));
        const QFont labelFont = style::font(13);
        const QFont valueFont = style::font(13, QFont::DemiBold);
        const QFontMetrics fm(labelFont);
        for (int i = first; i <= last; ++i) {
            const Bar& bar = bars.at(i);
            const QRect row = m_chart->rowRect(i);
            const QRect label(row.left(), row.top(), m_chart->m_labelWidth, row.height());
            p.setFont(labelFont);
            p.setPen(style::text());
            // Only the label column's width is given to the label; longer text is cut with "…".
            p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(bar.label, Qt::ElideRight, label.width()));

            // Right-aligned in a column as wide as the widest value measured by setBars, so the
            // tracks of all rows end at the same x.
            const QRect value(row.right() - m_chart->m_valueWidth + 1, row.top(), m_chart->m_valueWidth, row.height());
            p.setFont(valueFont);
            p.setPen(bar.valueColor.isValid() ? bar.valueColor : style::text());
            p.drawText(value, Qt::AlignRight | Qt::AlignVCenter, bar.value);

            const QRect filled = m_chart->barRect(i);
            // The track takes its top from barRect and its left matches barRect's: with a row left
            // of 4 and a label width of 80 both start at 4 + 80 + 12 = 96.
            const QRectF track(
                label.right() + 1 + kGap, filled.top(), value.left() - kGap - label.right() - 1 - kGap, m_chart->m_barHeight);
            const qreal radius = m_chart->m_barHeight / 2.0;
            p.setPen(Qt::NoPen);
            p.setBrush(bar.track);
            p.drawRoundedRect(track, radius, radius);
            // A zero share gives a zero-width fill, so only the track is drawn.
            if (filled.width() > 0) {
                p.setBrush(bar.fill);
                p.drawRoundedRect(QRectF(filled), radius, radius);
            }
        }
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int row = m_chart->rowAt(help->pos().y());
            if (row >= 0 && row < m_chart->m_bars.size()) {
                const Bar& bar = m_chart->m_bars.at(row);
                QToolTip::showText(help->globalPos(), bar.label + QStringLiteral(" : ") + bar.value, this);
            } else {
                QToolTip::hideText();
            }
            // Consumed even when no row is under the pointer, so the base tooltip handling never
            // runs here.
            return true;
        }
        return QWidget::event(event);
    }

private:
    BarChart* m_chart;
};

BarChart::BarChart(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("barChart"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With no horizontal bar and a resizable widget, the canvas takes the viewport's width, and
    // only its minimum height makes the list scroll vertically.
    setWidgetResizable(true);
    setFocusPolicy(Qt::StrongFocus);
    setProperty("barChart", true);
    // The transparent 2-pixel border keeps the same size with or without focus; only its colour
    // changes to the focus ring.
    setStyleSheet(QStringLiteral("QScrollArea[barChart=\"true\"] { background: transparent; border: 2px solid transparent;"
                                 " border-radius: 8px; }"
                                 "QScrollArea[barChart=\"true\"]:focus { border-color: %1; }")
                      .arg(style::css(style::focusRing())));
    m_canvas = new Canvas(this);
    m_canvas->setStyleSheet(QStringLiteral("background: transparent;"));
    setWidget(m_canvas);
    viewport()->setAutoFillBackground(false);
    m_canvas->setAutoFillBackground(false);
}

void BarChart::setBars(const QList<Bar>& bars)
{
    m_bars = bars;
    // The same font the canvas uses for values, so the measure matches what is drawn; 2 pixels of
    // slack per value. With no bars the width stays 0.
    const QFontMetrics fm(style::font(13, QFont::DemiBold));
    m_valueWidth = 0;
    for (const Bar& b : m_bars)
        m_valueWidth = std::max(m_valueWidth, fm.horizontalAdvance(b.value) + 2);
    relayout();
}

void BarChart::setBarHeight(int height)
{
    m_barHeight = height;
    relayout();
}

void BarChart::setLabelWidth(int width)
{
    m_labelWidth = width;
    relayout();
}

void BarChart::setEmptyText(const QString& text)
{
    m_emptyText = text;
    m_canvas->update();
}

// For example a bar of 20 and a font 16 high give 20 + 10 = 30 pixels per row.
int BarChart::rowHeight() const { return std::max(m_barHeight, QFontMetrics(style::font(13)).height()) + kRowPadding; }

void BarChart::relayout()
{
    // Only the minimum height is set; the resizable scroll area may still make the canvas taller.
    m_canvas->setMinimumHeight(int(m_bars.size()) * rowHeight());
    m_canvas->update();
}

// Inset 4 pixels on each side; the width never goes below 0 on a very narrow canvas.
QRect BarChart::rowRect(int row) const { return QRect(4, row * rowHeight(), std::max(0, m_canvas->width() - 8), rowHeight()); }

QRect BarChart::barRect(int row) const
{
    if (row < 0 || row >= m_bars.size())
        return {};
    const QRect r = rowRect(row);
    const int left = r.left() + m_labelWidth + kGap;
    // right() + 1 is the row's outer edge, before the value column and its gap are taken off.
    const int right = r.right() + 1 - m_valueWidth - kGap;
    const int trackWidth = std::max(0, right - left);
    const double f = m_bars.at(row).fraction;
    // A NaN or infinite fraction gives an empty bar; others are held to 0..1. A track of 200 with
    // a fraction of 0.333 fills lround(66.6) = 67 pixels.
    const double share = std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0;
    // The bar is centred vertically in the row.
    const int top = r.top() + (r.height() - m_barHeight) / 2;
    return QRect(left, top, static_cast<int>(std::lround(trackWidth * share)), m_barHeight);
}

// No upper bound: a y below the last row gives an index past the end, which callers clamp or
// check.
int BarChart::rowAt(int y) const { return y < 0 ? -1 : y / rowHeight(); }

} // namespace velmora::ui
