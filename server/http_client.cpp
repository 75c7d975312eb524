/*
 * Makes one blocking GET by driving a private io_context through a chain of callbacks: resolve,
 * connect, write, then read. Each step ends the chain quietly on error, so result is set only when
 * a whole response arrived and parsed. The reference captures are sound because every handler runs
 * inside run_for, before the function returns.
 */
#include "http_client.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace velmora::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

std::optional<std::pair<int, std::string>> httpGet(
    const std::string& host, int port, const std::string& target, std::chrono::milliseconds timeout)
{
    asio::io_context io;
    tcp::resolver resolver(io);
    beast::tcp_stream stream(io);
    beast::flat_buffer buffer;
    http::request<http::empty_body> request { http::verb::get, target, 11 };
    request.set(http::field::host, host);
    request.keep_alive(false);
    http::response_parser<http::string_body> response;
    // A body over 1 MiB makes the read fail, which yields no result rather than a cut-off body.
    response.body_limit(1024 * 1024);
    std::optional<std::pair<int, std::string>> result;

    stream.expires_after(timeout);
    resolver.async_resolve(host, std::to_string(port), [&](beast::error_code ec, const tcp::resolver::results_type& found) {
        if (ec)
            return;
        stream.async_connect(found, [&](beast::error_code connectError, const tcp::endpoint&) {
            if (connectError)
                return;
            http::async_write(stream, request, [&](beast::error_code writeError, std::size_t) {
                if (writeError)
                    return;
                http::async_read(stream, buffer, response, [&](beast::error_code readError, std::size_t) {
                    if (!readError)
                        result = std::make_pair(int(response.get().result_int()), response.get().body());
                });
            });
        });
    });
    // The stream's deadline covers connect, write and read; run_for also bounds the resolver,
    // which that deadline does not cover, and the extra 500 ms lets the stream's own time-out end
    // the exchange first.
    io.run_for(timeout + std::chrono::milliseconds(500));
    return result;
}

} // namespace velmora::server
