/*
 * Implements the theme's shared helpers around the colour roles declared inline in the header. It
 * turns colours into style-sheet text and installs the application-wide style, palette, font and
 * sheet. It also builds labels, cards and buttons. Most helpers compose style-sheet strings with
 * css(), so every colour is written with its alpha. The helpers that call setStyleSheet on a
 * widget replace that widget's whole sheet, so of two such calls on one widget only the last
 * survives. font() copies the application font at call time, so apply() must run before widgets
 * are built for them to get its family.
 */
#include "ui/components/style.h"

#include "ui/components/icons.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>

namespace velmora::ui::style {

QList<QColor> shopColours()
{
    // Twelve entries; three of them are written inline rather than through a named role.
    return { primary(), blue(), purple(), indigo(), red(), green(), orange(), QColor(0xE9, 0x1E, 0x63), QColor(0x79, 0x55, 0x48),
        QColor(0x60, 0x7D, 0x8B), black(), text() };
}

QString css(const QColor& color)
{
    // Every channel, alpha included, is an integer 0–255: opaque white gives "rgba(255, 255, 255,
    // 255)".
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

QFont font(int pixelSize, QFont::Weight weight)
{
    // Starts from the current application font; before apply() has run, the family is the platform
    // default.
    QFont f = QApplication::font();
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

void apply(QApplication& app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette pal;
    pal.setColor(QPalette::Window, background());
    pal.setColor(QPalette::WindowText, windowText());
    pal.setColor(QPalette::Base, card());
    pal.setColor(QPalette::AlternateBase, rowGrey());
    pal.setColor(QPalette::Text, windowText());
    pal.setColor(QPalette::Button, buttonFace());
    pal.setColor(QPalette::ButtonText, link());
    pal.setColor(QPalette::Highlight, primary());
    pal.setColor(QPalette::HighlightedText, onColor());
    pal.setColor(QPalette::Link, link());
    pal.setColor(QPalette::ToolTipBase, tooltip());
    pal.setColor(QPalette::ToolTipText, onColor());
    pal.setColor(QPalette::PlaceholderText, placeholder());
    app.setPalette(pal);
    // Every later call to font() inherits this family at its own pixel size and weight.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(14);
    app.setFont(f);
    // The 10-pixel-wide handle with a 5-pixel radius gets fully rounded ends. Zero-height add and
    // sub lines remove the arrow buttons. Widget sheets set later add to these rules for their own
    // widgets.
    app.setStyleSheet(QStringLiteral("QToolTip { color: %1; background: %2; border: none; padding: 4px 8px; }"
                                     "QScrollBar:vertical { width: 10px; background: transparent; }"
                                     "QScrollBar::handle:vertical { background: %3; border-radius: 5px; min-height: 30px; }"
                                     "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }")
                          .arg(css(onColor()), css(tooltip()), css(scrollHandle())));
}

void setTextColor(QWidget* label, const QColor& color)
{
    // Replaces the widget's whole sheet, so an earlier setFill or other rule set on it is lost.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(css(color)));
}

void setStrongText(QWidget* label, const QColor& color)
{
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; background: transparent; border: none;").arg(css(color)));
}

QLabel* label(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color, const QString& name)
{
    auto* l = new QLabel(text);
    // With an empty name, the label keeps whatever object name it had.
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setFont(font(pixelSize, weight));
    setTextColor(l, color);
    return l;
}

void setFill(QWidget* widget, const QColor& color)
{
    // The selector is the object name, so only this widget is filled, not its children; the name
    // must be set before the call.
    widget->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(widget->objectName(), css(color)));
}

QString frameCss(const QString& selector, const QColor& fill, int radius, const QColor& edge)
{
    // Two arg() calls, because strings and the int radius cannot be filled in one. For example,
    // frameCss("#c", card(), 12) gives "#c { background: rgba(255, 255, 255, 255); border: 1px
    // solid rgba(224, 224, 224, 255); border-radius: 12px; }". An invalid edge falls back to
    // border().
    return QStringLiteral("%1 { background: %2; border: 1px solid %3; border-radius: %4px; }")
        .arg(selector, css(fill), css(edge.isValid() ? edge : border()))
        .arg(radius);
}

QFrame* card(const QString& name, int radius)
{
    auto* frame = new QFrame;
    frame->setObjectName(name);
    frame->setAttribute(Qt::WA_StyledBackground);
    // card() with no arguments resolves to the colour role, since this function needs a name.
    frame->setStyleSheet(frameCss(QLatin1Char('#') + name, card(), radius));
    return frame;
}

QString progressCss(const QColor& track, const QColor& chunk, int radius)
{
    // The first arg() fills %1 and %2; the second fills both occurrences of %3 with the radius.
    return QStringLiteral("QProgressBar { background: %1; border: none; border-radius: %3px; }"
                          "QProgressBar::chunk { background: %2; border-radius: %3px; }")
        .arg(css(track), css(chunk))
        .arg(radius);
}

QString focusCss(const QString& selector, int radius)
{
    return QStringLiteral("%1:focus { border: 2px solid %2; border-radius: %3px; }").arg(selector, css(focusRing())).arg(radius);
}

// Its rules name widget types rather than one object, so a container that carries this sheet
// styles every matching field inside it.
QString fieldCss()
{
    return QStringLiteral("QLineEdit, QPlainTextEdit { background: %1; border: 1px solid %2; border-radius: 8px;"
                          " padding: 6px 10px; font-size: 14px; color: %3; }"
                          "QSpinBox, QTimeEdit { background: %1; border: 1px solid %2; border-radius: 8px;"
                          " padding: 6px 8px; min-height: 24px; font-size: 14px; color: %3; }"
                          "QLineEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QTimeEdit:focus { border: 2px solid %4; }"
                          "QCheckBox { font-size: 14px; spacing: 8px; }")
        .arg(css(card()), css(border()), css(ink()), css(focusRing()));
}

namespace {
// Filled and Outline have the same outer height: a 2-pixel border plus 8 pixels of padding equals
// 1 plus 9.
QString buttonCss(ButtonKind kind, const QColor& color)
{
    switch (kind) {
    case ButtonKind::Filled:
        return QStringLiteral("QPushButton { color: %1; background: %2; border: 2px solid %2; border-radius: 8px;"
                              " padding: 8px 16px; font-size: 14px; font-weight: 600; }"
                              "QPushButton:hover { background: %3; border-color: %3; }"
                              "QPushButton:disabled { background: %4; border-color: %4; }")
            .arg(css(onColor()), css(color), css(color.darker(112)), css(disabled()));
    case ButtonKind::Flat:
        return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px;"
                              " padding: 8px 16px; font-size: 14px; font-weight: 600; }"
                              "QPushButton:hover { background: %3; }"
                              "QPushButton:disabled { background: %4; }")
            .arg(css(color), css(onColor()), css(color.lighter(115)), css(disabled()));
    case ButtonKind::Outline:
        return QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %2; border-radius: 8px;"
                              " padding: 9px 18px; font-size: 14px; font-weight: 600; }"
                              "QPushButton:hover { background: %3; }")
            .arg(css(color), css(withAlpha(color, 120)), css(withAlpha(color, 25)));
    case ButtonKind::Field:
        // The return after the switch serves Field.
        break;
    }
    return QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 8px;"
                          " padding: 7px 12px; font-size: 14px; color: %3; text-align: left; }")
        .arg(css(card()), css(border()), css(ink()));
}
} // namespace

