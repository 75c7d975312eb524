/*
 * Serves HTTP/1.1 with a single I/O thread that accepts connections and performs every socket
 * operation, and a thread pool that runs the application's admit and handle callbacks. Each
 * Connection follows a fixed cycle: read the head, check it, post admit to a worker, read an
 * admitted body at the minimum rate, post handle, write the answer, then either read the next head
 * or close gracefully. Every pending callback holds a shared_from_this pointer, so a connection
 * lives exactly as long as its work. Workers hand their results back by posting to the I/O
 * context, so only the I/O thread touches connection state. A per-address counter, guarded by a
 * mutex, caps simultaneous connections.
 */
#include "http_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>

namespace velmora::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Bytes read and dropped after a refusal, so that the answer reaches a client still sending,
// before the connection is closed (more when the refused body is one the route could take).
constexpr std::uint64_t kDrainBytes = 4 * 1024 * 1024;
// The default drain window after a close; onAdmission stretches both it and kDrainBytes for a
// large body that the route could have taken.
constexpr std::chrono::seconds kDrainTime { 1 };

bool iequals(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Returns -1 for any non-hex character, which decodedPath treats as a malformed escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Methods whose requests never carry a body here.
bool bodiless(std::string_view method)
{
    return method == "GET" || method == "HEAD" || method == "DELETE" || method == "OPTIONS";
}

} // namespace

std::optional<std::string> decodedPath(std::string_view target)
{
    target = target.substr(0, target.find('?'));
    std::string out;
    out.reserve(target.size());
    for (size_t i = 0; i < target.size(); ++i) {
        char c = target[i];
        if (c == '%') {
            // An escape needs two characters after '%'. For "/a%4", i + 2 equals the size, so high
            // is -1 and the path is refused. low is read only when high was valid, so nothing past
            // the end is ever read.
            const int high = i + 2 < target.size() ? hexValue(target[i + 1]) : -1;
            const int low = high >= 0 ? hexValue(target[i + 2]) : -1;
            if (low < 0)
                return std::nullopt;
            c = char(high * 16 + low);
            i += 2;
        }
        // A NUL is refused whether it came literally or from "%00". "%2F" on the other hand
        // becomes a plain '/', so "/a%2Fb?x=1" yields "/a/b".
        if (c == '\0')
            return std::nullopt;
        out += c;
    }
    return out;
}

bool HttpRequest::hasHeader(std::string_view name) const
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return iequals(h.first, name); });
}

// Returns the first match, and an empty string when the header is missing, so an empty header and
// a missing one look the same here; hasHeader tells them apart.
std::string HttpRequest::header(std::string_view name) const
{
    for (const auto& [key, value] : headers)
        if (iequals(key, name))
            return value;
    return {};
}

// Replaces the first header of that name, compared without case, or appends one, so repeated calls
// never duplicate a name.
void HttpResponse::setHeader(const std::string& name, const std::string& value)
{
    for (auto& header : headers)
        if (iequals(header.first, name)) {
            header.second = value;
            return;
        }
    headers.emplace_back(name, value);
}

void HttpResponse::setContent(std::string content, const std::string& contentType)
{
    body = std::move(content);
    setHeader("Content-Type", contentType);
}

// The concurrency hint of 1 matches the single thread that calls io.run. The pool always has at
// least one worker, even when workers is 0 or negative. stopping is set only by the signal handler
// and makes every later answer close its connection.
struct HttpServer::Impl {
    Impl(const HttpLimits& l, HttpHandlers h)
        : limits(l)
        , handlers(std::move(h))
        , pool(size_t(std::max(1, l.workers)))
    {
    }

    void accept();
    bool admitAddress(const std::string& address);
    void releaseAddress(const std::string& address);

    HttpLimits limits;
    HttpHandlers handlers;
    std::mutex countLock;
    // An entry is erased when its count falls to zero, so the map holds only addresses that still
    // have connections open.
    std::map<std::string, int> connectionsPerAddress;
    asio::io_context io { 1 };
    tcp::acceptor acceptor { io };
    asio::steady_timer acceptRetry { io };
    asio::signal_set stopSignals { io, SIGINT, SIGTERM };
    asio::thread_pool pool;
    bool stopping = false;
};

