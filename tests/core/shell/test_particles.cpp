/*
 * Tests the background animation maths: wrapping a coordinate into the area, the position of a dot
 * and of a floating icon at time t, the icon radius and alpha, and the random generation of dots
 * and icons. The generators take a random source that returns numbers in [0, 1); the tests pass a
 * constant or a fixed sequence so they can reach both ends of each range and select each palette
 * colour.
 */
#include "shell/particle_field.h"

#include <QTest>

using namespace velmora;

class TestParticles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // wrap gives a result in [0, modulus): 250 on 100 gives 50, −30 on 100 gives 70, and a zero or
    // negative modulus gives 0.
    void wrap_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("modulus");
        QTest::addColumn<double>("expected");
        QTest::newRow("inside") << 10.0 << 100.0 << 10.0;
        QTest::newRow("past the end") << 250.0 << 100.0 << 50.0;
        QTest::newRow("exactly the end") << 100.0 << 100.0 << 0.0;
        QTest::newRow("negative is made positive") << -30.0 << 100.0 << 70.0;
        QTest::newRow("zero area") << 42.0 << 0.0 << 0.0;
        QTest::newRow("negative area") << 42.0 << -5.0 << 0.0;
    }
    void wrap()
    {
        QFETCH(double, value);
        QFETCH(double, modulus);
        QFETCH(double, expected);
        QCOMPARE(particles::wrap(value, modulus), expected);
    }

    void particleMovesFasterDownThanAcross()
    {
        Particle p;
        p.x = 100;
        p.y = 200;
        p.speed = 2;
        const QSizeF area(1366, 768);
        QCOMPARE(particles::particlePosition(p, 0, area), QPointF(100, 200));
        // t = 0.5: x + 2 * 0.5 * 50, y + 2 * 0.5 * 150
        QCOMPARE(particles::particlePosition(p, 0.5, area), QPointF(150, 350));
        // t = 1: y = 200 + 300 = 500; on a 400-high area it wraps to 100.
        QCOMPARE(particles::particlePosition(p, 1, QSizeF(1366, 400)), QPointF(200, 100));
    }

    void floatingIconPositionRadiusAndAlpha()
    {
        FloatingIcon f;
        f.x = 590;
        f.y = 990;
        f.size = 20;
        f.speed = 1;
        f.opacity = 0.3;
        const QSizeF area(600, 1000);
        // x + 1 * 1 * 30 = 620 -> 20; y + 100 = 1090 -> 90
        QCOMPARE(particles::floatingIconPosition(f, 1, area), QPointF(20, 90));
        // An icon of size 20 has a radius of 12.
        QCOMPARE(particles::floatingIconRadius(f), 12.0);
        QCOMPARE(particles::floatingIconAlpha(f), 77); // round(76.5)
        QCOMPARE(particles::floatingIconColor(f).alpha(), 77);
    }

    void generatedDotsStayInTheirRanges()
    {
        // The lowest and the highest numbers the random source can give.
        for (double r : { 0.0, 0.999999 }) {
            const auto ps = particles::makeParticles([r] { return r; });
            QCOMPARE(ps.size(), 30);
            for (const auto& p : ps) {
                // Dots are spread over an 800 by 1200 area; the area size passed to the position
                // functions is not used here.
                QVERIFY(p.x >= 0 && p.x < 800);
                QVERIFY(p.y >= 0 && p.y < 1200);
                QVERIFY(p.radius >= 2 && p.radius < 8);
                QVERIFY(p.speed >= 0.8 && p.speed < 3.8);
                QVERIFY(p.opacity >= 0.1 && p.opacity < 0.5);
                QVERIFY(particles::palette().contains(p.color));
            }
            const auto fs = particles::makeFloatingIcons([r] { return r; });
            QCOMPARE(fs.size(), 8);
            for (const auto& f : fs) {
                // Icons are spread over a 600 by 1000 area.
                QVERIFY(f.x >= 0 && f.x < 600);
                QVERIFY(f.y >= 0 && f.y < 1000);
                QVERIFY(f.size >= 15 && f.size < 35);
                QVERIFY(f.speed >= 0.5 && f.speed < 2.5);
                QVERIFY(f.opacity >= 0.1 && f.opacity < 0.4);
            }
        }
    }

    void colourIsPickedAmongTheFour()
    {
        QList<double> seq;
        // Each particle draws x, y, radius, speed, opacity, then the colour.
        for (double pick : { 0.0, 0.3, 0.6, 0.9 })
            seq << 0.5 << 0.5 << 0.5 << 0.5 << 0.5 << pick;
        int i = 0;
        // Asks for four particles; the sequence repeats every 24 draws, six per particle.
        const auto ps = particles::makeParticles([&] { return seq[i++ % seq.size()]; }, 4);
        const auto pal = particles::palette();
        // The picks 0.0, 0.3, 0.6 and 0.9 select palette entries 0, 1, 2 and 3 in turn.
        for (int k = 0; k < 4; ++k)
            QCOMPARE(ps[k].color, pal[k]);
        // The draw 0.5 in the opacity range 0.1 to 0.5 gives 0.3, and particleColor uses that
        // opacity as its alpha.
        QVERIFY(qAbs(particles::particleColor(ps[2]).alphaF() - 0.3) < 0.01); // its opacity
    }
};

QTEST_GUILESS_MAIN(TestParticles)
#include "test_particles.moc"
