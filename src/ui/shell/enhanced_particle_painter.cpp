/*
 * Holds the login background's particles and floating icons, and paints them as filled circles.
 * Their positions come from the `particles` helpers for the current clock value `m_value` and the
 * given size. The caller advances that value with `setValue` before each paint.
 */
#include "ui/shell/enhanced_particle_painter.h"

#include <QPainter>

namespace velmora::ui {

EnhancedParticlePainter::EnhancedParticlePainter(QList<Particle> particles, QList<FloatingIcon> floatingIcons)
    : m_particles(std::move(particles))
    , m_floating(std::move(floatingIcons))
{
}

void EnhancedParticlePainter::paint(QPainter& painter, const QSizeF& size) const
{
    // `save`/`restore` keep the antialiasing, pen and brush set here from leaking into the
    // caller's later painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const auto& p : m_particles) {
        painter.setBrush(particles::particleColor(p));
        painter.drawEllipse(particles::particlePosition(p, m_value, size), p.radius, p.radius);
    }
    // Floating icons are drawn after the particles, so they lie on top; their radius is computed
    // per icon rather than stored.
    for (const auto& f : m_floating) {
        const double r = particles::floatingIconRadius(f);
        painter.setBrush(particles::floatingIconColor(f));
        painter.drawEllipse(particles::floatingIconPosition(f, m_value, size), r, r);
    }
    painter.restore();
}

} // namespace velmora::ui
