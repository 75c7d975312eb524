#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>

namespace velmora::server {

// One GET to host:port; the status and body, or nothing when no answer came within timeout.
std::optional<std::pair<int, std::string>> httpGet(
    const std::string& host, int port, const std::string& target, std::chrono::milliseconds timeout);

} // namespace velmora::server
