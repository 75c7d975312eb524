#pragma once

// The option every benchmark executable accepts: --db PATH runs the benchmarks on a copy of that
// shop file (a real shop's data1.db), never on the file itself.

#include "database/database_service.h"
#include "util/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstring>

namespace velmora::bench {

// Removes "--db PATH" or "--db=PATH" from the arguments, so that Google Benchmark does not see
// it. Returns the path, empty when the option is absent; sets missing when it has no value.
inline QString takeDbArgument(int& argc, char** argv, bool* missing)
{
    *missing = false;
    QString path;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--db") == 0) {
            if (i + 1 >= argc) {
                *missing = true;
                continue;
            }
            path = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strncmp(argv[i], "--db=", 5) == 0) {
            path = QString::fromLocal8Bit(argv[i] + 5);
            *missing = path.isEmpty();
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    argv[argc] = nullptr;
    return path;
}

// Copies the shop file, with any journal beside it, into folder as the program's data1.db and
// points the program's folders there. Returns an error text, empty on success.
inline QString useCopyOf(const QString& source, const QString& folder)
{
    const QFileInfo info(source);
    if (!info.isFile())
        return QStringLiteral("%1 n'est pas un fichier").arg(source);
    Paths::redirect(folder);
    DatabaseService::setAssetPath(folder + QStringLiteral("/no-asset.db"));
    const QString target = Paths::appSupportDir() + QStringLiteral("/data1.db");
    if (QFileInfo(target).absoluteFilePath() == info.absoluteFilePath())
        return QStringLiteral("la copie serait le fichier lui-même");
    QFile::remove(target);
    if (!QFile::copy(info.absoluteFilePath(), target))
        return QStringLiteral("copie impossible de %1").arg(source);
    for (const char* suffix : { "-journal", "-wal" }) {
        const QString companion = info.absoluteFilePath() + QLatin1String(suffix);
        if (QFile::exists(companion) && !QFile::copy(companion, target + QLatin1String(suffix)))
            return QStringLiteral("copie impossible de %1").arg(companion);
    }
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return {};
}

} // namespace velmora::bench
