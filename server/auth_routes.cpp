// Login, logout and the health probe.
#include "api_server.h"
#include "credentials.h"
#include "login_throttle.h"
#include "routes.h"
#include "server_log.h"

#include <QDateTime>
#include <QJsonObject>

#include <chrono>
#include <memory>
#include <semaphore>

namespace velmora::server {

namespace {

// A login body holds a name and a password: nothing larger is read.
constexpr std::uint64_t kMaxLoginBody = 4 * 1024;

// The token is whatever follows the first six characters of the Authorization header, which are
// not compared with anything; a header of six characters or fewer gives an empty string.
std::string sessionToken(const HttpRequest& req)
{
    const std::string header = req.header("Authorization");
    return header.size() > 6 ? header.substr(6) : std::string(); // after "Token "
}

// A monotonic clock in milliseconds, so the throttle's waiting times do not move when the wall
// clock is set.
std::int64_t steadyNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Address and account keys share one throttle, and the distinct prefixes keep an address from ever
// matching an account name.
std::string addressKey(const HttpRequest& req) { return "adresse:" + req.remoteAddress; }

std::string accountKey(const QString& username) { return "compte:" + username.toStdString(); }

// A password check takes 64 MB for a moment: two at once at most, whatever comes in.
std::counting_semaphore<2> g_passwordChecks { 2 };

// acquire blocks while two checks are running. The unique_ptr with its custom deleter releases the
// slot on every way out, including an exception from the check. An unknown name still calls
// verifyAgainstNothing with the password, and the answer is false either way.
bool checkPassword(const std::optional<std::pair<Account, std::string>>& found, const QString& password)
{
    g_passwordChecks.acquire();
    const std::unique_ptr<std::counting_semaphore<2>, void (*)(std::counting_semaphore<2>*)> release(
        &g_passwordChecks, [](std::counting_semaphore<2>* s) { s->release(); });
    if (found)
        return Credentials::verifyPassword(found->second, password);
    Credentials::verifyAgainstNothing(password);
    return false;
}

// Answers 429 and sets Retry-After to the same number of seconds given in the message, for example
// a wait of 30 gives "Retry-After: 30".
void tooManyAttempts(HttpResponse& res, std::int64_t seconds)
{
    ApiServer::sendError(res, 429, QStringLiteral("Trop de tentatives de connexion. Réessayez dans %1 s.").arg(seconds));
    res.setHeader("Retry-After", std::to_string(seconds));
}

} // namespace

// Needs no session and reads no body; the status command counts the server as up only when this
// answer contains "velmora-server".
void addHealthRoutes(ApiServer& server)
{
    server.addRoute("GET", "/health/", false, [](ApiRequest&, HttpResponse& res) {
        ApiServer::sendJson(res, 200,
            QJsonDocument(QJsonObject { { QStringLiteral("service"), QStringLiteral("velmora-server") },
                { QStringLiteral("status"), QStringLiteral("ok") } }));
    });
}

void addAuthRoutes(ApiServer& server)
{
    // One throttle shared by the gate and the login handler: both lambdas hold a copy of the
    // pointer, so it lives as long as the routes do.
    const auto throttle = std::make_shared<LoginThrottle>();

    // An address already held back is answered before its body is read.
    const ApiServer::Gate heldAddress = [throttle](const ApiRequest& request) -> std::optional<HttpResponse> {
        // Only the address is checked here, because the username is in the body, which has not
        // been read yet.
        const std::int64_t wait = throttle->retryAfterSeconds({ addressKey(request.http) }, steadyNowMs());
        if (wait <= 0)
            return std::nullopt;
        HttpResponse res;
        tooManyAttempts(res, wait);
        return res;
    };

    server.addRoute(
        "POST", "/auth/login/", false,
        [&server, throttle](ApiRequest& request, HttpResponse& res) {
            const std::optional<QJsonDocument> doc = ApiServer::parseBody(request.http, res);
            if (!doc)
                return;
            const QJsonObject body = doc->object();
            const QJsonValue username = body.value(QLatin1String("username"));
            const QJsonValue password = body.value(QLatin1String("password"));
            // doc->object() already gives an empty object for a non-object body, so the values are
            // undefined then too. The 150-character cap matches what validUsername allows for
            // account names, and 1024 matches the password cap of user add.
            if (!doc->isObject() || !username.isString() || !password.isString() || username.toString().size() > 150
                || password.toString().size() > 1024) {
                ApiServer::sendError(res, 400, QStringLiteral("« username » et « password » sont requis"));
                return;
            }
            // Named before the throttle check, so refused attempts also carry the account in the
            // log line.
            ApiServer::traceAccount(username.toString());
            const std::vector<std::string> keys { accountKey(username.toString()), addressKey(request.http) };
            if (const std::int64_t wait = throttle->retryAfterSeconds(keys, steadyNowMs()); wait > 0) {
                tooManyAttempts(res, wait);
                return;
            }
            const auto found = server.store().findAccount(username.toString());
            if (!checkPassword(found, password.toString())) {
                // A failure is recorded on both the account key and the address key. The 401 text
                // is the same whether the name is unknown or the password is wrong.
                throttle->failed(keys, steadyNowMs());
                ApiServer::sendError(res, 401, QStringLiteral("Nom d'utilisateur ou mot de passe incorrect"));
                return;
            }
            throttle->succeeded(keys);
            const std::string token = Credentials::newToken();
            // Wall-clock milliseconds plus the lifetime in seconds times 1000; with the default
            // 43200 s, that is 43,200,000 ms, or twelve hours.
            const qint64 expires = QDateTime::currentMSecsSinceEpoch() + server.options().tokenTtlSeconds * 1000;
            // Only the token's digest is stored; the raw token goes to the client alone. If
            // writing fails, the login still answers 200 and the failure is only logged.
            if (const std::optional<StoreError> failure
                = server.store().addSession(Credentials::tokenDigest(token), found->first, expires))
                logLine(QStringLiteral("session gardée en mémoire seulement (écriture impossible: %1)")
                            .arg(QString::fromUtf8(failure->what())));
            ApiServer::sendJson(res, 200,
                QJsonDocument(QJsonObject {
                    { QStringLiteral("success"), true },
                    { QStringLiteral("token"), QString::fromStdString(token) },
                    { QStringLiteral("expires_at"),
                        QDateTime::fromMSecsSinceEpoch(expires, Qt::UTC).toString(Qt::ISODateWithMs) },
                    { QStringLiteral("user"), QJsonObject { { QStringLiteral("username"), found->first.username } } },
                }));
        },
        kMaxLoginBody, heldAddress);

    // The route needs a session, so the token was already accepted before this handler runs; it is
    // removed by the same digest used at login.
    server.addRoute("POST", "/auth/logout/", true, [&server](ApiRequest& request, HttpResponse& res) {
        server.store().removeSession(Credentials::tokenDigest(sessionToken(request.http)));
        ApiServer::sendJson(res, 200,
            QJsonDocument(QJsonObject {
                { QStringLiteral("success"), true }, { QStringLiteral("message"), QStringLiteral("Déconnexion réussie") } }));
    });
}

} // namespace velmora::server
