/*
 * Settings, checks and file handling for the automatic local copies of the database.
 * AutoBackupSettings loads its values from the preferences store and falls back to its defaults on
 * anything missing or out of range; problem() checks them separately. takeCopy checks the source
 * and the folder, writes an online SQLite copy to a .tmp file, syncs and quick-checks it, gives it
 * its timestamped name, then calls rotate to delete the oldest copies. takenAt decides what counts
 * as a copy: rotate and listCopies ignore every file its pattern rejects.
 */
#include "backups/local_backup.h"

#include "backups/local_copy_db.h"
#include "util/log.h"
#include "util/paths.h"
#include "util/settings.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace velmora {

namespace {

const char* const kFolder = "auto_backup/folder";
const char* const kKeep = "auto_backup/keep";
const char* const kAtClosing = "auto_backup/at_closing";
const char* const kDaily = "auto_backup/daily";
const char* const kDailyTime = "auto_backup/daily_time";
const char* const kToServer = "auto_backup/to_server";

const QRegularExpression& namePattern()
{
    // Anchored at both ends, so velmora-2026-03-05-0905.db matches but a leftover .db.tmp or
    // -journal file does not. The groups are year, month, day, hour and minute, all fixed width,
    // so sorting names sorts by date.
    static const QRegularExpression pattern(QStringLiteral("\\Avelmora-(\\d{4})-(\\d{2})-(\\d{2})-(\\d{2})(\\d{2})\\.db\\z"));
    return pattern;
}

QString key(const char* k) { return QString::fromLatin1(k); }

void removeWithJournal(const QString& path)
{
    QFile::remove(path);
    // The rollback journal SQLite may leave beside the file is removed with it.
    QFile::remove(path + QStringLiteral("-journal"));
}

// The reason of a failed copy or check, in French.
QString copyFailure(const LocalCopyDB::Result& result, const QString& folder)
{
    // Maps the SQLite result code to a reason that names the folder; any code not listed falls
    // back to the raw error text.
    switch (result.code) {
    case SQLITE_FULL:
        return QStringLiteral("disque plein: plus de place dans le dossier %1").arg(folder);
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("impossible d'écrire dans le dossier %1 (clé retirée ou en lecture seule ?)").arg(folder);
    case SQLITE_IOERR:
        return QStringLiteral("erreur d'écriture dans le dossier %1 (clé retirée ?): %2").arg(folder, result.error);
    default:
        return QStringLiteral("copie impossible: %1").arg(result.error);
    }
}

} // namespace

QString AutoBackupSettings::defaultFolder() { return QDir(Paths::documentsDir()).filePath(QStringLiteral("Sauvegardes")); }

AutoBackupSettings AutoBackupSettings::load()
{
    AutoBackupSettings s;
    const QString folder = Settings::value(key(kFolder)).toString().trimmed();
    // A blank stored folder means the default folder under Documents.
    s.folder = folder.isEmpty() ? defaultFolder() : folder;
    bool ok = false;
    const int keep = Settings::value(key(kKeep)).toInt(&ok);
    // A count that cannot be read or is out of range keeps the default keep instead of being
    // clamped.
    if (ok && keep >= kMinKeep && keep <= kMaxKeep)
        s.keep = keep;
    // Each flag keeps the struct's own default when its key is absent.
    s.atClosing = Settings::value(key(kAtClosing), s.atClosing).toBool();
    s.daily = Settings::value(key(kDaily), s.daily).toBool();
    const QTime time = QTime::fromString(Settings::value(key(kDailyTime)).toString(), QStringLiteral("HH:mm"));
    if (time.isValid())
        s.dailyTime = time;
    s.toServer = Settings::value(key(kToServer), s.toServer).toBool();
    return s;
}

