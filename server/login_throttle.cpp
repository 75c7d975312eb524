/*
 * Keeps one failure record per key in a map guarded by a single mutex. failed adds the failure
 * time and, once freeFailures recent failures accumulate, sets a hold that doubles with each
 * further failure. retryAfterSeconds reports the longest hold left among the keys, and succeeded
 * erases them. forgetAt marks when a record stops mattering; failed uses it to reset a stale
 * record, and makeRoom uses it to evict records when the map reaches maxKeys.
 */
#include "login_throttle.h"

#include <algorithm>

namespace velmora::server {

LoginThrottle::LoginThrottle()
    : LoginThrottle(Rules {})
{
}

LoginThrottle::LoginThrottle(const Rules& rules)
    : m_rules(rules)
{
}

std::int64_t LoginThrottle::forgetAt(const Entry& entry) const
{
    // The window counts from the later of the last failure and the end of the hold, so a long hold
    // keeps the key remembered past its own end.
    return std::max(entry.lastFailure, entry.heldUntil) + m_rules.windowMs;
}

std::int64_t LoginThrottle::retryAfterSeconds(const std::vector<std::string>& keys, std::int64_t nowMs)
{
    std::lock_guard guard(m_lock);
    std::int64_t waitMs = 0;
    for (const std::string& key : keys) {
        const auto found = m_entries.find(key);
        if (found != m_entries.end())
            waitMs = std::max(waitMs, found->second.heldUntil - nowMs);
    }
    // Rounds up: 1 ms left gives 1 and 1001 ms gives 2. Holds already over give negative values,
    // which the starting 0 absorbs.
    return (waitMs + 999) / 1000;
}

void LoginThrottle::failed(const std::vector<std::string>& keys, std::int64_t nowMs)
{
    std::lock_guard guard(m_lock);
    for (const std::string& key : keys) {
        // Room is made only before a new key is inserted, so the key being recorded is never the
        // one evicted.
        if (!m_entries.count(key))
            makeRoom(nowMs);
        Entry& entry = m_entries[key];
        // A stale record starts over, holds included, so the doubling restarts at firstHoldMs.
        if (!entry.recent.empty() && nowMs >= forgetAt(entry))
            entry = Entry {};
        std::erase_if(entry.recent, [&](std::int64_t at) { return nowMs - at > m_rules.windowMs; });
        entry.recent.push_back(nowMs);
        // Only the latest freeFailures times are kept; with 5, a sixth failure drops the oldest.
        if (entry.recent.size() > size_t(m_rules.freeFailures))
            entry.recent.erase(entry.recent.begin());
        entry.lastFailure = nowMs;
        if (entry.holds > 0 || entry.recent.size() >= size_t(m_rules.freeFailures)) {
            // With 30 s and 15 min: holds 0 gives 30 s, 1 gives 60 s, 5 gives 960 s, capped to 900
            // s. The shift is capped at 30 so it cannot overflow.
            const std::int64_t hold = std::min(m_rules.maxHoldMs, m_rules.firstHoldMs << std::min(entry.holds, 30));
            entry.heldUntil = nowMs + hold;
            entry.holds += 1;
        }
    }
}

void LoginThrottle::succeeded(const std::vector<std::string>& keys)
{
    std::lock_guard guard(m_lock);
    for (const std::string& key : keys)
        m_entries.erase(key);
}

void LoginThrottle::makeRoom(std::int64_t nowMs)
{
    if (m_entries.size() < m_rules.maxKeys)
        return;
    // Records already past forgetAt go first; only if the map is still full is the record that
    // would be forgotten soonest evicted.
    std::erase_if(m_entries, [&](const auto& item) { return nowMs >= forgetAt(item.second); });
    if (m_entries.size() < m_rules.maxKeys)
        return;
    const auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
        [&](const auto& a, const auto& b) { return forgetAt(a.second) < forgetAt(b.second); });
    m_entries.erase(oldest);
}

} // namespace velmora::server
