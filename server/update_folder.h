#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace velmora::server {

// The published updates of one platform: installers (or packages) and their manifest in
// {data}/updates/{platform}. The stored manifest's "download_url" is relative to that folder (the
// installer's name, percent-encoded); it is made absolute when the manifest is served, from the
// address the client used.
class UpdateFolder {
public:
    static constexpr const char* kManifestName = "velmora-manifest.json";

    UpdateFolder(const QString& dataDir, const QString& platform);

    QString path() const { return m_path; }
    QString manifestPath() const;

    struct Publication {
        QString version;
        qint64 build = 0;
        std::optional<QString> changelogUrl;
        // The signature of the installer's raw SHA-256 digest, hexadecimal ("signature" of the
        // manifest); none: published unsigned.
        std::function<QString(const QByteArray& digest)> sign;
    };
    // Copies file into the folder (for linux, a Debian package: a name ending in ".deb") and
    // writes the manifest naming it, with its SHA-256 and its signature. A failure leaves the
    // manifest as it was. Returns the error text, or nothing.
    std::optional<QString> publish(const QString& file, const Publication& publication) const;

    // The manifest to serve, its "download_url" made absolute under base (".../api"). Nothing when
    // none is published; throws std::runtime_error when the stored one is not a JSON object.
    std::optional<QJsonObject> servedManifest(const QString& base) const;

    // The path of a published installer; nothing for a name that is not one visible file of the
    // folder (a path, "..", a hidden file, the manifest).
    std::optional<QString> installer(const QString& name) const;

    // A name that stays one file inside a folder.
    static bool isPlainName(const QString& name);

private:
    QString m_platform;
    QString m_path;
};

} // namespace velmora::server
