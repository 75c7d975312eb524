/*
 * Routes HTTP requests under kPrefix to handlers registered with addRoute. Each route holds a
 * method, path segments, whether it needs a session account, a body limit and an optional gate.
 * HttpServer calls admit first: it matches the route and checks the declared Content-Length, the
 * session token and the gate. It returns a refusal or nothing, plus the body size the route
 * allows. handle then matches and authorizes again and runs the handler. The account named in the
 * log travels through a thread-local that authorize seeds and traceAccount can replace, and is
 * copied into the response for logRequest. run wires these into an HttpServer and blocks until it
 * stops.
 */
#include "api_server.h"

#include "credentials.h"
#include "server_log.h"

#include <QDateTime>
#include <QJsonObject>

#include <chrono>

namespace velmora::server {

namespace {

// Splits on every '/' and keeps empty segments. For example, "/a/b" gives "", "a", "b", and "/a/"
// gives "", "a", "". An empty path gives one empty segment.
std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

// Matches path against the segments of a route; the "{}" segments go to params.
bool matches(const std::vector<std::string>& pattern, const std::string& path, std::vector<std::string>* params)
{
    const std::vector<std::string> parts = splitPath(path);
    // Segment counts must be equal, so a trailing slash adds an empty segment and the route no
    // longer matches.
    if (parts.size() != pattern.size())
        return false;
    std::vector<std::string> found;
    for (size_t i = 0; i < parts.size(); ++i) {
        // "{}" takes any non-empty segment. params is written only when the whole path matches.
        if (pattern[i] == "{}") {
            if (parts[i].empty())
                return false;
            found.push_back(parts[i]);
        } else if (pattern[i] != parts[i]) {
            return false;
        }
    }
    *params = std::move(found);
    return true;
}

// The account named by the handler running on this thread, for its log line.
thread_local QString t_account;

QString reasonText(int status)
{
    switch (status) {
    case 400:
        return QStringLiteral("Requête invalide");
    case 401:
        return QStringLiteral("Authentification requise");
    case 404:
        return QStringLiteral("Ressource introuvable");
    case 405:
        return QStringLiteral("Méthode non autorisée");
    case 411:
        return QStringLiteral("Longueur du corps requise");
    case 413:
        return QStringLiteral("Corps de requête trop volumineux");
    case 414:
        return QStringLiteral("Adresse trop longue");
    case 415:
        return QStringLiteral("Encodage du corps non pris en charge");
    case 431:
        return QStringLiteral("En-têtes de requête trop volumineux");
    case 503:
        return QStringLiteral("Trop de connexions depuis cette adresse, réessayez plus tard");
    default:
        // Any other status of 500 or more gets the internal-error text; any other status below 500
        // gets the generic text.
        return status >= 500 ? QStringLiteral("Erreur interne du serveur") : QStringLiteral("Erreur");
    }
}

HttpLimits limitsOf(const ServerOptions& options)
{
    HttpLimits limits;
    limits.headerTimeout = std::chrono::seconds(options.headerTimeoutSeconds);
    limits.keepAliveTimeout = std::chrono::seconds(options.keepAliveSeconds);
    // Converts KiB to bytes; for example, a minRateKb of 4 gives 4096 bytes per second.
    limits.minBytesPerSecond = std::uint64_t(options.minRateKb) * 1024;
    limits.maxConnectionsPerAddress = int(options.maxConnectionsPerIp);
    return limits;
}

void logRequest(const HttpRequest& req, const HttpResponse& res)
{
    const auto elapsed
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - req.start).count();
    // An empty method or path is logged as "-".
    const QString method = req.method.empty() ? QStringLiteral("-") : printable(QString::fromStdString(req.method), 16);
    const QString path = req.path.empty() ? QStringLiteral("-") : printable(QString::fromStdString(req.path));
    // The line holds the UTC time, address, method, path, status, body size with an "o" suffix and
    // elapsed milliseconds, with the account appended when one is known.
    QString line
        = QStringLiteral("%1 %2 %3 %4 %5 %6o %7ms")
              .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate), QString::fromStdString(req.remoteAddress), method, path)
              .arg(res.status)
              .arg(qulonglong(req.body.size()))
              .arg(elapsed);
    if (!res.account.isEmpty())
        line += QStringLiteral(" compte=%1").arg(printable(res.account, 64));
    logLine(line);
}

} // namespace

