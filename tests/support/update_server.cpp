/*
 * Runs a real server process as an update host. makeKey runs keygen and remembers whether a
 * public-key line appeared. publish writes data into a sources folder and runs the publish
 * command, adding --unsigned when no key was found. The manifest helpers rewrite or delete the
 * file that publish produced, and installerRequests counts downloads from the server's log. Call
 * makeKey before publish to get signed updates.
 */
#include "support/update_server.h"

#include "support/update_fixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

namespace velmora::test {

bool UpdateServer::start() { return m_server.start(); }

QString UpdateServer::makeKey()
{
    QString output;
    // The empty string also comes back when keygen succeeds but prints no key line.
    if (m_server.runCommand({ QStringLiteral("keygen") }, {}, &output) != 0) {
        qWarning("keygen: %s", qPrintable(output));
        return {};
    }
    // Only a 64-digit lower-case hexadecimal key is recognised. Otherwise m_signed becomes false
    // and later publishes go out unsigned.
    static const QRegularExpression line(QStringLiteral("Clé publique : ([0-9a-f]{64})"));
    const QRegularExpressionMatch match = line.match(output);
    m_signed = match.hasMatch();
    return match.captured(1);
}

bool UpdateServer::publish(const QByteArray& data, const QString& fileName, const QString& version, qint64 build)
{
    const QString source = QDir(m_sources.path()).filePath(fileName);
    if (!writeFile(source, data))
        return false;
    QString output;
    QStringList arguments { QStringLiteral("publish"), source, QStringLiteral("--version"), version, QStringLiteral("--build"),
        QString::number(build), QStringLiteral("--platform"), m_platform };
    if (!m_signed)
        arguments << QStringLiteral("--unsigned");
    const int code = m_server.runCommand(arguments, {}, &output);
    if (code != 0)
        qWarning("publish: %s", qPrintable(output));
    return code == 0;
}

QString UpdateServer::manifestPath() const
{
    return QDir(m_server.dataDir()).filePath(QStringLiteral("updates/%1/velmora-manifest.json").arg(m_platform));
}

void UpdateServer::editManifest(const std::function<void(QJsonObject&)>& edit)
{
    QFile stored(manifestPath());
    QJsonObject manifest;
    // A missing or unreadable manifest hands edit an empty object.
    if (stored.open(QIODevice::ReadOnly))
        manifest = QJsonDocument::fromJson(stored.readAll()).object();
    stored.close();
    edit(manifest);
    // QSaveFile writes to a temporary file and replaces the manifest only on commit, so a failed
    // write leaves the old manifest in place.
    QSaveFile out(manifestPath());
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(manifest).toJson()) < 0 || !out.commit())
        qWarning("manifest not written: %s", qPrintable(out.errorString()));
}

void UpdateServer::removeManifest() { QFile::remove(manifestPath()); }

int UpdateServer::installerRequests()
{
    int n = 0;
    const QStringList lines = m_server.output().split(QLatin1Char('\n'));
    // Counts log lines holding a GET under this platform's update path, except those for the
    // manifest. For example, on platform P, the lines "GET /api/updates/P/velmora-manifest.json"
    // and "GET /api/updates/P/setup.sh" count as 1, since each bool adds 1 or 0.
    for (const QString& line : lines)
        n += line.contains(QStringLiteral(" GET /api/updates/%1/").arg(m_platform))
            && !line.contains(QLatin1String("velmora-manifest.json"));
    return n;
}

} // namespace velmora::test
