#pragma once

#include "http_server.h"
#include "server_options.h"
#include "server_store.h"

#include <QJsonDocument>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::server {

// What a route handler receives: the request, the captures of its path pattern and, for routes
// that need one, the account of the request's session token.
struct ApiRequest {
    const HttpRequest& http;
    std::vector<std::string> params;
    std::optional<Account> account;
};

// The HTTP side of the server: a table of routes under "/api", answers in JSON, 404 for an
// unknown path, 405 for a known path with another method, 401 for a route that needs a session
// without a valid token, a body cap per route (413), one log line per request. Everything that
// refuses a request is decided from its head, before any of its body is read.
class ApiServer {
public:
    using Handler = std::function<void(ApiRequest&, HttpResponse&)>;
    // Looks at a request before its body is read; a refusal ends it there.
    using Gate = std::function<std::optional<HttpResponse>(const ApiRequest&)>;
    static constexpr const char* kPrefix = "/api";

    ApiServer(const ServerOptions& options, ServerStore& store);

    // pathPattern is the path below the prefix; each "{}" stands for one non-empty path segment,
    // handed to the handler in ApiRequest::params ("/backups/{}/delete/"). maxBody: the largest
    // body the route reads (0: none).
    void addRoute(const std::string& method, const std::string& pathPattern, bool needsAccount, Handler handler,
        std::uint64_t maxBody = 0, Gate gate = {});

    // Binds, prints the address and serves until SIGTERM or SIGINT. Returns the exit code.
    int run();

    const ServerOptions& options() const { return m_options; }
    ServerStore& store() { return m_store; }

    static void sendJson(HttpResponse& res, int status, const QJsonDocument& body);
    // The request body as JSON; otherwise answers 400 and returns nothing.
    static std::optional<QJsonDocument> parseBody(const HttpRequest& req, HttpResponse& res);
    // Names the account in the request's log line (a login has no session yet).
    static void traceAccount(const QString& username);
    static void sendError(HttpResponse& res, int status, const QString& message);
    static HttpResponse error(int status, const QString& message);

private:
    struct Route {
        std::string method;
        std::vector<std::string> segments; // "{}" matches any one segment
        bool needsAccount;
        Handler handler;
        std::uint64_t maxBody;
        Gate gate;
    };

    // The route of a request with its captures; otherwise the refusal (404, 405).
    const Route* match(const HttpRequest& req, ApiRequest* request, HttpResponse* refusal) const;
    // The account of the request's session for a route that needs one; otherwise the 401.
    bool authorize(const Route& route, ApiRequest* request, HttpResponse* refusal);
    Admission admit(const HttpRequest& req);
    HttpResponse handle(HttpRequest& req);
    std::optional<Account> accountOf(const HttpRequest& req);

    ServerOptions m_options;
    ServerStore& m_store;
    std::vector<Route> m_routes;
};

} // namespace velmora::server
