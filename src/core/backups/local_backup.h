#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace velmora {

// The automatic backups' settings, kept in the preferences store like the program's other
// settings of this computer (the folder is usually a USB key or a synced folder of this machine).
struct AutoBackupSettings {
    QString folder; // default: "Sauvegardes" in the user's documents
    int keep = 30; // copies kept in the folder
    bool atClosing = true;
    bool daily = false;
    QTime dailyTime { 20, 0 };
    bool toServer = false; // also send a server backup when signed in to the backup server

    static constexpr int kMinKeep = 1;
    static constexpr int kMaxKeep = 999;

    static QString defaultFolder();
    static AutoBackupSettings load();
    void save() const;

    // The reason these settings cannot be saved, in French, or nothing.
    std::optional<QString> problem() const;
};

// One copy found in the folder.
struct LocalCopy {
    QString path;
    QString fileName;
    QDateTime takenAt; // local time, from the file's name
    qint64 bytes = 0;
    qint64 sales = -1; // -1: not read, or unreadable
};

// Local copies of the open database: taken with SQLite's online backup interface into a
// temporary name in the folder, checked with PRAGMA quick_check, renamed
// "velmora-AAAA-MM-JJ-HHMM.db", then the oldest copies beyond the count are deleted.
class LocalBackup {
public:
    struct Outcome {
        bool success = false;
        QString path; // the copy (success)
        qint64 bytes = 0;
        QString reason; // in French: what went wrong and what to do (failure)
    };

    // "velmora-2026-12-15-1830.db" for that local time.
    static QString fileName(const QDateTime& when);
    // The time in a copy's name; nothing for any other file name.
    static std::optional<QDateTime> takenAt(const QString& fileName);

    // Takes a copy of databasePath into folder, on the calling thread (any thread: it opens
    // connections of its own). A failure leaves the folder as it was.
    static Outcome takeCopy(const QString& databasePath, const QString& folder, const QDateTime& now, int keep);

    // Deletes the oldest copies of folder beyond keep (at least 1). The copy named newest is kept
    // whatever its date; files that are not copies are never touched. Returns the deleted paths.
    static QStringList rotate(const QString& folder, int keep, const QString& newest);

    // The copies of folder, newest first; with countSales, each copy's number of sales (one
    // read-only opening per copy).
    static QList<LocalCopy> listCopies(const QString& folder, bool countSales);

    // Why a copy cannot be written into folder now (missing, not a folder, read-only, not enough
    // room for about needBytes), in French, or nothing.
    static std::optional<QString> folderProblem(const QString& folder, qint64 needBytes);
};

} // namespace velmora