namespace {

// One client connection. Every member is used on the I/O thread, except while a request is in
// admit or handle on a worker: no read or write is pending on the connection meanwhile.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    // counted is false when the address was already at its cap; such a connection is answered but
    // holds no slot. m_buffer is capped at the head limit plus 64 KiB, which leaves room for body
    // bytes read along with the head.
    Connection(HttpServer::Impl& server, tcp::socket socket, std::string address, bool counted)
        : m_server(server)
        , m_stream(std::move(socket))
        , m_buffer(server.limits.maxHeaderBytes + 64 * 1024)
        , m_address(std::move(address))
        , m_counted(counted)
    {
    }

    ~Connection()
    {
        // Only a counted connection gives its slot back, once, when the last callback holding it
        // lets go.
        if (m_counted)
            m_server.releaseAddress(m_address);
    }

    void start()
    {
        m_request.start = Clock::now();
        // An address over its cap still gets an answer: 503 with Retry-After. m_keepAlive is still
        // false at this point, so send closes the connection afterwards.
        if (!m_counted) {
            HttpResponse busy = m_server.handlers.refuse(503);
            busy.setHeader("Retry-After", "5");
            send(std::move(busy));
            return;
        }
        readHead();
    }

private:
    const HttpLimits& limits() const { return m_server.limits; }

    // How long bytes take at the minimum rate.
    std::chrono::milliseconds rateTime(std::uint64_t bytes) const
    {
        // With the default of 16384 bytes/s, 1 MiB (1048576 bytes) maps to 64000 ms. The max with
        // 1 keeps a rate of 0 from dividing by zero.
        return std::chrono::milliseconds(bytes * 1000 / std::max<std::uint64_t>(1, limits().minBytesPerSecond));
    }

