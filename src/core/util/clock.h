#pragma once

#include <QDateTime>

namespace velmora {

// The one source of "now". Tests pin it; the program reads the system clock.
class Clock {
public:
    static QDateTime now();
    static qint64 nowMs();
    static void pin(const QDateTime& instant);
    static void advance(qint64 ms);
    static void unpin();
};

} // namespace velmora
