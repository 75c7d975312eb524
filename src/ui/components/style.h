#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class QApplication;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The theme: every colour of the screens by its role, the application's font, and the style
// sheets the kit's widgets share. No colour is written anywhere else in the screens; the shop's
// own colour comes from its profile.
namespace velmora::ui::style {

// ---- Brand
inline QColor primary() { return QColor(0x00, 0xBF, 0xA5); } // the seed colour: tints, progress, search focus, the login
inline QColor primaryShade() { return QColor(0x00, 0x89, 0x7B); } // the lower end of the login button's gradient
inline QColor primaryDeep() { return QColor(0x00, 0x79, 0x6B); } // headings, dialog headers, table headings, main buttons
inline QColor chrome() { return QColor(0x00, 0x74, 0x64); } // the header, the sidebar and the bars over pages
inline QColor primaryTint() { return QColor(0xE0, 0xF2, 0xF1); } // the box of a chosen entry
inline QColor selection() { return QColor(0xD4, 0xF2, 0xED); } // the selected row of a table (opaque)
inline QColor link() { return QColor(0x00, 0x6B, 0x5E); } // links and the text of plain buttons

// ---- Surfaces and lines
inline QColor card() { return QColor(0xFF, 0xFF, 0xFF); } // cards, fields, dialogs
inline QColor background() { return QColor(0xF5, 0xF7, 0xF6); } // the window behind the cards
inline QColor panel() { return QColor(0xFA, 0xFA, 0xFA); } // a box inside a card: footers, info cards, filters
inline QColor rowGrey() { return QColor(0xF5, 0xF5, 0xF5); } // first of the alternating rows, a placeholder's fill
inline QColor buttonFace() { return QColor(0xEC, 0xF4, 0xF2); } // a plain button
inline QColor border() { return QColor(0xE0, 0xE0, 0xE0); }
inline QColor softBorder() { return QColor(0xCF, 0xD8, 0xDC); } // the login's fields
inline QColor divider() { return QColor(0xEE, 0xEE, 0xEE); } // lines between rows and list entries
inline QColor disabled() { return QColor(0xBD, 0xBD, 0xBD); } // a disabled button's fill
inline QColor tooltip() { return QColor(0x32, 0x32, 0x32); }
inline QColor scrollHandle() { return QColor(0xB0, 0xBE, 0xC5); }
inline QColor backdrop() { return QColor(0xF8, 0xF9, 0xFA); } // the login's background, with backdropShade
inline QColor backdropShade() { return QColor(0xE9, 0xEC, 0xEF); }
inline QColor shadow() { return QColor(0x00, 0x00, 0x00); } // shadows and the dimming behind dialogs, with an alpha
inline QColor focusRing() { return QColor(0x1E, 0x88, 0xE5); } // blue 600: the keyboard's focus, apart from every state colour

// ---- Text
inline QColor ink() { return QColor(0x21, 0x21, 0x21); } // values and typed text
inline QColor titleInk() { return QColor(0x1F, 0x1F, 0x1F); } // the title of a confirmation
inline QColor text() { return QColor(0x42, 0x42, 0x42); } // labels and captions
inline QColor message() { return QColor(0x44, 0x44, 0x44); } // the text of a confirmation or a notice
inline QColor menuText() { return QColor(0x33, 0x33, 0x33); }
inline QColor windowText() { return QColor(0x19, 0x1C, 0x1B); }
inline QColor muted() { return QColor(0x75, 0x75, 0x75); } // secondary text: hints, counts, notes
inline QColor placeholder() { return QColor(0x6F, 0x79, 0x76); }
inline QColor slate() { return QColor(0x37, 0x47, 0x4F); } // the login's title, a neutral message
inline QColor onColor() { return QColor(0xFF, 0xFF, 0xFF); } // text and icons on a coloured fill

// ---- States
inline QColor danger() { return QColor(0xF4, 0x43, 0x36); } // errors, deletion, what is owed
inline QColor dangerDeep() { return QColor(0xD3, 0x2F, 0x2F); } // an error under a field of the login
inline QColor dangerTint() { return QColor(0xFF, 0xEB, 0xEE); }
inline QColor dangerEdge() { return QColor(0xEF, 0x9A, 0x9A); }
inline QColor dangerOnColor() { return QColor(0xFF, 0xCD, 0xD2); } // an error on a coloured card
inline QColor alertOnColor() { return QColor(0xFF, 0x8A, 0x80); } // a figure that needs care, on a coloured card
inline QColor success() { return QColor(0x4C, 0xAF, 0x50); }
inline QColor successTint() { return QColor(0xE8, 0xF5, 0xE9); }
inline QColor successInk() { return QColor(0x1B, 0x5E, 0x20); }
inline QColor warning() { return QColor(0xFF, 0x98, 0x00); }
inline QColor warningTint() { return QColor(0xFF, 0xF3, 0xE0); }
inline QColor warningInk() { return QColor(0xB4, 0x53, 0x09); }
inline QColor notice() { return QColor(0xFF, 0xF8, 0xE1); } // a banner that asks for an action
inline QColor noticeEdge() { return QColor(0xFF, 0xE0, 0x82); }

// ---- Hues of figures, charts and statuses (Material 500)
inline QColor red() { return danger(); }
inline QColor green() { return success(); }
inline QColor orange() { return warning(); }
inline QColor blue() { return QColor(0x21, 0x96, 0xF3); }
inline QColor grey() { return QColor(0x9E, 0x9E, 0x9E); } // also faint text and empty states
inline QColor purple() { return QColor(0x9C, 0x27, 0xB0); }
inline QColor indigo() { return QColor(0x3F, 0x51, 0xB5); }
inline QColor amber() { return QColor(0xFF, 0xA0, 0x00); } // amber 700
inline QColor crimson() { return QColor(0xDC, 0x26, 0x26); } // the backups' accent
inline QColor black() { return QColor(0x00, 0x00, 0x00); }

// The colours offered for the shop's own colour.
QList<QColor> shopColours();

inline QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// "rgba(r, g, b, a)" for style sheets.
QString css(const QColor& color);

// A font of the given pixel size and weight in the application's family.
QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);

