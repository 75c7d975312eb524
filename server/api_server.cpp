#include "api_server.h"

#include "credentials.h"
#include "server_log.h"

#include <QDateTime>
#include <QJsonObject>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace velmora::server {

namespace {

std::atomic<bool> g_stopRequested { false };

void onStopSignal(int) { g_stopRequested = true; }

// A Content-Length of at most 18 decimal digits (the library reads anything else as a huge size).
bool validLength(const std::string& text)
{
    if (text.empty() || text.size() > 18)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Longer paths are refused before routing.
constexpr size_t kMaxPathLength = 2048;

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
    if (parts.size() != pattern.size())
        return false;
    std::vector<std::string> found;
    for (size_t i = 0; i < parts.size(); ++i) {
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

// What the log line of the request being served on this thread needs.
struct Trace {
    std::chrono::steady_clock::time_point start;
    QString account;
};
thread_local Trace t_trace;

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
    default:
        return status >= 500 ? QStringLiteral("Erreur interne du serveur") : QStringLiteral("Erreur");
    }
}

} // namespace

ApiServer::ApiServer(const ServerOptions& options, ServerStore& store)
    : m_options(options)
    , m_store(store)
{
    m_http.set_payload_max_length(size_t(options.maxBodyMb) * 1024 * 1024);

    // Runs before any body is read. The body cap only holds for bodies of a declared length that
    // are not compressed: chunked or compressed bodies are refused. A request without
    // Content-Length has no body (the library would read until the connection closes): it is
    // answered from here.
    m_http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        t_trace = Trace { std::chrono::steady_clock::now(), {} };
        const std::string encoding = req.get_header_value("Content-Encoding");
        int refusal = 0;
        if (req.path.size() > kMaxPathLength)
            refusal = 414;
        else if (req.has_header("Transfer-Encoding"))
            refusal = 411;
        else if (!encoding.empty() && encoding != "identity")
            refusal = 415;
        else if (req.has_header("Content-Length") && !validLength(req.get_header_value("Content-Length")))
            refusal = 400;
        if (refusal != 0) {
            sendError(res, refusal, reasonText(refusal));
            res.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.has_header("Content-Length"))
            return httplib::Server::HandlerResponse::Unhandled;
        dispatch(req, res);
        return httplib::Server::HandlerResponse::Handled;
    });

    auto dispatcher = [this](const httplib::Request& req, httplib::Response& res) { dispatch(req, res); };
    m_http.Get(".*", dispatcher);
    m_http.Post(".*", dispatcher);
    m_http.Put(".*", dispatcher);
    m_http.Patch(".*", dispatcher);
    m_http.Delete(".*", dispatcher);
    m_http.Options(".*", dispatcher);

    m_http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        sendError(res, res.status, reasonText(res.status));
        return httplib::Server::HandlerResponse::Handled;
    }));
    m_http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
        QString what = QStringLiteral("exception inconnue");
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = QString::fromUtf8(e.what());
        } catch (...) {
        }
        logLine(QStringLiteral("erreur interne: %1").arg(printable(what)));
        sendError(res, 500, reasonText(500));
    });
    m_http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        const auto elapsed
            = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t_trace.start).count();
        QString line = QStringLiteral("%1 %2 %3 %4 %5 %6o %7ms")
                           .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate), QString::fromStdString(req.remote_addr),
                               printable(QString::fromStdString(req.method), 16), printable(QString::fromStdString(req.path)))
                           .arg(res.status)
                           .arg(qulonglong(req.body.size()))
                           .arg(elapsed);
        if (!t_trace.account.isEmpty())
            line += QStringLiteral(" compte=%1").arg(printable(t_trace.account, 64));
        logLine(line);
        t_trace = Trace { std::chrono::steady_clock::now(), {} };
    });
}

void ApiServer::addRoute(const std::string& method, const std::string& pathPattern, bool needsAccount, Handler handler)
{
    m_routes.push_back(Route { method, splitPath(std::string(kPrefix) + pathPattern), needsAccount, std::move(handler) });
}