ApiServer::ApiServer(const ServerOptions& options, ServerStore& store)
    : m_options(options)
    , m_store(store)
{
}

void ApiServer::addRoute(const std::string& method, const std::string& pathPattern, bool needsAccount, Handler handler,
    std::uint64_t maxBody, Gate gate)
{
    // The prefix is prepended before splitting, so route patterns are written without it.
    m_routes.push_back(Route {
        method, splitPath(std::string(kPrefix) + pathPattern), needsAccount, std::move(handler), maxBody, std::move(gate) });
}

std::optional<Account> ApiServer::accountOf(const HttpRequest& req)
{
    const std::string header = req.header("Authorization");
    const std::string scheme = "Token ";
    // The header must start with "Token " (case-sensitive), have something after it and be at most
    // 1024 bytes long; otherwise there is no account.
    if (header.size() <= scheme.size() || header.size() > 1024 || header.compare(0, scheme.size(), scheme) != 0)
        return std::nullopt;
    const std::string token = header.substr(scheme.size());
    // The session is looked up by the token's digest, not the token, together with the current
    // time in milliseconds.
    return m_store.sessionAccount(Credentials::tokenDigest(token), QDateTime::currentMSecsSinceEpoch());
}

const ApiServer::Route* ApiServer::match(const HttpRequest& req, ApiRequest* request, HttpResponse* refusal) const
{
    // HEAD requests match GET routes.
    const std::string method = req.method == "HEAD" ? std::string("GET") : req.method;
    std::string allowed;
    // The first route in registration order that matches both path and method wins. Routes that
    // match only the path add their method to Allow; for example, GET and POST give "GET, POST". A
    // path that matches no route gets 404 instead.
    for (const Route& route : m_routes) {
        std::vector<std::string> params;
        if (!matches(route.segments, req.path, &params))
            continue;
        if (route.method != method) {
            allowed += (allowed.empty() ? "" : ", ") + route.method;
            continue;
        }
        request->params = std::move(params);
        return &route;
    }
    if (!allowed.empty()) {
        refusal->setHeader("Allow", allowed);
        sendError(*refusal, 405, reasonText(405));
        return nullptr;
    }
    sendError(*refusal, 404, reasonText(404));
    return nullptr;
}

bool ApiServer::authorize(const Route& route, ApiRequest* request, HttpResponse* refusal)
{
    if (!route.needsAccount)
        return true;
    request->account = accountOf(request->http);
    if (!request->account) {
        sendError(*refusal, 401, QStringLiteral("Jeton de session absent, invalide ou expiré"));
        return false;
    }
    refusal->account = request->account->username;
    return true;
}

Admission ApiServer::admit(const HttpRequest& req)
{
    ApiRequest request { req, {}, std::nullopt };
    HttpResponse refusal;
    const Route* found = match(req, &request, &refusal);
    if (!found)
        return Admission { std::move(refusal), 0 };
    // A missing Content-Length counts as 0. A declared length above the route's limit is refused
    // with 413 before the session is checked, and with 0 bytes allowed.
    if (req.contentLength.value_or(0) > found->maxBody)
        return Admission { error(413, reasonText(413)), 0 };
    // Past this point a refused body is one the route could take: it may be dropped as it comes.
    if (!authorize(*found, &request, &refusal))
        return Admission { std::move(refusal), found->maxBody };
    if (found->gate) {
        // A gate refuses by returning a response. If that response names no account, it gets the
        // one authorize found, so the log still names it.
        if (std::optional<HttpResponse> gated = found->gate(request)) {
            if (gated->account.isEmpty())
                gated->account = refusal.account;
            return Admission { std::move(gated), found->maxBody };
        }
    }
    return Admission { std::nullopt, found->maxBody };
}

