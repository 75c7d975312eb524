/*
 * Gives the current time from the system clock, or from a pinned millisecond instant that pin
 * sets, advance moves forward and unpin clears; now and nowMs both read the same pin.
 */
#include "util/clock.h"

#include <optional>

namespace velmora {

namespace {
std::optional<qint64>& pinned()
{
    static std::optional<qint64> value;
    return value;
}
} // namespace

QDateTime Clock::now()
{
    if (pinned())
        return QDateTime::fromMSecsSinceEpoch(*pinned());
    return QDateTime::currentDateTime();
}

qint64 Clock::nowMs()
{
    if (pinned())
        return *pinned();
    return QDateTime::currentMSecsSinceEpoch();
}

void Clock::pin(const QDateTime& instant) { pinned() = instant.toMSecsSinceEpoch(); }

// Does nothing while the clock is not pinned.
void Clock::advance(qint64 ms)
{
    if (pinned())
        *pinned() += ms;
}

void Clock::unpin() { pinned().reset(); }

} // namespace velmora