std::optional<Account> ApiServer::accountOf(const httplib::Request& req)
{
    const std::string header = req.get_header_value("Authorization");
    const std::string scheme = "Token ";
    if (header.size() <= scheme.size() || header.size() > 1024 || header.compare(0, scheme.size(), scheme) != 0)
        return std::nullopt;
    const std::string token = header.substr(scheme.size());
    return m_store.sessionAccount(Credentials::tokenDigest(token), QDateTime::currentMSecsSinceEpoch());
}

void ApiServer::dispatch(const httplib::Request& req, httplib::Response& res)
{
    const std::string method = req.method == "HEAD" ? std::string("GET") : req.method;
    std::string allowed;
    for (const Route& route : m_routes) {
        std::vector<std::string> params;
        if (!matches(route.segments, req.path, &params))
            continue;
        if (route.method != method) {
            allowed += (allowed.empty() ? "" : ", ") + route.method;
            continue;
        }
        ApiRequest request { req, std::move(params), std::nullopt };
        if (route.needsAccount) {
            request.account = accountOf(req);
            if (!request.account) {
                sendError(res, 401, QStringLiteral("Jeton de session absent, invalide ou expiré"));
                return;
            }
            t_trace.account = request.account->username;
        }
        route.handler(request, res);
        return;
    }
    if (!allowed.empty()) {
        res.set_header("Allow", allowed);
        sendError(res, 405, reasonText(405));
        return;
    }
    sendError(res, 404, reasonText(404));
}

void ApiServer::sendJson(httplib::Response& res, int status, const QJsonDocument& body)
{
    res.status = status;
    const QByteArray bytes = body.toJson(QJsonDocument::Compact);
    res.set_content(bytes.constData(), size_t(bytes.size()), "application/json");
}

std::optional<QJsonDocument> ApiServer::parseBody(const httplib::Request& req, httplib::Response& res)
{
    QJsonParseError error {};
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(req.body.data(), qsizetype(req.body.size())), &error);
    if (error.error != QJsonParseError::NoError) {
        sendError(res, 400, QStringLiteral("JSON invalide: %1 (position %2)").arg(error.errorString()).arg(error.offset));
        return std::nullopt;
    }
    return doc;
}

void ApiServer::traceAccount(const QString& username) { t_trace.account = username; }

void ApiServer::sendError(httplib::Response& res, int status, const QString& message)
{
    sendJson(
        res, status, QJsonDocument(QJsonObject { { QStringLiteral("success"), false }, { QStringLiteral("message"), message } }));
}

int ApiServer::run()
{
    const std::string host = m_options.host.toStdString();
    int port = m_options.port;
    if (port == 0)
        port = m_http.bind_to_any_port(host);
    else if (!m_http.bind_to_port(host, port))
        port = -1;
    if (port <= 0) {
        logLine(QStringLiteral("velmora-server: impossible d'écouter sur %1:%2").arg(m_options.host).arg(m_options.port));
        return 1;
    }
    const QString shownHost
        = m_options.host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(m_options.host) : m_options.host;
    logLine(QStringLiteral("velmora-server: écoute sur http://%1:%2%3 (données: %4)")
                .arg(shownHost)
                .arg(port)
                .arg(QLatin1String(kPrefix), m_options.dataDir));

    g_stopRequested = false;
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGINT, onStopSignal);
    std::atomic<bool> finished { false };
    std::thread watcher([this, &finished] {
        while (!finished) {
            if (g_stopRequested) {
                m_http.stop();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    const bool ok = m_http.listen_after_bind();
    finished = true;
    watcher.join();
    logLine(g_stopRequested ? QStringLiteral("velmora-server: arrêt demandé, serveur arrêté")
                            : QStringLiteral("velmora-server: arrêt"));
    return ok || g_stopRequested ? 0 : 1;
}

} // namespace velmora::server
