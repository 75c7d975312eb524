#include "documents/drawing.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPainterPath>
#include <QTextLayout>

namespace velmora::documents {

namespace {

QHash<int, QFontMetricsF>& metricsCache()
{
    static QHash<int, QFontMetricsF> cache;
    return cache;
}

void clearMetricsCache() { metricsCache().clear(); }

const QFontMetricsF& metrics(const TextStyle& style)
{
    QHash<int, QFontMetricsF>& cache = metricsCache();
    if (cache.isEmpty())
        qAddPostRoutine(clearMetricsCache); // font engines must go before the application does
    const int key = style.size * 2 + (style.bold ? 1 : 0);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QFontMetricsF(documentFont(style.size, style.bold)));
    return it.value();
}

} // namespace

double lineHeight(const TextStyle& style) { return metrics(style).height(); }

double textWidth(const TextStyle& style, const QString& text) { return metrics(style).horizontalAdvance(text); }

QStringList wrapText(const TextStyle& style, const QString& text, double width)
{
    QStringList lines;
    const QFont font = documentFont(style.size, style.bold);
    const QStringList paragraphs = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        if (paragraph.isEmpty() || textWidth(style, paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

QString elideText(const TextStyle& style, const QString& text, double width)
{
    return metrics(style).elidedText(text, Qt::ElideRight, width);
}

void drawTextLine(QPainter& painter, double x, double top, const TextStyle& style, const QString& text)
{
    if (text.isEmpty())
        return;
    painter.setFont(documentFont(style.size, style.bold));
    painter.setPen(style.color);
    painter.drawText(QPointF(x, top + metrics(style).ascent()), text);
}

void drawBox(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& border, double borderWidth)
{
    painter.save();
    if (fill.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect, radius, radius);
    }
    if (border.isValid() && borderWidth > 0) {
        const double half = borderWidth / 2;
        painter.setPen(QPen(border, borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(
            rect.adjusted(half, half, -half, -half), std::max(0.0, radius - half), std::max(0.0, radius - half));
    }
    painter.restore();
}

void drawHorizontalLine(QPainter& painter, double x1, double x2, double y, const QColor& color, double width)
{
    painter.save();
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(x1, y), QPointF(x2, y));
    painter.restore();
}

TextStack::TextStack(double width, Qt::Alignment align)
    : m_width(width)
    , m_align(align)
{
}

void TextStack::addParagraph(const QString& text, const TextStyle& style, double spaceBefore)
{
    const QStringList lines = wrapText(style, text, m_width);
    for (qsizetype i = 0; i < lines.size(); ++i)
        addLine({ Run { lines.at(i), style } }, i == 0 ? spaceBefore : 0);
}

void TextStack::addRuns(const QList<Run>& runs, double spaceBefore)
{
    QList<Run> fitted;
    double used = 0;
    for (const Run& run : runs) {
        const double w = textWidth(run.style, run.text);
        if (used + w <= m_width) {
            fitted << run;
            used += w;
            continue;
        }
        fitted << Run { elideText(run.style, run.text, std::max(0.0, m_width - used)), run.style };
        break;
    }
    addLine(fitted, spaceBefore);
}

void TextStack::addLine(QList<Run> runs, double spaceBefore)
{
    Line line;
    line.top = m_height + spaceBefore;
    for (const Run& run : runs) {
        line.height = std::max(line.height, lineHeight(run.style));
        line.ascent = std::max(line.ascent, metrics(run.style).ascent());
        line.width += textWidth(run.style, run.text);
    }
    line.runs = std::move(runs);
    m_height = line.top + line.height;
    m_lines << line;
}

void TextStack::paint(QPainter& painter, const QPointF& topLeft) const
{
    for (const Line& line : m_lines) {
        double x = topLeft.x();
        if (m_align & Qt::AlignHCenter)
            x += (m_width - line.width) / 2;
        else if (m_align & Qt::AlignRight)
            x += m_width - line.width;
        for (const Run& run : line.runs) {
            // every run of a line shares one baseline
            const double top = topLeft.y() + line.top + line.ascent - metrics(run.style).ascent();
            drawTextLine(painter, x, top, run.style, run.text);
            x += textWidth(run.style, run.text);
        }
    }
}

} // namespace velmora::documents
