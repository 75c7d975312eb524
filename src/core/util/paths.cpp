/*
 * Gives the three folders the program writes to. Each comes either from the system's standard
 * locations or, after redirect(), from a subfolder of one root, and every lookup creates the
 * folder before returning its path. reset() empties the root, which brings back the standard
 * locations.
 */
#include "util/paths.h"

#include <QDir>
#include <QStandardPaths>

namespace velmora {

namespace {
QString& root()
{
    static QString value;
    return value;
}

// The result of mkpath() is not checked, so the path is returned even when the folder could not be
// created.
QString ensured(const QString& path)
{
    QDir().mkpath(path);
    return path;
}
} // namespace

QString Paths::appSupportDir()
{
    if (!root().isEmpty())
        return ensured(root() + QStringLiteral("/appdata"));
    return ensured(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString Paths::documentsDir()
{
    if (!root().isEmpty())
        return ensured(root() + QStringLiteral("/documents"));
    return ensured(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString Paths::tempDir()
{
    if (!root().isEmpty())
        return ensured(root() + QStringLiteral("/temp"));
    return ensured(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
}

void Paths::redirect(const QString& dir) { root() = dir; }

void Paths::reset() { root().clear(); }

} // namespace velmora
