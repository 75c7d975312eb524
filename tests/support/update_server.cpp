#include "support/update_server.h"

#include "support/update_fixtures.h"

#include <QJsonDocument>
#include <QUrl>

namespace velmora::test {

namespace {
const QByteArray kFolder = "/api/updates/windows/";
}

UpdateServer::UpdateServer() = default;

bool UpdateServer::start() { return true; }

void UpdateServer::publish(const QByteArray& data, const QString& fileName, const QString& version, qint64 build)
{
    const QByteArray encoded = QUrl::toPercentEncoding(fileName);
    m_peer.serve(kFolder + encoded, SlowHttpPeer::Answer { 200, data });
    m_manifest = QJsonObject { { QStringLiteral("version"), version }, { QStringLiteral("build"), build },
        { QStringLiteral("sha256"), sha256Hex(data) }, { QStringLiteral("download_url"), QString::fromLatin1(encoded) } };
    m_published = true;
    serveManifest();
}

void UpdateServer::editManifest(const std::function<void(QJsonObject&)>& edit)
{
    edit(m_manifest);
    serveManifest();
}

void UpdateServer::removeManifest()
{
    m_published = false;
    m_peer.serve(kFolder + "velmora-manifest.json", SlowHttpPeer::Answer { 404, "{}" });
}

void UpdateServer::serveManifest()
{
    QJsonObject served = m_manifest;
    const QString url = served.value(QStringLiteral("download_url")).toString();
    if (!url.startsWith(QLatin1String("http://")) && !url.startsWith(QLatin1String("https://")))
        served.insert(QStringLiteral("download_url"), baseUrl() + QStringLiteral("/updates/windows/") + url);
    m_peer.serve(kFolder + "velmora-manifest.json", SlowHttpPeer::Answer { 200, QJsonDocument(served).toJson() });
}

QString UpdateServer::baseUrl() const { return m_peer.baseUrl(); }

int UpdateServer::installerRequests() const
{
    int n = 0;
    for (const QByteArray& path : m_peer.requestedPaths())
        n += path.startsWith(kFolder) && !path.endsWith("velmora-manifest.json");
    return n;
}

} // namespace velmora::test
