#pragma once

#include "shell/particle_field.h"

#include <QList>

class QPainter;

namespace velmora::ui {

// Paints the drifting dots of the login background for one value of the background clock.
class EnhancedParticlePainter {
public:
    EnhancedParticlePainter(QList<Particle> particles, QList<FloatingIcon> floatingIcons);

    void setValue(double t) { m_value = t; }
    double value() const { return m_value; }
    const QList<Particle>& particles() const { return m_particles; }
    const QList<FloatingIcon>& floatingIcons() const { return m_floating; }

    void paint(QPainter& painter, const QSizeF& size) const;

private:
    QList<Particle> m_particles;
    QList<FloatingIcon> m_floating;
    double m_value = 0;
};

} // namespace velmora::ui