void AutoBackupSettings::save() const
{
    // No check is made here; problem() is separate. The folder is trimmed and normalised by
    // cleanPath, which also drops a trailing separator.
    Settings::setValue(key(kFolder), QDir::cleanPath(folder.trimmed()));
    Settings::setValue(key(kKeep), keep);
    Settings::setValue(key(kAtClosing), atClosing);
    Settings::setValue(key(kDaily), daily);
    Settings::setValue(key(kDailyTime), dailyTime.toString(QStringLiteral("HH:mm")));
    Settings::setValue(key(kToServer), toServer);
}

std::optional<QString> AutoBackupSettings::problem() const
{
    // The checks run in order, and only the first problem found is returned.
    if (folder.trimmed().isEmpty())
        return QStringLiteral("Choisissez le dossier des copies");
    if (!QDir::isAbsolutePath(folder.trimmed()))
        return QStringLiteral("Le dossier des copies doit être un chemin complet (par exemple E:/Sauvegardes)");
    if (keep < kMinKeep || keep > kMaxKeep)
        return QStringLiteral("Le nombre de copies à conserver doit être compris entre %1 et %2").arg(kMinKeep).arg(kMaxKeep);
    if (!atClosing && !daily)
        return QStringLiteral("Choisissez quand faire les copies: à la fermeture, chaque jour, ou les deux");
    if (daily && !dailyTime.isValid())
        return QStringLiteral("Heure de la copie quotidienne invalide");
    return std::nullopt;
}

QString LocalBackup::fileName(const QDateTime& when)
{
    return when.toLocalTime().toString(QStringLiteral("'velmora-'yyyy-MM-dd-HHmm'.db'"));
}

std::optional<QDateTime> LocalBackup::takenAt(const QString& name)
{
    const QRegularExpressionMatch m = namePattern().match(name);
    if (!m.hasMatch())
        return std::nullopt;
    // A name that fits the pattern can still hold an impossible date or time, such as 2026-02-30
    // or hour 25; these are rejected, not adjusted.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // The time read from the name is treated as local time, the same way fileName wrote it.
    return QDateTime(date, time);
}

std::optional<QString> LocalBackup::folderProblem(const QString& folder, qint64 needBytes)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral("dossier introuvable: %1 (clé USB retirée ou dossier supprimé ?)").arg(folder);
    if (!info.isDir())
        return QStringLiteral("%1 n'est pas un dossier").arg(folder);
    {
        // The only sure test of a folder's write access is a write.
        QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".velmora-XXXXXX")));
        // The probe file is deleted when it goes out of scope at the end of this block.
        if (!probe.open())
            return QStringLiteral("dossier en lecture seule: %1 (clé protégée en écriture ?)").arg(folder);
    }
    const QStorageInfo storage(folder);
    // When free space is unknown (invalid volume or negative count), the test is skipped. Free
    // space is rounded down and the need rounded up, so needing 1 byte shows as 1 Mo.
    if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < needBytes)
        return QStringLiteral("disque plein: %1 Mo libres dans %2, il en faut %3")
            .arg(storage.bytesAvailable() / 1048576)
            .arg(folder)
            .arg((needBytes + 1048575) / 1048576);
    return std::nullopt;
}

