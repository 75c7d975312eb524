/*
 * Publishes installers and serves them for one platform under {data}/updates/{platform}. publish
 * checks the name, streams the file into the folder through QSaveFile while hashing it with
 * SHA-256, and only after that copy is committed writes the manifest through another QSaveFile.
 * servedManifest reads that manifest back and makes its relative download URL absolute. installer
 * resolves a requested name to a file of the folder, with the same isPlainName test publish uses.
 * All three share m_path, fixed at construction.
 */
#include "update_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QUrl>

#include <stdexcept>

namespace velmora::server {

UpdateFolder::UpdateFolder(const QString& dataDir, const QString& platform)
    : m_platform(platform)
    , m_path(QDir(dataDir).filePath(QStringLiteral("updates/") + platform))
{
}

QString UpdateFolder::manifestPath() const { return QDir(m_path).filePath(QLatin1String(kManifestName)); }

bool UpdateFolder::isPlainName(const QString& name)
{
    // The leading-dot test rejects ".", ".." and hidden files; 255 characters is the cap on a
    // name's length.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.size() > 255)
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

std::optional<QString> UpdateFolder::publish(const QString& file, const Publication& publication) const
{
    const QFileInfo source(file);
    if (!source.isFile())
        return QStringLiteral("fichier introuvable: %1").arg(file);
    const QString name = source.fileName();
    if (!isPlainName(name) || name == QLatin1String(kManifestName))
        return QStringLiteral("nom d'installateur refusé: %1").arg(name);
    // Linux programs hand the download to the system's package installer.
    if (m_platform == QLatin1String("linux") && !name.endsWith(QLatin1String(".deb")))
        return QStringLiteral("un paquet Debian (.deb) est attendu pour linux: %1").arg(name);
    if (!QDir().mkpath(m_path))
        return QStringLiteral("impossible de créer le dossier %1").arg(m_path);

    // Copied under a hidden name (never served) and renamed once complete, the digest taken on the way.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("lecture impossible de %1: %2").arg(file, in.errorString());
    // Returning before commit() discards the temporary copy, so an earlier installer of the same
    // name stays as it was.
    QSaveFile out(QDir(m_path).filePath(name));
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("écriture impossible dans %1: %2").arg(m_path, out.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (!in.atEnd()) {
        // Reads 1 MiB at a time, so large installers are never held whole in memory.
        const QByteArray chunk = in.read(1 << 20);
        // An empty chunk with an error set stops the copy; an empty chunk without one just ends
        // the loop at atEnd.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return QStringLiteral("lecture impossible de %1: %2").arg(file, in.errorString());
        hash.addData(chunk);
        if (out.write(chunk) != chunk.size())
            return QStringLiteral("écriture impossible dans %1: %2").arg(m_path, out.errorString());
    }
    if (!out.commit())
        return QStringLiteral("écriture impossible dans %1: %2").arg(m_path, out.errorString());

    const QByteArray digest = hash.result();
    QJsonObject manifest { { QStringLiteral("version"), publication.version }, { QStringLiteral("build"), publication.build },
        { QStringLiteral("download_url"), QString::fromLatin1(QUrl::toPercentEncoding(name)) },
        { QStringLiteral("sha256"), QString::fromLatin1(digest.toHex()) } };
    // sign receives the raw 32-byte digest, not its hex text.
    if (publication.sign)
        manifest.insert(QStringLiteral("signature"), publication.sign(digest));
    if (publication.changelogUrl)
        manifest.insert(QStringLiteral("changelog_url"), *publication.changelogUrl);
    QSaveFile stored(manifestPath());
    // The manifest is replaced only on commit, so a failure here leaves the previous manifest
    // being served, while the new installer file stays in the folder.
    if (!stored.open(QIODevice::WriteOnly) || stored.write(QJsonDocument(manifest).toJson()) < 0 || !stored.commit())
        return QStringLiteral("écriture impossible de %1: %2").arg(manifestPath(), stored.errorString());
    return std::nullopt;
}

std::optional<QJsonObject> UpdateFolder::servedManifest(const QString& base) const
{
    QFile file(manifestPath());
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("manifeste illisible");
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject())
        throw std::runtime_error("manifeste illisible: un objet JSON est attendu");
    QJsonObject manifest = doc.object();
    const QJsonValue url = manifest.value(QStringLiteral("download_url"));
    if (url.isString()) {
        const QString text = url.toString();
        if (!text.startsWith(QLatin1String("http://")) && !text.startsWith(QLatin1String("https://")))
            manifest.insert(QStringLiteral("download_url"), base + QStringLiteral("/updates/%1/").arg(m_platform) + text);
    }
    return manifest;
}

std::optional<QString> UpdateFolder::installer(const QString& name) const
{
    // The manifest is excluded so the installer route never serves it under its own name.
    if (!isPlainName(name) || name == QLatin1String(kManifestName))
        return std::nullopt;
    const QString path = QDir(m_path).filePath(name);
    // isFile is false for a directory or a missing path, so both give nothing.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

} // namespace velmora::server
