#pragma once

#include "support/server_process.h"

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace velmora::test {

// The real velmora-server of a test, publishing installers with its publish command; a test
// may then edit the stored manifest as an operator would.
class UpdateServer {
public:
    bool start();

    // Runs "keygen": the publisher's public key it printed (empty on failure). Later
    // publications are signed with it; before it, they are published with --unsigned.
    QString makeKey();
    // The platform later publications are for ("windows" unless set).
    void setPlatform(const QString& platform) { m_platform = platform; }
    // Publishes data as the installer fileName, announcing version and build; false when the
    // command failed.
    bool publish(const QByteArray& data, const QString& fileName, const QString& version, qint64 build);
    // Changes the stored manifest (its "download_url" is relative to the updates folder).
    void editManifest(const std::function<void(QJsonObject&)>& edit);
    void removeManifest();
    QString manifestPath() const;

    QString baseUrl() const { return m_server.baseUrl(); }
    ServerProcess& process() { return m_server; }
    // How many times an installer was asked for, from the server's request log.
    int installerRequests();

private:
    ServerProcess m_server;
    QTemporaryDir m_sources;
    bool m_signed = false;
    QString m_platform = QStringLiteral("windows");
};

} // namespace velmora::test