LocalBackup::Outcome LocalBackup::takeCopy(const QString& databasePath, const QString& folder, const QDateTime& now, int keep)
{
    Outcome outcome;
    const QFileInfo source(databasePath);
    if (!source.isFile()) {
        outcome.reason = QStringLiteral("base de données introuvable: %1").arg(databasePath);
        return outcome;
    }
    // The default folder is made when missing; a chosen one never is: missing, it is a key that
    // was removed, and a copy beside it would not be where the shop expects it.
    if (QDir::cleanPath(folder) == QDir::cleanPath(AutoBackupSettings::defaultFolder()))
        QDir().mkpath(folder);
    // The database's current size is used as the copy's expected size for the free-space test.
    if (const auto problem = folderProblem(folder, source.size())) {
        outcome.reason = *problem;
        return outcome;
    }
    const QString target = QDir(folder).filePath(fileName(now));
    const QString temporary = target + QStringLiteral(".tmp");
    // A .tmp file left by an interrupted earlier run is cleared before the copy writes to that
    // name.
    removeWithJournal(temporary);

    const LocalCopyDB::Result copied = LocalCopyDB::onlineCopy(databasePath, temporary);
    // Each failure path below deletes the temporary file before it returns the reason.
    if (!copied.ok) {
        removeWithJournal(temporary);
        outcome.reason = copyFailure(copied, folder);
        return outcome;
    }
    // The copy is flushed to the device before it is checked and named; a failure here is reported
    // as a write error in the folder.
    if (!LocalCopyDB::syncFile(temporary)) {
        removeWithJournal(temporary);
        outcome.reason = QStringLiteral("erreur d'écriture dans le dossier %1 (clé retirée ?)").arg(folder);
        return outcome;
    }
    // The copy is read back whole (pages, trees, records) with the quick check: the full check,
    // which also matches every index with its table, is made before a copy is restored.
    const QString check = LocalCopyDB::integrityCheck(temporary, false);
    if (check != QLatin1String("ok")) {
        removeWithJournal(temporary);
        outcome.reason = QStringLiteral("la copie relue est endommagée (%1)").arg(check.left(200));
        return outcome;
    }
    // Only a complete, checked copy takes the name of a copy (replacing one of the same minute).
    std::error_code error;
    // The paths go through UTF-16 so that non-ASCII names survive; rename replaces an existing
    // copy of the same minute.
    std::filesystem::rename(
        std::filesystem::path(temporary.toStdU16String()), std::filesystem::path(target.toStdU16String()), error);
    if (error) {
        removeWithJournal(temporary);
        outcome.reason
            = QStringLiteral("impossible de nommer la copie %1: %2").arg(target, QString::fromLocal8Bit(error.message()));
        return outcome;
    }
    outcome.success = true;
    outcome.path = target;
    // bytes is the size of the named copy as found on disk after the rename.
    outcome.bytes = QFileInfo(target).size();
    // Rotation runs only after a successful copy, and each deleted path is logged.
    for (const QString& deleted : rotate(folder, keep, target))
        Log::info(QStringLiteral("LocalBackup"), QStringLiteral("Ancienne copie supprimée: %1").arg(deleted));
    return outcome;
}

QStringList LocalBackup::rotate(const QString& folder, int keep, const QString& newest)
{
    // The new copy is left out of the list, so rotation cannot delete it whatever keep is.
    const QString newestName = QFileInfo(newest).fileName();
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        if (takenAt(name) && name != newestName)
            names << name;
    // Names sort by date: the newest last.
    const qsizetype others = std::max(0, std::max(keep, 1) - (newestName.isEmpty() ? 0 : 1));
    QStringList deleted;
    for (qsizetype i = 0; i + others < names.size(); ++i) {
        const QString path = QDir(folder).filePath(names.at(i));
        // A file that cannot be removed stays in place and is left out of the returned list.
        if (QFile::remove(path))
            deleted << path;
    }
    return deleted;
}

QList<LocalCopy> LocalBackup::listCopies(const QString& folder, bool countSales)
{
    QList<LocalCopy> copies;
    const QDir dir(folder);
    // Reversed name order puts the newest copy first.
    const QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::Reversed);
    for (const QString& name : names) {
        const std::optional<QDateTime> when = takenAt(name);
        if (!when)
            continue;
        LocalCopy copy;
        copy.path = dir.filePath(name);
        copy.fileName = name;
        copy.takenAt = *when;
        copy.bytes = QFileInfo(copy.path).size();
        // Counting sales opens each copy, so it runs only when asked; otherwise sales keeps its
        // default.
        if (countSales)
            copy.sales = LocalCopyDB::countSales(copy.path);
        copies << copy;
    }
    return copies;
}

} // namespace velmora
