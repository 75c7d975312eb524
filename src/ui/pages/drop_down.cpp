/*
 * Paints the combo box normally, then draws an expand-more glyph at its right end, grey when
 * disabled.
 */
#include "ui/pages/drop_down.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QPainter>

namespace velmora::ui {

DropDown::DropDown(QWidget* parent)
    : QComboBox(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void DropDown::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    QPainter p(this);
    p.setPen(isEnabled() ? style::textMedium() : style::grey());
    p.setFont(icons::font(22));
    // A 28-pixel box ending 4 pixels from the right edge: at width 200 it spans x 168 to 196.
    p.drawText(QRect(width() - 32, 0, 28, height()), Qt::AlignCenter, icons::glyph(QStringLiteral("expand_more")));
}

} // namespace velmora::ui
