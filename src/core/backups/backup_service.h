#pragma once

#include "backups/backup.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace velmora {

// The outcome of an operation that changes something.
struct BackupResult {
    bool success = false;
    QJsonValue data; // the decoded response body on success
    QString message; // failure text of a creation
    QString error; // failure text of a deletion, a restore download or a restore
    QString safetyCopy; // applyBackupData: where the database was copied before it was replaced

    QString failureText() const { return error.isEmpty() ? message : error; }
};

// The outcome of a login: the session, or what to tell the user about its refusal (wrong
// credentials, too many attempts, the server's own reason, an unreachable server).
struct BackupLogin {
    std::optional<QJsonObject> session; // the decoded answer; its token is now the session token
    QString refusal;
};

// What a long operation is doing, for a progress indicator. total 0: unknown.
struct BackupProgress {
    enum class Step { Reading, Sending, Downloading, Decoding, Restoring };
    Step step = Step::Reading;
    qint64 done = 0;
    qint64 total = 0;

    QString text() const; // "Lecture des données...", "Envoi au serveur..."...
};

// The backup-server client. Every operation is asynchronous: it returns at once and later calls
// done on context's thread, exactly once, unless context was destroyed first. No operation
// throws; failures come back as null results or as a BackupResult with success false.
class BackupService {
public:
    using Progress = std::function<void(const BackupProgress&)>;

    // Device id and application version, sent with every backup.
    static void initialize();
    static QString deviceId();
    static QString appVersion();

    // The decoded login answer (its token becomes the session token), or nothing.
    static void authenticateUser(
        const QString& username, const QString& password, QObject* context, std::function<void(std::optional<QJsonObject>)> done);
    // The same login, with the reason of a refusal.
    static void login(const QString& username, const QString& password, QObject* context, std::function<void(BackupLogin)> done);
    // true when the server ended the session (the token is then cleared).
    static void logoutUser(QObject* context, std::function<void(bool)> done);

    // Reads the twelve tables on a background thread, then posts them.
    static void createBackup(const QString& name, const std::optional<QString>& description, QObject* context,
        std::function<void(BackupResult)> done, Progress progress = {});
    static void getBackups(QObject* context, std::function<void(std::optional<QList<Backup>>)> done);
    static void getBackupStats(QObject* context, std::function<void(std::optional<BackupStats>)> done);
    static void deleteBackup(const QString& id, QObject* context, std::function<void(BackupResult)> done);
    // Downloads the restore body; data is the decoded body (decoded on a background thread).
    static void restoreBackup(
        const QString& id, QObject* context, std::function<void(BackupResult)> done, Progress progress = {});
    // Writes a restore body into the database on a background thread, all or nothing, after
    // copying the database file aside.
    static void applyBackupData(
        const QJsonObject& data, QObject* context, std::function<void(BackupResult)> done, Progress progress = {});

    // "Backup_" + yyyyMMdd + "_" + HHmm, local time.
    static QString generateBackupName();
    // 1023 B, 1.5 KB, 1.0 MB, 2.0 GB.
    static QString formatFileSize(qint64 bytes);
};

} // namespace velmora
