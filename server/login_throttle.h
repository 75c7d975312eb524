#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora::server {

// Slows password guessing. Failed logins are counted per key (an account name, a client
// address); after freeFailures failures, each within window of the one before, every attempt
// with that key is held back for firstHold, doubled at each further failure up to maxHold. A
// key is forgotten after window without failures past its hold, and at a success. Times are
// milliseconds of a steady clock, given by the caller.
class LoginThrottle {
public:
    struct Rules {
        int freeFailures = 5;
        std::int64_t windowMs = 15 * 60 * 1000;
        std::int64_t firstHoldMs = 30 * 1000;
        std::int64_t maxHoldMs = 15 * 60 * 1000;
        std::size_t maxKeys = 10000; // the oldest are forgotten beyond that
    };

    LoginThrottle();
    explicit LoginThrottle(const Rules& rules);

    // Whole seconds until any of keys may try again; 0 when all may try now.
    std::int64_t retryAfterSeconds(const std::vector<std::string>& keys, std::int64_t nowMs);
    void failed(const std::vector<std::string>& keys, std::int64_t nowMs);
    void succeeded(const std::vector<std::string>& keys);

private:
    struct Entry {
        std::vector<std::int64_t> recent; // the latest failures, oldest first
        int holds = 0; // holds imposed since the key was last forgotten
        std::int64_t heldUntil = 0;
        std::int64_t lastFailure = 0;
    };

    std::int64_t forgetAt(const Entry& entry) const;
    void makeRoom(std::int64_t nowMs);

    Rules m_rules;
    std::mutex m_lock;
    std::unordered_map<std::string, Entry> m_entries;
};

} // namespace velmora::server
