#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora::server {

// One request as the transport read it. Header names keep their case; look-ups ignore it.
struct HttpRequest {
    std::string method; // "GET", "POST"...
    std::string target; // as sent
    std::string path; // the target without its query, percent-decoded
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::uint64_t> contentLength;
    std::string body; // empty until the body is read
    std::string remoteAddress;
    std::string localAddress;
    int localPort = 0;
    std::chrono::steady_clock::time_point start; // when its head was read

    bool hasHeader(std::string_view name) const;
    std::string header(std::string_view name) const; // the first value, or ""
};

// The answer to one request: a body in memory or a file streamed from disk.
struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string filePath; // when set, the body is this file, sent in slices
    bool close = false; // close the connection once sent
    QString account; // names the account in the request's log line

    void setHeader(const std::string& name, const std::string& value);
    void setContent(std::string content, const std::string& contentType);
};

} // namespace velmora::server
