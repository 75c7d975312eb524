// Login, logout and the health probe.
#include "api_server.h"
#include "credentials.h"
#include "routes.h"

#include <QDateTime>
#include <QJsonObject>

namespace velmora::server {

namespace {

std::string sessionToken(const httplib::Request& req)
{
    const std::string header = req.get_header_value("Authorization");
    return header.size() > 6 ? header.substr(6) : std::string(); // after "Token "
}

} // namespace

void addHealthRoutes(ApiServer& server)
{
    server.addRoute("GET", "/health/", false, [](ApiRequest&, httplib::Response& res) {
        ApiServer::sendJson(res, 200,
            QJsonDocument(QJsonObject { { QStringLiteral("service"), QStringLiteral("velmora-server") },
                { QStringLiteral("status"), QStringLiteral("ok") } }));
    });
}

void addAuthRoutes(ApiServer& server)
{
    server.addRoute("POST", "/auth/login/", false, [&server](ApiRequest& request, httplib::Response& res) {
        const std::optional<QJsonDocument> doc = ApiServer::parseBody(request.http, res);
        if (!doc)
            return;
        const QJsonObject body = doc->object();
        const QJsonValue username = body.value(QLatin1String("username"));
        const QJsonValue password = body.value(QLatin1String("password"));
        if (!doc->isObject() || !username.isString() || !password.isString() || username.toString().size() > 150
            || password.toString().size() > 1024) {
            ApiServer::sendError(res, 400, QStringLiteral("« username » et « password » sont requis"));
            return;
        }
        ApiServer::traceAccount(username.toString());
        const auto found = server.store().findAccount(username.toString());
        bool valid = false;
        if (found)
            valid = Credentials::verifyPassword(found->second, password.toString());
        else
            Credentials::verifyAgainstNothing(password.toString());
        if (!valid) {
            ApiServer::sendError(res, 401, QStringLiteral("Nom d'utilisateur ou mot de passe incorrect"));
            return;
        }
        const std::string token = Credentials::newToken();
        const qint64 expires = QDateTime::currentMSecsSinceEpoch() + server.options().tokenTtlSeconds * 1000;
        server.store().addSession(Credentials::tokenDigest(token), found->first.id, expires);
        ApiServer::sendJson(res, 200,
            QJsonDocument(QJsonObject {
                { QStringLiteral("success"), true },
                { QStringLiteral("token"), QString::fromStdString(token) },
                { QStringLiteral("expires_at"), QDateTime::fromMSecsSinceEpoch(expires, Qt::UTC).toString(Qt::ISODateWithMs) },
                { QStringLiteral("user"), QJsonObject { { QStringLiteral("username"), found->first.username } } },
            }));
    });

    server.addRoute("POST", "/auth/logout/", true, [&server](ApiRequest& request, httplib::Response& res) {
        server.store().removeSession(Credentials::tokenDigest(sessionToken(request.http)));
        ApiServer::sendJson(res, 200,
            QJsonDocument(QJsonObject {
                { QStringLiteral("success"), true }, { QStringLiteral("message"), QStringLiteral("Déconnexion réussie") } }));
    });
}

} // namespace velmora::server
