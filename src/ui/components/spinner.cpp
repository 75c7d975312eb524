/*
 * Draws a faint full ring with a 100° arc over it. The arc advances 24° every 40 ms. The timer
 * starts on show and stops on hide, so a hidden spinner schedules no repaints.
 */
#include "ui/components/spinner.h"

#include "ui/components/style.h"

#include <QPainter>
#include <QTimer>

namespace velmora::ui {

Spinner::Spinner(const QColor& color, int size, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
{
    setObjectName(QStringLiteral("spinner"));
    setFixedSize(size, size);
    // Clicks pass through to whatever lies beneath, such as the button showing it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer = new QTimer(this);
    m_timer->setInterval(40);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // 24° per 40 ms tick is 600° a second, one turn in 0.6 s; the modulo keeps the angle in
        // 0..359.
        m_angle = (m_angle + 24) % 360;
        update();
    });
}

void Spinner::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke is an eighth of the width, at least 2: the default size 18 gives 2.25.
    const qreal pen = std::max(2.0, width() / 8.0);
    // Insetting by the stroke width keeps the round line inside the widget's rectangle.
    const QRectF r = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    p.setPen(QPen(style::withAlpha(m_color, 60), pen));
    p.drawEllipse(r);
    p.setPen(QPen(m_color, pen, Qt::SolidLine, Qt::RoundCap));
    // Qt measures arcs in sixteenths of a degree; the negative start makes the arc move clockwise
    // as the angle grows.
    p.drawArc(r, -m_angle * 16, 100 * 16);
}

void Spinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void Spinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

} // namespace velmora::ui