    void readHead()
    {
        // A Beast parser handles a single message, so every request gets a new one.
        m_head.emplace();
        m_head->header_limit(limits().maxHeaderBytes);
        m_head->body_limit(std::numeric_limits<std::uint64_t>::max()); // the route's cap is applied once the head is read
        m_request = HttpRequest {};
        m_request.start = Clock::now();
        // The first request gets headerTimeout. Later ones on a kept connection get
        // keepAliveTimeout, which covers both the idle wait and the whole head.
        m_stream.expires_after(m_served == 0 ? limits().headerTimeout : limits().keepAliveTimeout);
        http::async_read_header(
            m_stream, m_buffer, *m_head, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHead(ec); });
    }

    void onHead(beast::error_code ec)
    {
        // A head that is too large gives 431. Any other error from Beast's HTTP category is a
        // parse error and gives 400. The two "client stopped" errors from that category are
        // excluded so that they close silently.
        if (ec) {
            if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
                refuse(431);
            else if (ec.category() == http::make_error_code(http::error::bad_method).category()
                && ec != http::error::end_of_stream && ec != http::error::partial_message)
                refuse(400);
            // Otherwise a time-out, a reset or the client's own close: nothing to answer.
            return;
        }
        const auto& head = m_head->get();
        m_version = head.version();
        m_keepAlive = head.keep_alive();
        m_request.method = std::string(head.method_string());
        m_request.target = std::string(head.target());
        for (const auto& field : head)
            m_request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        // contentLength stays empty when the header is absent; later code reads that as a length
        // of 0.
        if (const auto length = m_head->content_length())
            m_request.contentLength = *length;
        m_request.remoteAddress = m_address;
        beast::error_code local;
        // If the socket cannot report its local endpoint, the default endpoint's address and port
        // are recorded instead.
        const tcp::endpoint endpoint = m_stream.socket().local_endpoint(local);
        m_request.localAddress = endpoint.address().to_string();
        m_request.localPort = endpoint.port();
        m_request.start = Clock::now();

        // path is empty both for an over-long target and for a malformed one, so the 414 check
        // below must come before the 400 check. Otherwise a long target would be answered 400.
        const std::optional<std::string> path
            = m_request.target.size() <= limits().maxPathLength ? decodedPath(m_request.target) : std::nullopt;
        const std::string encoding = m_request.header("Content-Encoding");
        const bool hasBody = m_request.hasHeader("Transfer-Encoding") || m_request.contentLength.value_or(0) > 0;
        if (m_request.headers.size() > size_t(limits().maxHeaderLines))
            return refuse(431);
        if (m_request.target.size() > limits().maxPathLength)
            return refuse(414);
        if (!path)
            return refuse(400);
        m_request.path = *path;
        if (bodiless(m_request.method) && hasBody)
            return refuse(400);
        // Any Transfer-Encoding is refused, so a body always arrives with a Content-Length, and
        // admit can judge its size before a byte of it is read.
        if (m_request.hasHeader("Transfer-Encoding"))
            return refuse(411);
        if (!encoding.empty() && !iequals(encoding, "identity"))
            return refuse(415);

        // admit runs on a worker, and an exception from it becomes a 500 refusal. The result comes
        // back through a post to io, so onAdmission runs on the I/O thread again.
        asio::post(m_server.pool, [self = shared_from_this()]() mutable {
            Admission admission;
            try {
                admission = self->m_server.handlers.admit(self->m_request);
            } catch (...) {
                admission.refusal = self->m_server.handlers.refuse(500);
            }
            HttpServer::Impl& server = self->m_server;
            asio::post(server.io, [self = std::move(self), admission = std::move(admission)]() mutable {
                self->onAdmission(std::move(admission));
            });
        });
    }

    void onAdmission(Admission admission)
    {
        if (admission.refusal) {
            const std::uint64_t length = m_request.contentLength.value_or(0);
            // After a refusal, m_head is still set, so send closes. A body above kDrainBytes that
            // maxBody allows is drained whole. For example, a 10 MiB upload at 16 KiB/s gets
            // headerTimeout plus 640 s. Any other refused body keeps the 4 MiB, one-second
            // default.
            if (length > kDrainBytes && length <= admission.maxBody) {
                m_drainLimit = length;
                m_drainTime = limits().headerTimeout + rateTime(length);
            }
            admission.refusal->close = true;
            send(std::move(*admission.refusal));
            return;
        }
        const std::uint64_t length = m_request.contentLength.value_or(0);
        if (length == 0) {
            // Dropping the parser tells send that no body is left unread, so the connection may be
            // kept.
            m_head.reset();
            dispatch();
            return;
        }
        // A declared length over the cap is refused before any body byte is read; m_head is still
        // set, so the connection closes.
        if (length > admission.maxBody)
            return refuse(413);
        // The body parser is moved from the head parser, keeping the head it has already parsed
        // and that parser's state.
        m_body.emplace(std::move(*m_head));
        m_head.reset();
        m_body->body_limit(admission.maxBody);
        m_bodyStart = Clock::now();
        m_bodyReceived = 0;
        // A client that sent Expect: 100-continue waits before uploading. It is told to go on only
        // after admission, so a refused client is never invited to send.
        if (iequals(m_request.header("Expect"), "100-continue")) {
            static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            m_stream.expires_after(limits().headerTimeout);
            asio::async_write(m_stream, asio::buffer(kContinue), [self = shared_from_this()](beast::error_code ec, std::size_t) {
                if (!ec)
                    self->readBody();
            });
            return;
        }
        readBody();
    }

    // The body must keep up with the minimum rate: byte n is due headerTimeout + n / rate
    // after the body started.
    void readBody()
    {
        // The deadline is measured from the body's start and grows with each byte received. With
        // the defaults, once 160 KiB have arrived, the next byte is due 10 s + 10 s after the
        // start.
        m_stream.expires_at(m_bodyStart + limits().headerTimeout + rateTime(m_bodyReceived));
        http::async_read_some(m_stream, m_buffer, *m_body,
            [self = shared_from_this()](beast::error_code ec, std::size_t n) { self->onBody(ec, n); });
    }

    void onBody(beast::error_code ec, std::size_t n)
    {
        m_bodyReceived += n;
        if (ec == http::error::body_limit)
            return refuse(413);
        if (ec)
            return; // too slow, reset or closed: the connection ends
        // async_read_some may deliver only part of the body, so reading repeats until the parser
        // reports the message complete.
        if (!m_body->is_done())
            return readBody();
        m_request.body = std::move(m_body->get().body());
        m_body.reset();
        dispatch();
    }

    void dispatch()
    {
        // handle runs on a worker, and an exception from it becomes a 500. The answer is posted
        // back to io, where send runs.
        asio::post(m_server.pool, [self = shared_from_this()]() mutable {
            HttpResponse response;
            try {
                response = self->m_server.handlers.handle(self->m_request);
            } catch (...) {
                response = self->m_server.handlers.refuse(500);
            }
            HttpServer::Impl& server = self->m_server;
            asio::post(server.io,
                [self = std::move(self), response = std::move(response)]() mutable { self->send(std::move(response)); });
        });
    }

    void refuse(int status)
    {
        HttpResponse response = m_server.handlers.refuse(status);
        response.close = true;
        send(std::move(response));
    }

    template <class Message> void fill(Message& message, const HttpResponse& response)
    {
        message.version(m_version);
        message.result(unsigned(response.status));
        for (const auto& [name, value] : response.headers)
            message.insert(name, value);
        // keep_alive writes the Connection header as the request's HTTP version needs it.
        message.keep_alive(!response.close);
    }

    void send(HttpResponse response)
    {
        // Every answer counts here, refusals included. With keepAliveRequests at 100, the 100th
        // answer on a connection closes it.
        ++m_served;
        // A body left unread would be taken for the next request: such a connection ends.
        const bool bodyLeft = m_head || m_body;
        response.close = response.close || bodyLeft || !m_keepAlive || response.status >= 400
            || m_served >= limits().keepAliveRequests || limits().keepAliveTimeout.count() <= 0 || m_server.stopping;
        const bool head = m_request.method == "HEAD";
        std::uint64_t size = response.body.size();
        // For HEAD the file is never opened, but its size is still read, for the Content-Length.
        // If either the open or the size lookup fails, the answer becomes a 500 that closes the
        // connection.
        if (!response.filePath.empty()) {
            auto message = std::make_shared<http::response<http::file_body>>();
            beast::error_code ec;
            if (!head)
                message->body().open(response.filePath.c_str(), beast::file_mode::scan, ec);
            std::error_code sizeError;
            size = std::filesystem::file_size(response.filePath, sizeError);
            if (!ec && !sizeError) {
                fill(*message, response);
                if (head)
                    message->content_length(size);
                else
                    message->prepare_payload();
                m_sent = std::move(response);
                return write(std::move(message), size);
            }
            HttpResponse failure = m_server.handlers.refuse(500);
            failure.close = true;
            response = std::move(failure);
            size = response.body.size();
        }
        auto message = std::make_shared<http::response<http::string_body>>();
        fill(*message, response);
        message->body() = std::move(response.body);
        message->prepare_payload();
        // prepare_payload has already set the length of the full body. For HEAD the body is then
        // emptied, and the length is restated as the size a GET would have received.
        if (head) {
            message->body().clear();
            message->content_length(size);
        }
        response.body.clear();
        m_sent = std::move(response);
        write(std::move(message), size);
    }

    template <class Message> void write(std::shared_ptr<Message> message, std::uint64_t size)
    {
        // Writing an answer is held to the same rule as reading a body: headerTimeout plus the
        // size at the minimum rate.
        m_stream.expires_after(limits().headerTimeout + rateTime(size));
        http::async_write(
            m_stream, *message, [self = shared_from_this(), message](beast::error_code ec, std::size_t) { self->onSent(ec); });
    }

    void onSent(beast::error_code ec)
    {
        // log also runs when the write failed, and it runs on the I/O thread.
        if (m_server.handlers.log)
            m_server.handlers.log(m_request, m_sent);
        if (ec)
            return;
        // A kept connection goes back to reading a head. m_buffer may already hold bytes of the
        // next request.
        if (!m_sent.close)
            return readHead();
        closeGracefully();
    }

    // Ends the sending side, then reads and drops what the client still sends for a moment,
    // so that it can read the answer before the connection goes.
    void closeGracefully()
    {
        beast::error_code ignored;
        // Ending the sending side signals the end of the answer to the client, while this side
        // keeps reading.
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_stream.expires_after(m_drainTime);
        drain();
    }

    void drain()
    {
        m_stream.async_read_some(asio::buffer(m_drainBuffer), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
            self->m_drained += n;
            // The socket closes on an error, on the time-out, on the client's own close, or once
            // the bytes drained reach m_drainLimit.
            if (ec || self->m_drained >= self->m_drainLimit) {
                beast::error_code ignored;
                self->m_stream.socket().close(ignored);
                return;
            }
            self->drain();
        });
    }

    HttpServer::Impl& m_server;
    beast::tcp_stream m_stream;
    beast::flat_buffer m_buffer;
    std::string m_address;
    bool m_counted;
    std::optional<http::request_parser<http::empty_body>> m_head;
    std::optional<http::request_parser<http::string_body>> m_body;
    HttpRequest m_request;
    HttpResponse m_sent; // the answer being written, without its body
    unsigned m_version = 11;
    bool m_keepAlive = false;
    int m_served = 0;
    Clock::time_point m_bodyStart;
    std::uint64_t m_bodyReceived = 0;
    std::array<char, 16384> m_drainBuffer {};
    std::uint64_t m_drained = 0;
    std::uint64_t m_drainLimit = kDrainBytes;
    std::chrono::milliseconds m_drainTime = kDrainTime;
};

} // namespace

