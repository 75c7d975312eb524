#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace velmora::ui::style {

// The application's colours.
inline QColor teal() { return QColor(0x00, 0xBF, 0xA5); } // seed and primary colour
inline QColor darkTeal() { return QColor(0x00, 0x74, 0x64); } // sidebar and header
inline QColor tealDeep() { return QColor(0x00, 0x79, 0x6B); } // Material teal 700
inline QColor rowGrey() { return QColor(0xF5, 0xF5, 0xF5); } // first of the alternating rows
inline QColor border() { return QColor(0xE0, 0xE0, 0xE0); }
inline QColor textDark() { return QColor(0x42, 0x42, 0x42); } // grey 800
inline QColor textMedium() { return QColor(0x75, 0x75, 0x75); } // grey 600
inline QColor focusRing() { return QColor(0xF5, 0x7C, 0x00); } // orange 700: the keyboard's focus, on white and on teal

// Material 500 shades.
inline QColor red() { return QColor(0xF4, 0x43, 0x36); }
inline QColor blue() { return QColor(0x21, 0x96, 0xF3); }
inline QColor green() { return QColor(0x4C, 0xAF, 0x50); }
inline QColor orange() { return QColor(0xFF, 0x98, 0x00); }
inline QColor grey() { return QColor(0x9E, 0x9E, 0x9E); }

inline QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// "rgba(r, g, b, a)" for style sheets.
QString css(const QColor& color);

// Style-sheet rules that draw a visible ring around the widgets of selector when they have the
// keyboard focus (a widget's own style sheet hides the platform's focus frame).
QString focusCss(const QString& selector, int radius = 8);

// The look of the text fields of forms (QLineEdit, QPlainTextEdit), focus ring included.
QString fieldCss();

// A font of the given pixel size and weight in the application's family.
QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace velmora::ui::style