// The application's style, palette, font and the rules every widget shares (tooltips, scroll bars).
void apply(QApplication& app);

// ---- Text

// Draws a label's text in a colour, on no background and without a border.
void setTextColor(QWidget* label, const QColor& color);
// The same in bold: a value that must stand out.
void setStrongText(QWidget* label, const QColor& color);

// A label in a font and a colour (setTextColor); named name when given.
QLabel* label(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color, const QString& name = {});

// ---- Frames

// Fills a widget (by its object name) with a colour.
void setFill(QWidget* widget, const QColor& color);

// A box filled with fill, a 1-pixel edge (border() unless given) and rounded corners, for the
// widgets of selector.
QString frameCss(const QString& selector, const QColor& fill, int radius, const QColor& edge = QColor());

// A white card (frameCss) named name, drawing its own background.
QFrame* card(const QString& name, int radius = 12);

// A progress bar: the track, the filled part, rounded.
QString progressCss(const QColor& track, const QColor& chunk, int radius);

// ---- Buttons

// Style-sheet rules that draw a visible ring around the widgets of selector when they have the
// keyboard focus (a widget's own style sheet hides the platform's focus frame).
QString focusCss(const QString& selector, int radius = 8);

// The look of the text fields of forms (QLineEdit, QPlainTextEdit, QSpinBox, QTimeEdit), focus
// ring included, and of their check boxes.
QString fieldCss();

// The kinds of push buttons of the kit. Each gets a pointing cursor, no auto-default, a visible
// focus ring and, when given, its icon.
enum class ButtonKind {
    Filled, // white text and icon on the colour, an edge of the colour, darker under the mouse
    Flat, // white text and icon on the colour, no edge, lighter under the mouse
    Outline, // text in the colour on no fill, a light edge of the colour
    Field, // a white box like a text field, text at the left, the icon in the colour (date pickers)
};
void setButtonKind(QPushButton* button, ButtonKind kind, const QColor& color = primaryDeep(), const QString& icon = {});
QPushButton* button(const QString& text, ButtonKind kind, const QColor& color = primaryDeep(), const QString& icon = {});

// The two buttons of a confirmation: the answer in white on its colour, the way out as text.
QString answerButtonCss(const QColor& fill);
QString dismissButtonCss();

// An icon-only tool button on a white page: no frame, a focus ring.
QString iconButtonCss(const QString& extra = {});
// An icon-only tool button on a coloured bar: lighter under the mouse, a white ring with the focus.
QString barButtonCss(int radius, const QString& extra = {});

} // namespace velmora::ui::style
