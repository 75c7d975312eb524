#pragma once

#include "documents/document_style.h"

#include <QColor>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace velmora::documents {

struct TextStyle {
    int size = 11;
    bool bold = false;
    QColor color = QColor::fromRgba(color::text);
};

// A piece of one line in its own style.
struct Run {
    QString text;
    TextStyle style;
};

double lineHeight(const TextStyle& style);
double textWidth(const TextStyle& style, const QString& text);
// Breaks text into lines no wider than width: between words, and a word too long for a line
// at "@", after a period or a dash, or else between letters;
// a line break in the text starts a new line. Never returns an empty list.
QStringList wrapText(const TextStyle& style, const QString& text, double width);
QString elideText(const TextStyle& style, const QString& text, double width);

// Draws one line of text with its top at top and its left at x.
void drawTextLine(QPainter& painter, double x, double top, const TextStyle& style, const QString& text);

// A rounded box with an optional fill and an optional 1-point border drawn inside the rectangle.
void drawBox(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& border = QColor(),
    double borderWidth = 1.0);
void drawHorizontalLine(QPainter& painter, double x1, double x2, double y, const QColor& color, double width = 1.0);

// A stack of text lines laid out for one width: paragraphs wrap, a line of runs stays on one
// line (its last run elided when too long).
class TextStack {
public:
    explicit TextStack(double width, Qt::Alignment align = Qt::AlignLeft);

    void addParagraph(const QString& text, const TextStyle& style, double spaceBefore = 0);
    void addRuns(const QList<Run>& runs, double spaceBefore = 0);

    double width() const { return m_width; }
    double height() const { return m_height; }
    void paint(QPainter& painter, const QPointF& topLeft) const;

private:
    struct Line {
        QList<Run> runs;
        double top = 0;
        double height = 0;
        double ascent = 0;
        double width = 0;
    };
    void addLine(QList<Run> runs, double spaceBefore);

    double m_width;
    Qt::Alignment m_align;
    double m_height = 0;
    QList<Line> m_lines;
};

} // namespace velmora::documents