void setButtonKind(QPushButton* button, ButtonKind kind, const QColor& color, const QString& icon)
{
    button->setCursor(Qt::PointingHandCursor);
    // In a dialog, an auto-default button becomes the default when it gets focus; turning this off
    // keeps Enter from pressing it.
    button->setAutoDefault(false);
    if (!icon.isEmpty()) {
        // White on a fill, else in the colour; a field keeps the button's own icon size.
        const bool filled = kind == ButtonKind::Filled || kind == ButtonKind::Flat;
        // Flat icons are 20 pixels and the others 18; a Field icon is drawn at 18 but shown at the
        // button's own icon size.
        const int size = kind == ButtonKind::Flat ? 20 : 18;
        button->setIcon(icons::icon(icon, filled ? onColor() : color, size));
        if (kind != ButtonKind::Field)
            button->setIconSize(QSize(size, size));
    }
    // Every kind gets the focus ring appended after its own rules.
    button->setStyleSheet(buttonCss(kind, color) + focusCss(QStringLiteral("QPushButton")));
}

QPushButton* button(const QString& text, ButtonKind kind, const QColor& color, const QString& icon)
{
    auto* b = new QPushButton(text);
    setButtonKind(b, kind, color, icon);
    return b;
}

QString answerButtonCss(const QColor& fill)
{
    // Under the mouse, the fill darkens by a factor of 1.15.
    return QStringLiteral("QPushButton { color: white; background: %1; border: none; padding: 10px 18px;"
                          " font-size: 15px; font-weight: 500; border-radius: 6px; }"
                          "QPushButton:hover { background: %2; }")
        .arg(css(fill), css(fill.darker(115)));
}

QString dismissButtonCss()
{
    return QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 10px 16px;"
                          " font-size: 15px; font-weight: 500; border-radius: 6px; }"
                          "QPushButton:hover { background: %2; }")
        .arg(css(primaryDeep()), css(withAlpha(primary(), 30)));
}

QString iconButtonCss(const QString& extra)
{
    // The transparent 2-pixel border reserves the focus ring's width, so gaining focus does not
    // shift the icon. extra lands right before the closing brace, so it must consist of whole
    // declarations ending in semicolons.
    return QStringLiteral("QToolButton { border: 2px solid transparent; border-radius: 8px; %1}").arg(extra)
        + focusCss(QStringLiteral("QToolButton"));
}

QString barButtonCss(int radius, const QString& extra)
{
    // arg(radius) fills %1; the second arg() fills %2 with extra, %3 with white at alpha 40 for
    // hover, and %4 with opaque white for the focus border.
    return QStringLiteral("QToolButton { background: transparent; border: none; border-radius: %1px; %2}"
                          "QToolButton:hover { background: %3; }"
                          "QToolButton:focus { border: 2px solid %4; }")
        .arg(radius)
        .arg(extra, css(withAlpha(onColor(), 40)), css(onColor()));
}

} // namespace velmora::ui::style
