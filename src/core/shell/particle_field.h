#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>

#include <functional>

namespace velmora {

// A drifting dot of the login background.
struct Particle {
    double x = 0;
    double y = 0;
    double radius = 0;
    double speed = 0;
    double opacity = 0;
    QColor color;
};

// A larger, fainter teal dot of the login background.
struct FloatingIcon {
    double x = 0;
    double y = 0;
    double size = 0;
    double speed = 0;
    double opacity = 0;
};

namespace particles {

// A source of uniform numbers in [0, 1).
using Random = std::function<double()>;

// The four particle colours: teal, teal at 70 %, light blue, light purple.
QList<QColor> palette();

QList<Particle> makeParticles(const Random& random, int count = 30);
QList<FloatingIcon> makeFloatingIcons(const Random& random, int count = 8);

// value mod modulus, never negative; 0 when modulus is not positive.
double wrap(double value, double modulus);

// Where each dot is at clock value t (0..1) on an area of the given size.
QPointF particlePosition(const Particle& p, double t, const QSizeF& area);
QPointF floatingIconPosition(const FloatingIcon& f, double t, const QSizeF& area);
// The particles colour with its opacity as alpha.
QColor particleColor(const Particle& p);
double floatingIconRadius(const FloatingIcon& f); // 0.6 x size
int floatingIconAlpha(const FloatingIcon& f); // round(opacity x 255)
QColor floatingIconColor(const FloatingIcon& f); // teal with that alpha

} // namespace particles
} // namespace velmora
