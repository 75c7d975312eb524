// The update manifest and the installers, for any client, without a session.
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
QString clientBase(const httplib::Request& req)
{
    static const QRegularExpression hostPattern(
        QStringLiteral("\\A[A-Za-z0-9.\\-]{1,253}(:\\d{1,5})?\\z|\\A\\[[0-9A-Fa-f:.]{2,45}\\](:\\d{1,5})?\\z"));
    QString host = QString::fromStdString(req.get_header_value("Host"));
    if (!hostPattern.match(host).hasMatch()) {
        const QString local = QString::fromStdString(req.local_addr);
        host = (local.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(local) : local)
            + QStringLiteral(":%1").arg(req.local_port);
    }
    const bool https
        = QString::fromStdString(req.get_header_value("X-Forwarded-Proto")).trimmed().toLower() == QLatin1String("https");
    return QStringLiteral("%1://%2%3")
        .arg(https ? QStringLiteral("https") : QStringLiteral("http"), host, QLatin1String(ApiServer::kPrefix));
}

} // namespace

void addUpdateRoutes(ApiServer& server)
{
    const auto folder = std::make_shared<UpdateFolder>(server.options().dataDir);

    // Before the installers' route, which would take the manifest's name too.
    server.addRoute(
        "GET", "/updates/windows/velmora-manifest.json", false, [folder](ApiRequest& request, httplib::Response& res) {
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

    server.addRoute("GET", "/updates/windows/{}", false, [folder](ApiRequest& request, httplib::Response& res) {
        const std::optional<QString> path = folder->installer(QString::fromStdString(request.params.front()));
        auto file = path ? std::make_shared<QFile>(*path) : nullptr;
        if (!file || !file->open(QIODevice::ReadOnly)) {
            ApiServer::sendError(res, 404, QStringLiteral("Installateur introuvable"));
            return;
        }
        res.status = 200;
        // Sent in slices with its Content-Length, never held whole in memory.
        res.set_content_provider(
            size_t(file->size()), "application/octet-stream", [file](size_t offset, size_t length, httplib::DataSink& sink) {
                if (!file->seek(qint64(offset)))
                    return false;
                const QByteArray slice = file->read(qint64(std::min<size_t>(length, 1 << 20)));
                return !slice.isEmpty() && sink.write(slice.constData(), size_t(slice.size()));
            });
    });
}

} // namespace velmora::server
