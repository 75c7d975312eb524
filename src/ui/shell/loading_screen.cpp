/*
 * Draws a ring whose 100-degree arc turns once a second, and a loading screen that centres that
 * ring above a teal "Chargement..." label between two stretches. The animation runs only between
 * show and hide events.
 */
#include "ui/shell/loading_screen.h"

#include "ui/components/style.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace velmora::ui {

ProgressRing::ProgressRing(const QColor& color, int size, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
{
    setObjectName(QStringLiteral("progressRing"));
    setFixedSize(size, size);
    // The animation runs from 0 to 360 degrees in 1000 ms and repeats forever (loop count -1).
    // Each value becomes m_angle and schedules a repaint.
    m_spin = new QVariantAnimation(this);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(1000);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_angle = v.toReal();
        update();
    });
}

void ProgressRing::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_spin->start();
}

void ProgressRing::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Stopping on hide stops the repaints of a ring on a hidden page; the next show starts again
    // from 0.
    m_spin->stop();
}

void ProgressRing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Insetting by 3 px keeps the 4 px pen, which is centred on the path, inside the widget: at
    // size 40 the circle fits a 34x34 box.
    const QRectF r = QRectF(rect()).adjusted(3, 3, -3, -3);
    p.setPen(QPen(style::withAlpha(m_color, 50), 4));
    p.drawEllipse(r);
    p.setPen(QPen(m_color, 4, Qt::SolidLine, Qt::RoundCap));
    // Qt arc angles are in sixteenths of a degree, counted counter-clockwise from three o'clock.
    // Negating the angle turns the arc clockwise: at m_angle 90 it starts at -1440, straight down.
    p.drawArc(r, int(-m_angle * 16), 100 * 16);
}

LoadingScreen::LoadingScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loadingScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(new ProgressRing(style::primary(), 40), 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    auto* text = new QLabel(QStringLiteral("Chargement..."));
    text->setObjectName(QStringLiteral("loadingText"));
    text->setFont(style::font(16));
    style::setTextColor(text, style::primary());
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addStretch();
}

} // namespace velmora::ui
