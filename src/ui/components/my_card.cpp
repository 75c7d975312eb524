/*
 * Builds a card that holds one child in a column without margins or spacing, paints its own
 * rounded background in the style's card colour at radius(), and gives itself a drop shadow from
 * the MyShadow settings.
 */
#include "ui/components/my_card.h"

#include "ui/components/style.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QVBoxLayout>

namespace velmora::ui {

MyCard::MyCard(QWidget* child, const MyShadow& shadow, QWidget* parent)
    : QFrame(parent)
    , m_child(child)
{
    setObjectName(QStringLiteral("myCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);

    // With no valid colour in the shadow, the style's shadow colour is used with the shadow's
    // alpha (25 by default); a given colour keeps its own alpha. The result is kept for
    // shadowColor().
    QColor c = shadow.color.isValid() ? shadow.color : style::shadow();
    if (!shadow.color.isValid())
        c.setAlpha(shadow.alpha);
    m_shadowColor = c;
    auto* effect = new QGraphicsDropShadowEffect(this);
    effect->setColor(c);
    effect->setBlurRadius(shadow.blurRadius);
    effect->setOffset(shadow.offset);
    setGraphicsEffect(effect);
}

void MyCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(style::card());
    // Radius is the same on both axes, so the corners are circular.
    p.drawRoundedRect(QRectF(rect()), radius(), radius());
}

} // namespace velmora::ui
