/*
 * Measures, wraps and paints document text and simple shapes with QPainter. Every measurement goes
 * through one process-wide cache of font metrics keyed by size and weight, and a post routine
 * empties that cache before the application shuts down. TextStack ties these together: paragraphs
 * are wrapped with wrapText, and runs are fitted and elided. Each line records its own top, height
 * and ascent, and paint later draws the lines from those stored positions with the chosen
 * alignment.
 */
#include "documents/drawing.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPainterPath>

#include <array>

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
    // The post routine is registered when the cache is found empty, before its first entry is
    // added.
    if (cache.isEmpty())
        qAddPostRoutine(clearMetricsCache); // font engines must go before the application does
    // Colour plays no part in metrics, so it is left out of the key: size 11 bold maps to 23, size
    // 11 regular to 22, and no two size and weight pairs share a key.
    const int key = style.size * 2 + (style.bold ? 1 : 0);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QFontMetricsF(documentFont(style.size, style.bold)));
    return it.value();
}

// Whether a word too long for its line may break before position i: before "@", after ".",
// "-", "_" or "/".
int breakPriority(const QString& word, qsizetype i)
{
    // Positions from 1 are expected, since the character before is read. -1 forbids splitting a
    // surrogate pair, 2 marks a cut before "@", 1 a cut after punctuation and 0 any other letter.
    if (word.at(i).isLowSurrogate())
        return -1;
    if (word.at(i) == QLatin1Char('@'))
        return 2;
    const QChar before = word.at(i - 1);
    return before == QLatin1Char('.') || before == QLatin1Char('-') || before == QLatin1Char('_') || before == QLatin1Char('/')
        ? 1
        : 0;
}

// Pieces of a word, each no wider than width: cut at "@" where it can, else after a period or
// a dash, else between any two letters.
QStringList breakWord(const TextStyle& style, QString word, double width)
{
    QStringList pieces;
    while (word.size() > 1 && textWidth(style, word) > width) {
        std::array<qsizetype, 3> cut { 0, 0, 0 }; // the longest fitting piece ending at each priority
        for (qsizetype i = 1; i < word.size(); ++i) {
            const int priority = breakPriority(word, i);
            if (priority < 0)
                continue;
            if (textWidth(style, word.left(i)) > width)
                break;
            // Filling every slot up to the priority leaves cut[0] holding the longest fitting
            // prefix of any kind, and cut[1] the longest ending at punctuation or "@". The scan
            // stops at the first prefix that is too wide, since longer prefixes are only wider.
            for (int p = 0; p <= priority; ++p)
                cut[p] = i;
        }
        qsizetype at = cut[2] ? cut[2] : cut[1] ? cut[1] : cut[0];
        if (at == 0)
            at = word.at(1).isLowSurrogate() && word.size() > 2 ? 2 : 1; // not even a letter fits
        pieces << word.left(at);
        word = word.mid(at);
    }
    pieces << word;
    return pieces;
}

} // namespace

double lineHeight(const TextStyle& style) { return metrics(style).height(); }

double textWidth(const TextStyle& style, const QString& text) { return metrics(style).horizontalAdvance(text); }

QStringList wrapText(const TextStyle& style, const QString& text, double width)
{
    QStringList lines;
    // Windows line ends become plain ones first, so no stray carriage return stays at the end of a
    // line.
    const QStringList paragraphs = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        // A paragraph that fits is kept exactly, spacing included; an empty one gives an empty
        // line, so blank lines in the text survive.
        if (paragraph.isEmpty() || textWidth(style, paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        QString line;
        // Words are placed greedily, and runs of spaces between them collapse to one.
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (textWidth(style, longer) <= width) {
                line = longer;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            // Every piece but the last becomes a full line; the last stays open so that the
            // following words can join it.
            const QStringList pieces = breakWord(style, word, width);
            lines << pieces.first(pieces.size() - 1);
            line = pieces.last();
        }
        lines << line;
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
    // The baseline is placed one ascent below top, so top is the top of the line box rather than
    // the baseline.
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
        // The stroke is inset by half its width so the whole border lies inside rect, and the
        // corner radius shrinks by the same amount to stay concentric with the fill.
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
    // Flat caps make the line end exactly at x1 and x2 instead of reaching half a width past them.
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
    // spaceBefore goes only above the paragraph's first line; wrapped continuation lines follow
    // directly.
    for (qsizetype i = 0; i < lines.size(); ++i)
        addLine({ Run { lines.at(i), style } }, i == 0 ? spaceBefore : 0);
}

void TextStack::addRuns(const QList<Run>& runs, double spaceBefore)
{
    QList<Run> fitted;
    double used = 0;
    for (const Run& run : runs) {
        const double w = textWidth(run.style, run.text);
        // Runs that fit whole are kept. The first run that does not fit is elided to the width
        // left, and every later run is dropped, so a line of runs never wraps.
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
    // Each line starts below the previous line's bottom plus its own gap. Its height and ascent
    // are the largest among its runs, so one large run sets the whole line.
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
        // A centred line starts half the unused width in and a right-aligned line all of it, using
        // the width summed in addLine.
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
