/*
 * Counts failed logins per user name in memory and turns the count into a wait measured from the
 * last failure; a success or clear() removes the record.
 */
#include "accounts/login_throttle.h"

#include "util/clock.h"

#include <algorithm>

namespace velmora {

qint64 LoginThrottle::waitAfterFailures(int failures)
{
    if (failures < kFreeFailures)
        return 0;
    qint64 wait = kFirstWaitMs;
    // Doubling from 2000 ms: 5 failures wait 2 s, 6 wait 4 s, 9 wait 32 s, 10 reach 64 s and are
    // capped at 60 s. The loop stops at the cap, so large counts cannot overflow.
    for (int n = kFreeFailures; n < failures && wait < kLongestWaitMs; ++n)
        wait *= 2;
    return std::min(wait, kLongestWaitMs);
}

int LoginThrottle::secondsToWait(const QString& username) const
{
    const auto it = m_failures.constFind(username);
    if (it == m_failures.cend())
        return 0;
    const qint64 left = it->lastMs + waitAfterFailures(it->count) - Clock::nowMs();
    // Rounded up: 1001 ms left reads as 2 s.
    return left > 0 ? int((left + 999) / 1000) : 0;
}

void LoginThrottle::recordFailure(const QString& username)
{
    Failures& f = m_failures[username];
    // The count is bounded at 1000.
    f.count = std::min(f.count + 1, 1000);
    f.lastMs = Clock::nowMs();
}

void LoginThrottle::recordSuccess(const QString& username) { m_failures.remove(username); }

void LoginThrottle::clear() { m_failures.clear(); }

} // namespace velmora
