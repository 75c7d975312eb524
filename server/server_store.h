#pragma once

#include "sqlite_db.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora::server {

struct Account {
    std::int64_t id = 0;
    QString username;
};

// One backup's metadata; the body is kept apart and read only for a restore.
struct StoredBackup {
    std::int64_t id = 0;
    QString accountName;
    QString nom;
    std::optional<QString> description;
    std::optional<QString> deviceId;
    std::optional<QString> deviceName;
    std::optional<QString> versionApp;
    std::optional<QString> versionOs;
    bool encrypted = false;
    QString createdAt; // ISO 8601, UTC
    std::int64_t size = 0; // bytes of the body as received
    std::int64_t totalTables = 0;
    std::int64_t totalRecords = 0;
    double duration = 0; // seconds spent storing it
};

struct BackupTotals {
    std::int64_t count = 0;
    std::int64_t size = 0;
    std::int64_t records = 0;
    std::optional<QString> last; // ISO 8601 of the newest
};

// The server's SQLite file: accounts, sessions (token digests only) and backups. Every method
// is safe to call from several request threads. Sessions are also held in memory: checking one
// never touches the file, and one that cannot be written (a full disk) still works until the
// server stops.
class ServerStore {
public:
    explicit ServerStore(const QString& path); // creates the file and its tables; throws StoreError

    bool addAccount(const QString& username, const std::string& passwordHash); // false: name taken
    QStringList accountNames();
    // The account and its password hash.
    std::optional<std::pair<Account, std::string>> findAccount(const QString& username);

    // Returns the failure to keep it in the file, if any: the session holds all the same.
    std::optional<StoreError> addSession(const std::string& tokenDigest, const Account& account, std::int64_t expiresAtMs);
    std::optional<Account> sessionAccount(const std::string& tokenDigest, std::int64_t nowMs);
    bool removeSession(const std::string& tokenDigest);

    // Metadata and body in one transaction, unless the account's backups would then exceed
    // quotaBytes; returns the new id, or nothing when over the quota. Throws StoreError.
    std::optional<std::int64_t> addBackup(
        std::int64_t accountId, const StoredBackup& backup, std::string_view body, std::int64_t quotaBytes);
    std::int64_t usedBytes(std::int64_t accountId); // sizes of the account's backups
    std::vector<StoredBackup> backups(std::int64_t accountId); // newest first
    std::optional<StoredBackup> backup(std::int64_t accountId, std::int64_t id);
    std::optional<std::string> backupBody(std::int64_t accountId, std::int64_t id);
    bool removeBackup(std::int64_t accountId, std::int64_t id);
    BackupTotals totals(std::int64_t accountId);

private:
    struct Session {
        Account account;
        std::int64_t expiresAtMs = 0;
    };

    std::mutex m_lock;
    SqliteDb m_db;
    std::mutex m_sessionLock;
    std::unordered_map<std::string, Session> m_sessions; // by token digest
};

} // namespace velmora::server
