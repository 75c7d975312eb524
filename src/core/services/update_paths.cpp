/*
 * Turns an installer's download URL into a file name and a path inside one updates folder under
 * the temporary directory. It refuses any name that is not a single plain file name. installerPath
 * goes through installerName and folder, then checks the cleaned path's parent against the cleaned
 * folder. partialPath only appends a suffix to a path that installerPath returned.
 */
#include "services/update_paths.h"

#include "services/update_error.h"
#include "util/paths.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::update_paths {

namespace {
// Every refusal carries the decoded name, quoted, in its French message.
UpdateError refused(const QString& name) { return UpdateError(QStringLiteral("nom d'installateur refusé: « %1 »").arg(name)); }
} // namespace

QString folder()
{
    const QString path = QDir(Paths::tempDir()).filePath(QStringLiteral("velmora_updates"));
    QDir().mkpath(path);
    return path;
}

QString installerName(const QUrl& url)
{
    // Split the path as it travels, then decode: an encoded "/" stays inside its segment and
    // is refused below.
    const QString encoded = url.path(QUrl::FullyEncoded);
    const QString segment = encoded.mid(encoded.lastIndexOf(QLatin1Char('/')) + 1);
    const QString name = QUrl::fromPercentEncoding(segment.toUtf8());
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        throw refused(name);
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            throw refused(name);
    }
    return name;
}

QString installerPath(const QUrl& url)
{
    const QString name = installerName(url);
    const QDir dir(folder());
    const QString path = QDir::cleanPath(dir.absoluteFilePath(name));
    // The parent of the cleaned path must equal the cleaned folder, so a name that resolves
    // anywhere else is refused even after the character checks passed.
    if (QFileInfo(path).absolutePath() != QDir::cleanPath(dir.absolutePath()))
        throw refused(name);
    return path;
}

QString partialPath(const QString& installerPath) { return installerPath + QStringLiteral(".part"); }

} // namespace velmora::update_paths
