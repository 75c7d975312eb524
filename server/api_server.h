#pragma once

#include "server_options.h"
#include "server_store.h"

#include <QJsonDocument>
#include <QString>

#include <httplib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::server {

// What a route handler receives: the request, the captures of its path pattern and, for routes
// that need one, the account of the request's session token.
struct ApiRequest {
    const httplib::Request& http;
    std::vector<std::string> params;
    std::optional<Account> account;
};

// The HTTP side of the server: a table of routes under "/api", answers in JSON, 404 for an
// unknown path, 405 for a known path with another method, 401 for a route that needs a session
// without a valid token, a cap on request bodies (413), one log line per request.
class ApiServer {
public:
    using Handler = std::function<void(ApiRequest&, httplib::Response&)>;
    static constexpr const char* kPrefix = "/api";

    ApiServer(const ServerOptions& options, ServerStore& store);

    // pathPattern is the path below the prefix; each "{}" stands for one non-empty path segment,
    // handed to the handler in ApiRequest::params ("/backups/{}/delete/").
    void addRoute(const std::string& method, const std::string& pathPattern, bool needsAccount, Handler handler);

    // Binds, prints the address and serves until SIGTERM or SIGINT. Returns the exit code.
    int run();

    const ServerOptions& options() const { return m_options; }
    ServerStore& store() { return m_store; }

    static void sendJson(httplib::Response& res, int status, const QJsonDocument& body);
    // The request body as JSON; otherwise answers 400 and returns nothing.
    static std::optional<QJsonDocument> parseBody(const httplib::Request& req, httplib::Response& res);
    // Names the account in the request's log line (a login has no session yet).
    static void traceAccount(const QString& username);
    static void sendError(httplib::Response& res, int status, const QString& message);

private:
    struct Route {
        std::string method;
        std::vector<std::string> segments; // "{}" matches any one segment
        bool needsAccount;
        Handler handler;
    };

    void dispatch(const httplib::Request& req, httplib::Response& res);
    std::optional<Account> accountOf(const httplib::Request& req);

    ServerOptions m_options;
    ServerStore& m_store;
    std::vector<Route> m_routes;
    httplib::Server m_http;
};

} // namespace velmora::server
