#pragma once

#include <QDateTime>

#include <limits>

namespace velmora::reporting {

// Share of a sale's price counted as the purchase cost of what was sold.
inline constexpr double kCostRatio = 0.6;

inline constexpr qint64 kDayMs = qint64(24) * 60 * 60 * 1000;

// The reporting window of a period from start to end: a date belongs to it when it is strictly
// later than start minus 24 hours and strictly earlier than end plus 24 hours. An invalid start
// or end leaves that side open.
struct PeriodWindow {
    qint64 afterMs = std::numeric_limits<qint64>::min(); // exclusive
    qint64 beforeMs = std::numeric_limits<qint64>::max(); // exclusive

    static PeriodWindow of(const QDateTime& start, const QDateTime& end)
    {
        PeriodWindow w;
        if (start.isValid())
            w.afterMs = start.toMSecsSinceEpoch() - kDayMs;
        if (end.isValid())
            w.beforeMs = end.toMSecsSinceEpoch() + kDayMs;
        return w;
    }

    bool contains(qint64 ms) const { return ms > afterMs && ms < beforeMs; }
    bool contains(const QDateTime& dt) const { return dt.isValid() && contains(dt.toMSecsSinceEpoch()); }
};

} // namespace velmora::reporting
