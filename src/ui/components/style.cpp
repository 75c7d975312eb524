#include "ui/components/style.h"

#include <QApplication>

namespace velmora::ui::style {

QString css(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

QString focusCss(const QString& selector, int radius)
{
    return QStringLiteral("%1:focus { border: 2px solid %2; border-radius: %3px; }").arg(selector, css(focusRing())).arg(radius);
}

QString fieldCss()
{
    return QStringLiteral("QLineEdit, QPlainTextEdit { background: white; border: 1px solid %1; border-radius: 8px;"
                          " padding: 6px 10px; font-size: 14px; color: #212121; }"
                          "QLineEdit:focus, QPlainTextEdit:focus { border: 2px solid %2; }")
        .arg(css(border()), css(focusRing()));
}

QFont font(int pixelSize, QFont::Weight weight)
{
    QFont f = QApplication::font();
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

} // namespace velmora::ui::style
