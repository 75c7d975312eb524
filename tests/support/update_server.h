#pragma once

#include "support/slow_http_peer.h"

#include <QJsonObject>
#include <QString>

#include <functional>

namespace velmora::test {

// The update server of a test: publishes an installer with its manifest, whose stored form a
// test may then edit as an operator would.
class UpdateServer {
public:
    UpdateServer();
    bool start();

    // Publishes data as the installer fileName, announcing version and build.
    void publish(const QByteArray& data, const QString& fileName, const QString& version, qint64 build);
    // Changes the stored manifest (its "download_url" is relative to the updates folder).
    void editManifest(const std::function<void(QJsonObject&)>& edit);
    void removeManifest();

    QString baseUrl() const;
    // How many times the installer was asked for.
    int installerRequests() const;

private:
    void serveManifest();

    SlowHttpPeer m_peer;
    QJsonObject m_manifest;
    bool m_published = false;
};

} // namespace velmora::test
