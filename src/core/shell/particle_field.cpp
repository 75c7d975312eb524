/*
 * Generates the login background's dots from an injected random source and computes where they are
 * at a given clock value. No state is kept between calls. A position is the start point plus speed
 * times t times a per-axis factor, folded into the drawing area by wrap, so a dot leaving one edge
 * re-enters at the opposite one.
 */
#include "shell/particle_field.h"

#include <algorithm>
#include <cmath>

namespace velmora::particles {

QList<QColor> palette()
{
    QColor faded(0x00, 0xBF, 0xA5);
    faded.setAlphaF(0.7f);
    return { QColor(0x00, 0xBF, 0xA5), faded, QColor(0x64, 0xB5, 0xF6), QColor(0xBA, 0x68, 0xC8) };
}

QList<Particle> makeParticles(const Random& random, int count)
{
    const auto colors = palette();
    QList<Particle> out;
    out.reserve(count);
    // Each field takes one number in the order written, so a fixed sequence from random always
    // yields the same particles.
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.x = 800 * random();
        p.y = 1200 * random();
        p.radius = 2 + 6 * random();
        p.speed = 0.8 + 3 * random();
        p.opacity = 0.1 + 0.4 * random();
        // A draw of 0.99 gives int(3.96) = 3, the last colour. The min keeps a draw of 1.0 in
        // range, and the max below does the same for a negative draw.
        const int index = std::min<int>(int(colors.size()) - 1, int(random() * double(colors.size())));
        p.color = colors[std::max(0, index)];
        out << p;
    }
    return out;
}

QList<FloatingIcon> makeFloatingIcons(const Random& random, int count)
{
    QList<FloatingIcon> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        FloatingIcon f;
        f.x = 600 * random();
        f.y = 1000 * random();
        f.size = 15 + 20 * random();
        f.speed = 0.5 + 2 * random();
        f.opacity = 0.1 + 0.3 * random();
        out << f;
    }
    return out;
}

double wrap(double value, double modulus)
{
    // A zero, negative or NaN modulus, or an infinite or NaN value, gives 0 instead of a NaN from
    // fmod.
    if (!(modulus > 0) || !std::isfinite(value))
        return 0;
    const double r = std::fmod(value, modulus);
    // fmod keeps the sign of value, so wrap(-30, 800) gives -30 + 800 = 770.
    return r < 0 ? r + modulus : r;
}

QPointF particlePosition(const Particle& p, double t, const QSizeF& area)
{
    // With x = 100, speed = 2 and t = 0.5 on a width of 800, x is 100 + 2 × 0.5 × 50 = 150. The
    // vertical drift is three times faster.
    return { wrap(p.x + p.speed * t * 50, area.width()), wrap(p.y + p.speed * t * 150, area.height()) };
}

QPointF floatingIconPosition(const FloatingIcon& f, double t, const QSizeF& area)
{
    return { wrap(f.x + f.speed * t * 30, area.width()), wrap(f.y + f.speed * t * 100, area.height()) };
}

double floatingIconRadius(const FloatingIcon& f) { return 0.6 * f.size; }

int floatingIconAlpha(const FloatingIcon& f) { return int(std::lround(f.opacity * 255)); }

QColor floatingIconColor(const FloatingIcon& f)
{
    QColor c(0x00, 0xBF, 0xA5);
    // An opacity outside 0..1 would give an alpha outside 0..255, which the clamp keeps in range.
    c.setAlpha(std::clamp(floatingIconAlpha(f), 0, 255));
    return c;
}

} // namespace velmora::particles

namespace velmora::particles {

QColor particleColor(const Particle& p)
{
    QColor c = p.color;
    c.setAlphaF(float(std::clamp(p.opacity, 0.0, 1.0)));
    return c;
}

} // namespace velmora::particles
