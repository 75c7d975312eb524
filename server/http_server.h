#pragma once

#include "http_types.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velmora::server {

// What one connection may take from the server.
struct HttpLimits {
    std::chrono::milliseconds headerTimeout { 10000 }; // a request's head, whole
    std::chrono::milliseconds keepAliveTimeout { 5000 }; // the next head on a kept connection; 0: no keep-alive
    int keepAliveRequests = 100; // requests on one connection
    std::uint64_t minBytesPerSecond = 16 * 1024; // bodies, both ways, after a grace of headerTimeout
    std::uint32_t maxHeaderBytes = 8 * 1024; // request line and header lines together
    int maxHeaderLines = 100;
    std::size_t maxPathLength = 2048;
    int maxConnectionsPerAddress = 16;
    int workers = 4; // threads that run the handlers
};

// Once a request's head is read: refuse it (its body is never read into memory), or read a body
// of at most maxBody bytes. After a refusal, a body of at most maxBody bytes is still taken and
// dropped, at the minimum rate, before the connection closes: a client that reads its answer
// only once its upload is done then sees the refusal rather than a broken connection.
struct Admission {
    std::optional<HttpResponse> refusal;
    std::uint64_t maxBody = 0;
};

// What the application does with requests. admit and handle run on the worker threads, never
// on the thread that reads and writes the connections, so a slow handler delays only its own
// request.
struct HttpHandlers {
    std::function<Admission(const HttpRequest&)> admit;
    std::function<HttpResponse(HttpRequest&)> handle; // the request with its body
    std::function<HttpResponse(int status)> refuse; // an answer for a request the transport refuses
    std::function<void(const HttpRequest&, const HttpResponse&)> log; // once the answer is sent
};

// HTTP/1.1 over Boost.Beast. One thread reads and writes every connection without blocking;
// each connection is held to time-outs (its head, its body at a minimum rate, its answer at
// the same rate, idle keep-alive), bounded heads, a number of connections per client address
// and a number of requests. A refused request or a body that is not read ends its connection.
class HttpServer {
public:
    HttpServer(const HttpLimits& limits, HttpHandlers handlers);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds host:port (0: any free port). Returns the port, or -1 with error filled.
    int listen(const std::string& host, int port, std::string* error);
    // Serves until SIGTERM or SIGINT. Returns true when one of them stopped it.
    bool run();

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// The path of a request target: the part before any query, percent-decoded; nothing when an
// escape is malformed or decodes to a NUL.
std::optional<std::string> decodedPath(std::string_view target);

} // namespace velmora::server