// Runs on the I/O thread at each accept. A refused connection takes no slot, so it must never be
// released.
bool HttpServer::Impl::admitAddress(const std::string& address)
{
    std::lock_guard guard(countLock);
    int& count = connectionsPerAddress[address];
    if (count >= limits.maxConnectionsPerAddress)
        return false;
    ++count;
    return true;
}

void HttpServer::Impl::releaseAddress(const std::string& address)
{
    std::lock_guard guard(countLock);
    const auto found = connectionsPerAddress.find(address);
    if (found != connectionsPerAddress.end() && --found->second <= 0)
        connectionsPerAddress.erase(found);
}

void HttpServer::Impl::accept()
{
    // Each completed accept re-arms the next one, except after cancellation or once stopping is
    // set.
    acceptor.async_accept(io, [this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || stopping)
            return;
        if (ec) {
            // Out of descriptors or a connection aborted while queued: try again shortly.
            acceptRetry.expires_after(std::chrono::milliseconds(50));
            acceptRetry.async_wait([this](beast::error_code waitError) {
                if (!waitError)
                    accept();
            });
            return;
        }
        beast::error_code peerError;
        const std::string address = socket.remote_endpoint(peerError).address().to_string();
        // A peer that is already gone by now has no address; its socket is simply dropped.
        if (!peerError) {
            const bool counted = admitAddress(address);
            std::make_shared<Connection>(*this, std::move(socket), address, counted)->start();
        }
        accept();
    });
}

