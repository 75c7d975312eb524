#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

namespace velmora::icons {

// Code point of a Material icon name in the embedded "Material Icons" font, 0 when the
// name is not in the table (add it to icons.cpp from the font package's codepoints list).
char32_t codepoint(const QString& name);
// Every name of the table, sorted.
QStringList names();

// The icon's character, to be drawn with font(); empty when the name is unknown.
QString glyph(const QString& name);
QFont font(int pixelSize);

QPixmap pixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio = 1.0);
QIcon icon(const QString& name, const QColor& color, int size = 24);

// A label showing the icon at its size in the colour.
QLabel* label(const QString& name, const QColor& color, int size, QWidget* parent = nullptr);
void setLabelIcon(QLabel* label, const QString& name, const QColor& color, int size);

} // namespace velmora::icons
