// The update manifests and the installers of each platform, for any client, without a session.
#include "api_server.h"
#include "routes.h"
#include "server_log.h"
#include "update_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace velmora::server {

namespace {

// The address the client used, from its Host header; the socket's own when that header is
// missing or not a host name with an optional port. Behind an HTTPS proxy that says so
// (X-Forwarded-Proto), the address is an https one.
QString clientBase(const HttpRequest& req)
{
    static const QRegularExpression hostPattern(
        QStringLiteral("\\A[A-Za-z0-9.\\-]{1,253}(:\\d{1,5})?\\z|\\A\\[[0-9A-Fa-f:.]{2,45}\\](:\\d{1,5})?\\z"));
    QString host = QString::fromStdString(req.header("Host"));
    if (!hostPattern.match(host).hasMatch()) {
        const QString local = QString::fromStdString(req.localAddress);
        host = (local.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(local) : local)
            + QStringLiteral(":%1").arg(req.localPort);
    }
    const bool https = QString::fromStdString(req.header("X-Forwarded-Proto")).trimmed().toLower() == QLatin1String("https");
    return QStringLiteral("%1://%2%3")
        .arg(https ? QStringLiteral("https") : QStringLiteral("http"), host, QLatin1String(ApiServer::kPrefix));
}

} // namespace

void addUpdateRoutes(ApiServer& server)
{
    for (const QString& platform : updatePlatforms()) {
        const auto folder = std::make_shared<UpdateFolder>(server.options().dataDir, platform);
        const std::string base = "/updates/" + platform.toStdString();

        // Before the installers' route, which would take the manifest's name too.
        server.addRoute("GET", base + "/velmora-manifest.json", false, [folder](ApiRequest& request, HttpResponse& res) {
            try {
                const std::optional<QJsonObject> manifest = folder->servedManifest(clientBase(request.http));
                if (!manifest) {
                    ApiServer::sendError(res, 404, QStringLiteral("Aucune mise à jour publiée"));
                    return;
                }
                ApiServer::sendJson(res, 200, QJsonDocument(*manifest));
            } catch (const std::exception& e) {
                logLine(QStringLiteral("mise à jour: %1").arg(QString::fromUtf8(e.what())));
                ApiServer::sendError(res, 500, QStringLiteral("Manifeste de mise à jour illisible"));
            }
        });

        server.addRoute("GET", base + "/{}", false, [folder](ApiRequest& request, HttpResponse& res) {
            const std::optional<QString> path = folder->installer(QString::fromStdString(request.params.front()));
            if (!path || !QFileInfo(*path).isFile()) {
                ApiServer::sendError(res, 404, QStringLiteral("Installateur introuvable"));
                return;
            }
            // Streamed in slices with its Content-Length, never held whole in memory.
            res.status = 200;
            res.filePath = QFile::encodeName(*path).toStdString();
            res.setHeader("Content-Type", "application/octet-stream");
        });
    }
}

} // namespace velmora::server