HttpServer::HttpServer(const HttpLimits& limits, HttpHandlers handlers)
    : d(std::make_unique<Impl>(limits, std::move(handlers)))
{
}

HttpServer::~HttpServer()
{
    // The workers stop and are joined before Impl is destroyed, so no running handler outlives the
    // state it uses.
    d->pool.stop();
    d->pool.join();
}

int HttpServer::listen(const std::string& host, int port, std::string* error)
{
    beast::error_code ec;
    tcp::resolver resolver(d->io);
    const auto endpoints
        = resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec || endpoints.empty()) {
        *error = ec ? ec.message() : std::string("adresse introuvable");
        return -1;
    }
    const tcp::endpoint endpoint = endpoints.begin()->endpoint();
    d->acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        d->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec)
        d->acceptor.bind(endpoint, ec);
    if (!ec)
        d->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        *error = ec.message();
        return -1;
    }
    // Reading the bound port back gives the real port when 0 was asked for.
    return d->acceptor.local_endpoint().port();
}

bool HttpServer::run()
{
    bool signalled = false;
    d->stopSignals.async_wait([this, &signalled](beast::error_code ec, int) {
        if (ec)
            return;
        signalled = true;
        d->stopping = true;
        beast::error_code ignored;
        d->acceptor.close(ignored);
        // Stopping io abandons every pending read and write, so open connections end without a
        // final answer.
        d->io.stop();
    });
    d->accept();
    d->io.run();
    // Requests already in a handler finish; those still waiting for a worker are dropped.
    d->pool.stop();
    d->pool.join();
    // signalled stays false if io.run returned for any other reason.
    return signalled;
}

} // namespace velmora::server