HttpResponse ApiServer::handle(HttpRequest& req)
{
    // Matching and authorization are repeated here, so the session is looked up a second time for
    // the handler.
    ApiRequest request { req, {}, std::nullopt };
    HttpResponse res;
    const Route* found = match(req, &request, &res);
    if (!found || !authorize(*found, &request, &res))
        return res;
    // Seeds the thread-local with the authorized account. A handler may replace it through
    // traceAccount, and it is cleared afterwards so the next request on this thread starts empty.
    t_account = res.account;
    try {
        found->handler(request, res);
    } catch (const std::exception& e) {
        logLine(QStringLiteral("erreur interne: %1").arg(printable(QString::fromUtf8(e.what()))));
        // A thrown exception discards whatever the handler wrote and answers with a generic 500.
        // The account is still copied below, so the log line keeps it.
        res = error(500, reasonText(500));
    }
    res.account = t_account;
    t_account.clear();
    return res;
}

void ApiServer::sendJson(HttpResponse& res, int status, const QJsonDocument& body)
{
    res.status = status;
    // Writes compact JSON and sets the application/json content type.
    const QByteArray bytes = body.toJson(QJsonDocument::Compact);
    res.setContent(std::string(bytes.constData(), size_t(bytes.size())), "application/json");
}

std::optional<QJsonDocument> ApiServer::parseBody(const HttpRequest& req, HttpResponse& res)
{
    QJsonParseError error {};
    // fromRawData wraps the body without copying it for the parse.
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(req.body.data(), qsizetype(req.body.size())), &error);
    if (error.error != QJsonParseError::NoError) {
        // Answers 400 with Qt's parse message and byte offset. On nullopt the caller must send res
        // as it stands.
        sendError(res, 400, QStringLiteral("JSON invalide: %1 (position %2)").arg(error.errorString()).arg(error.offset));
        return std::nullopt;
    }
    return doc;
}

// Lets a handler name the account for the log line, replacing the one authorize set.
void ApiServer::traceAccount(const QString& username) { t_account = username; }

void ApiServer::sendError(HttpResponse& res, int status, const QString& message)
{
    sendJson(
        res, status, QJsonDocument(QJsonObject { { QStringLiteral("success"), false }, { QStringLiteral("message"), message } }));
}

HttpResponse ApiServer::error(int status, const QString& message)
{
    HttpResponse res;
    sendError(res, status, message);
    return res;
}

int ApiServer::run()
{
    HttpHandlers handlers;
    handlers.admit = [this](const HttpRequest& req) { return admit(req); };
    handlers.handle = [this](HttpRequest& req) { return handle(req); };
    // Refusals made by HttpServer itself get the same JSON error body as route errors.
    handlers.refuse = [](int status) { return error(status, reasonText(status)); };
    handlers.log = logRequest;
    HttpServer http(limitsOf(m_options), std::move(handlers));

    std::string failure;
    // listen returns the port it bound, or 0 or less with a reason in failure, in which case run
    // returns 1.
    const int port = http.listen(m_options.host.toStdString(), m_options.port, &failure);
    if (port <= 0) {
        logLine(QStringLiteral("velmora-server: impossible d'écouter sur %1:%2 (%3)")
                    .arg(m_options.host)
                    .arg(m_options.port)
                    .arg(QString::fromStdString(failure)));
        return 1;
    }
    // An IPv6 host is shown in brackets, for example "::1" as "[::1]", so the logged address stays
    // readable.
    const QString shownHost
        = m_options.host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(m_options.host) : m_options.host;
    logLine(QStringLiteral("velmora-server: écoute sur http://%1:%2%3 (données: %4)")
                .arg(shownHost)
                .arg(port)
                .arg(QLatin1String(kPrefix), m_options.dataDir));
    // Blocks until the server stops. Both stop reasons exit with 0 and differ only in the log
    // line.
    const bool signalled = http.run();
    logLine(
        signalled ? QStringLiteral("velmora-server: arrêt demandé, serveur arrêté") : QStringLiteral("velmora-server: arrêt"));
    return 0;
}

} // namespace velmora::server
