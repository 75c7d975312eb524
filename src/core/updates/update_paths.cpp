/*
 * Works out where a downloaded installer is written. folder() prepares the updates folder.
 * installerName takes one plain file name from the download URL. installerPath joins the two and
 * checks that the result stays inside the folder. partialPath gives the name used while
 * downloading. installerPath calls folder() each time, so the folder checks run again on every
 * call, and each refusal is thrown as UpdateError.
 */
#include "updates/update_paths.h"

#include "updates/update_error.h"
#include "util/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace velmora::update_paths {

namespace {
UpdateError refused(const QString& name) { return UpdateError(QStringLiteral("nom d'installateur refusé: « %1 »").arg(name)); }
} // namespace

QString folder()
{
    const QString path = QDir(Paths::appSupportDir()).filePath(QStringLiteral("velmora_updates"));
#ifdef Q_OS_UNIX
    // Nobody else may place or swap a file where the installer is written and started from.
    const QByteArray native = QFile::encodeName(path);
    struct stat info { };
    // lstat does not follow links, so a link at this path is seen as a link. A missing folder is
    // created with 0700 and examined again; any other lstat error, or a failed mkdir, is reported
    // with errno's text.
    if (::lstat(native.constData(), &info) != 0) {
        if (errno != ENOENT || ::mkdir(native.constData(), 0700) != 0 || ::lstat(native.constData(), &info) != 0)
            throw UpdateError(QStringLiteral("impossible de créer le dossier des mises à jour %1: %2")
                                  .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (S_ISLNK(info.st_mode))
        throw UpdateError(QStringLiteral("dossier des mises à jour refusé: %1 est un lien").arg(path));
    if (!S_ISDIR(info.st_mode))
        throw UpdateError(QStringLiteral("dossier des mises à jour refusé: %1 n'est pas un dossier").arg(path));
    // geteuid gives the effective user, so a folder owned by another account is refused whatever
    // its rights.
    if (info.st_uid != ::geteuid())
        throw UpdateError(QStringLiteral("dossier des mises à jour refusé: %1 appartient à un autre utilisateur").arg(path));
    // Mask 077 covers the group and other bits: 0755 is narrowed to 0700, while 0700 skips the
    // chmod.
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        throw UpdateError(
            QStringLiteral("dossier des mises à jour refusé: les droits de %1 ne peuvent pas être restreints").arg(path));
#else
    // The per-user application folder is the user's own.
    if (!QDir().mkpath(path))
        throw UpdateError(QStringLiteral("impossible de créer le dossier des mises à jour %1").arg(path));
#endif
    return path;
}

QString installerName(const QUrl& url)
{
    // Split the path as it travels, then decode: an encoded "/" stays inside its segment and
    // is refused below.
    const QString encoded = url.path(QUrl::FullyEncoded);
    // With no "/", lastIndexOf gives -1 and mid(0) takes the whole path. "/dl/a%2F..%2Fx.exe"
    // yields the segment "a%2F..%2Fx.exe", which decodes to "a/../x.exe" and is refused for its
    // "/".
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
    // cleanPath folds any ".." before the parent comparison, so a name that still resolved
    // elsewhere would be refused here as well.
    const QString path = QDir::cleanPath(dir.absoluteFilePath(name));
    if (QFileInfo(path).absolutePath() != QDir::cleanPath(dir.absolutePath()))
        throw refused(name);
    return path;
}

// Appends to the full path, so ".../setup.exe" is written as ".../setup.exe.part" in the same
// folder.
QString partialPath(const QString& installerPath) { return installerPath + QStringLiteral(".part"); }

} // namespace velmora::update_paths
