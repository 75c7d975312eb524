#pragma once

#include <QDateTime>

namespace velmora::reporting {

// Share of a sale price taken as the purchase cost of what was sold (no cost is recorded).
inline constexpr double kCoefficientCout = 0.6;

// The reporting window of a period: a dated record belongs to it when its date is strictly
// later than start - 24 h and strictly earlier than end + 24 h.
struct PeriodWindow {
    static constexpr qint64 kMarginMs = 24LL * 60 * 60 * 1000;

    qint64 afterMs = 0; // exclusive lower bound (start - 24 h)
    qint64 beforeMs = 0; // exclusive upper bound (end + 24 h)

    static PeriodWindow around(const QDateTime& start, const QDateTime& end)
    {
        return { start.toMSecsSinceEpoch() - kMarginMs, end.toMSecsSinceEpoch() + kMarginMs };
    }
    bool contains(qint64 ms) const { return ms > afterMs && ms < beforeMs; }
    bool contains(const QDateTime& date) const { return date.isValid() && contains(date.toMSecsSinceEpoch()); }
};

} // namespace velmora::reporting
