#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace velmora {

// What the update manifest announces.
struct UpdateInfo {
    QString version = QStringLiteral("0.0.0"); // only shown to the user
    qint64 build = 0; // the number that is compared
    QUrl downloadUrl;
    std::optional<QUrl> changelogUrl;
    QString sha256; // lower case; empty when none was published
    QString signature; // the publisher's Ed25519 signature of the digest, hexadecimal; empty when none

    // Reads a manifest. Throws UpdateError when "download_url" is missing or not a URL, or when
    // a text key holds another JSON type.
    static UpdateInfo fromJson(const QJsonObject& json);
};

} // namespace velmora
