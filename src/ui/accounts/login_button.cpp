/*
 * Draws the button itself as a rounded gradient rectangle whose size and opacity follow a hover
 * progress, showing its text or, while busy, a spinning arc. Two animations feed the painting. The
 * hover tween writes m_hover through setHoverProgress on enter and leave, and an endless loop
 * writes m_spin while busy. paintEvent only reads both values.
 */
#include "ui/accounts/login_button.h"

#include "ui/components/style.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

namespace velmora::ui {

LoginButton::LoginButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    setFixedHeight(62);
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    setFont(style::font(18, QFont::Bold));

    m_hoverAnim = new QVariantAnimation(this);
    m_hoverAnim->setDuration(300);
    m_hoverAnim->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_hoverAnim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setHoverProgress(v.toReal()); });

    m_spinAnim = new QVariantAnimation(this);
    m_spinAnim->setStartValue(0.0);
    m_spinAnim->setEndValue(360.0);
    m_spinAnim->setDuration(900);
    // -1 loops forever, each 900 ms turn going from 0 to 360 degrees; in this class only
    // setBusy(false) stops it.
    m_spinAnim->setLoopCount(-1);
    connect(m_spinAnim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_spin = v.toReal();
        update();
    });
}

void LoginButton::setBusy(bool busy)
{
    // A repeated call returns early, so the spinner is not restarted from zero.
    if (m_busy == busy)
        return;
    m_busy = busy;
    setEnabled(!busy);
    if (busy)
        m_spinAnim->start();
    else
        m_spinAnim->stop();
    update();
}

void LoginButton::setHoverProgress(qreal value)
{
    m_hover = value;
    update();
}

void LoginButton::animateHover(qreal to)
{
    m_hoverAnim->stop();
    // Starting from the current progress lets a reversal continue from where it is. For example,
    // leaving at 0.4 runs from 0.4 to 0 over a full 300 ms.
    m_hoverAnim->setStartValue(m_hover);
    m_hoverAnim->setEndValue(to);
    m_hoverAnim->start();
}

void LoginButton::enterEvent(QEnterEvent* event)
{
    animateHover(1.0);
    QPushButton::enterEvent(event);
}

void LoginButton::leaveEvent(QEvent* event)
{
    animateHover(0.0);
    QPushButton::leaveEvent(event);
}

void LoginButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF full = rect();
    const qreal s = currentScale();
    // At full hover s is 0.95, so the 62 px button is drawn 58.9 px tall, centred in its unchanged
    // widget rect.
    QRectF r(0, 0, full.width() * s, full.height() * s);
    r.moveCenter(full.center());

    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, style::primary());
    g.setColorAt(1, style::primaryShade());
    // While busy the hover opacity is kept even though the button is disabled; only a plain
    // disabled button is dimmed to 0.6.
    p.setOpacity(isEnabled() || m_busy ? currentOpacity() : 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, 14, 14);

    if (m_busy) {
        QRectF spinner(0, 0, 24, 24);
        spinner.moveCenter(r.center());
        p.setPen(QPen(style::onColor(), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree. The negated start turns the arc clockwise, and its
        // 270 degree span leaves a 90 degree gap.
        p.drawArc(spinner, int(-m_spin * 16), 270 * 16);
        return;
    }
    QFont f = font();
    f.setPixelSize(int(font().pixelSize() * s));
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(f);
    p.setPen(style::onColor());
    p.drawText(r, Qt::AlignCenter, text());
}

} // namespace velmora::ui
