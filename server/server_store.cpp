/*
 * Keeps accounts, sessions and stored backups in one SQLite database. Most methods hold m_lock
 * while they run statements on the shared connection. Sessions are also kept in a map under
 * m_sessionLock, filled at construction with the unexpired rows, and sessionAccount reads only
 * that map. A backup's metadata and its body sit in two tables that are written and removed
 * together in one transaction. addSession and removeSession change the map first, then the file.
 */
#include "server_store.h"

#include <QDateTime>

namespace velmora::server {

namespace {

// Run at every open; IF NOT EXISTS makes it harmless on an existing file. Session expiry is in
// milliseconds and account creation in seconds. backups.created_at is text, so MAX in totals
// compares it as text.
const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  username TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions (
  token_digest TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL,
  expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS backups (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id INTEGER NOT NULL,
  nom TEXT NOT NULL,
  description TEXT,
  device_id TEXT,
  device_name TEXT,
  version_app TEXT,
  version_os TEXT,
  encrypted INTEGER NOT NULL,
  created_at TEXT NOT NULL,
  size INTEGER NOT NULL,
  total_tables INTEGER NOT NULL,
  total_records INTEGER NOT NULL,
  duration REAL NOT NULL);
CREATE INDEX IF NOT EXISTS backups_account ON backups(account_id);
CREATE TABLE IF NOT EXISTS backup_bodies (
  backup_id INTEGER PRIMARY KEY,
  body BLOB NOT NULL);
PRAGMA user_version = 1;
)";

// This order must match the column indices 0 to 13 read by readBackup.
const char* const kBackupColumns = "b.id, a.username, b.nom, b.description, b.device_id, b.device_name, b.version_app, "
                                   "b.version_os, b.encrypted, b.created_at, b.size, b.total_tables, b.total_records, b.duration";

// The column bytes are read as UTF-8.
QString text(const Statement& s, int column) { return QString::fromStdString(s.text(column)); }

// NULL becomes nullopt rather than an empty string.
std::optional<QString> optText(const Statement& s, int column)
{
    if (s.isNull(column))
        return std::nullopt;
    return text(s, column);
}

StoredBackup readBackup(const Statement& s)
{
    StoredBackup b;
    b.id = s.integer(0);
    b.accountName = text(s, 1);
    b.nom = text(s, 2);
    b.description = optText(s, 3);
    b.deviceId = optText(s, 4);
    b.deviceName = optText(s, 5);
    b.versionApp = optText(s, 6);
    b.versionOs = optText(s, 7);
    b.encrypted = s.integer(8) != 0;
    b.createdAt = text(s, 9);
    b.size = s.integer(10);
    b.totalTables = s.integer(11);
    b.totalRecords = s.integer(12);
    b.duration = s.real(13);
    return b;
}

// Binds an optional text; the bytes live in keep until the statement has run.
void bindOpt(Statement& s, int index, const std::optional<QString>& value, std::vector<QByteArray>& keep)
{
    if (!value) {
        s.bindNull(index);
        return;
    }
    keep.push_back(value->toUtf8());
    s.bind(index, std::string_view(keep.back().constData(), size_t(keep.back().size())));
}

} // namespace

ServerStore::ServerStore(const QString& path)
    : m_db(path.toStdString())
{
    m_db.exec(kSchema);
    // strftime gives seconds, so it is multiplied by 1000 to compare with the millisecond expiry.
    // Sessions whose account row no longer exists are dropped by the join.
    Statement s(m_db.handle(),
        "SELECT s.token_digest, a.id, a.username, s.expires_at FROM sessions s JOIN accounts a ON a.id = s.account_id "
        "WHERE s.expires_at > CAST(strftime('%s','now') AS INTEGER) * 1000");
    while (s.step())
        m_sessions.emplace(s.text(0), Session { Account { s.integer(1), text(s, 2) }, s.integer(3) });
}

bool ServerStore::addAccount(const QString& username, const std::string& passwordHash)
{
    // The check and the insert run under the same lock; the UNIQUE column would also refuse a
    // duplicate name.
    std::lock_guard guard(m_lock);
    const QByteArray name = username.toUtf8();
    Statement find(m_db.handle(), "SELECT 1 FROM accounts WHERE username = ?");
    find.bind(1, std::string_view(name.constData(), size_t(name.size())));
    if (find.step())
        return false;
    Statement insert(
        m_db.handle(), "INSERT INTO accounts (username, password_hash, created_at) VALUES (?, ?, strftime('%s','now'))");
    insert.bind(1, std::string_view(name.constData(), size_t(name.size()))).bind(2, passwordHash);
    insert.run();
    return true;
}

QStringList ServerStore::accountNames()
{
    std::lock_guard guard(m_lock);
    Statement s(m_db.handle(), "SELECT username FROM accounts ORDER BY username");
    QStringList names;
    while (s.step())
        names << text(s, 0);
    return names;
}

std::optional<std::pair<Account, std::string>> ServerStore::findAccount(const QString& username)
{
    std::lock_guard guard(m_lock);
    const QByteArray name = username.toUtf8();
    Statement s(m_db.handle(), "SELECT id, username, password_hash FROM accounts WHERE username = ?");
    s.bind(1, std::string_view(name.constData(), size_t(name.size())));
    if (!s.step())
        return std::nullopt;
    // The stored hash is returned as is, for the caller to check.
    return std::make_pair(Account { s.integer(0), text(s, 1) }, s.text(2));
}

std::optional<StoreError> ServerStore::addSession(
    const std::string& tokenDigest, const Account& account, std::int64_t expiresAtMs)
{
    {
        std::lock_guard guard(m_sessionLock);
        const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
        // Expired sessions leave the map only here, or one at a time when sessionAccount meets
        // them.
        std::erase_if(m_sessions, [now](const auto& entry) { return entry.second.expiresAtMs <= now; });
        m_sessions[tokenDigest] = Session { account, expiresAtMs };
    }
    // The map already holds the new session when the write runs. A StoreError is returned without
    // removing the map entry.
    std::lock_guard guard(m_lock);
    try {
        Statement purge(m_db.handle(), "DELETE FROM sessions WHERE expires_at <= CAST(strftime('%s','now') AS INTEGER) * 1000");
        purge.run(); // expired sessions go when new ones come
        Statement s(m_db.handle(), "INSERT INTO sessions (token_digest, account_id, expires_at) VALUES (?, ?, ?)");
        s.bind(1, tokenDigest).bind(2, account.id).bind(3, expiresAtMs);
        s.run();
    } catch (const StoreError& e) {
        return e;
    }
    return std::nullopt;
}

std::optional<Account> ServerStore::sessionAccount(const std::string& tokenDigest, std::int64_t nowMs)
{
    std::lock_guard guard(m_sessionLock);
    const auto found = m_sessions.find(tokenDigest);
    if (found == m_sessions.end())
        return std::nullopt;
    // Expiry is judged by the caller's nowMs, and an expired entry is erased when it is read.
    if (found->second.expiresAtMs <= nowMs) {
        m_sessions.erase(found);
        return std::nullopt;
    }
    return found->second.account;
}

bool ServerStore::removeSession(const std::string& tokenDigest)
{
    bool removed = false;
    {
        std::lock_guard guard(m_sessionLock);
        // The result tells whether the map held the token; the file delete runs either way.
        removed = m_sessions.erase(tokenDigest) > 0;
    }
    std::lock_guard guard(m_lock);
    try {
        Statement s(m_db.handle(), "DELETE FROM sessions WHERE token_digest = ?");
        s.bind(1, tokenDigest).run();
    } catch (const StoreError&) {
        // Gone from memory, so refused from now on; the file forgets it once it can be written.
    }
    return removed;
}

std::int64_t ServerStore::usedBytes(std::int64_t accountId)
{
    std::lock_guard guard(m_lock);
    Statement s(m_db.handle(), "SELECT COALESCE(SUM(size), 0) FROM backups WHERE account_id = ?");
    s.bind(1, accountId);
    // COALESCE gives 0 for an account with no backups.
    return s.step() ? s.integer(0) : 0;
}

std::optional<std::int64_t> ServerStore::addBackup(
    std::int64_t accountId, const StoredBackup& b, std::string_view body, std::int64_t quotaBytes)
{
    std::lock_guard guard(m_lock);
    // The quota sum and the insert share m_lock and one transaction, so two uploads cannot both
    // pass the same check. With a quota of 100, 80 used and a size of 30, 110 > 100 is refused; a
    // size of 20 gives exactly 100 and is accepted.
    SqliteTransaction tx(m_db);
    Statement used(m_db.handle(), "SELECT COALESCE(SUM(size), 0) FROM backups WHERE account_id = ?");
    used.bind(1, accountId);
    if (used.step() && used.integer(0) + b.size > quotaBytes)
        return std::nullopt;
    std::vector<QByteArray> keep;
    // Reserved before binding so the vector never reallocates while the statement holds views into
    // its elements; seven texts are bound.
    keep.reserve(8);
    Statement s(m_db.handle(),
        "INSERT INTO backups (account_id, nom, description, device_id, device_name, version_app, version_os, encrypted, "
        "created_at, size, total_tables, total_records, duration) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    s.bind(1, accountId);
    bindOpt(s, 2, b.nom, keep);
    bindOpt(s, 3, b.description, keep);
    bindOpt(s, 4, b.deviceId, keep);
    bindOpt(s, 5, b.deviceName, keep);
    bindOpt(s, 6, b.versionApp, keep);
    bindOpt(s, 7, b.versionOs, keep);
    s.bind(8, std::int64_t(b.encrypted ? 1 : 0));
    bindOpt(s, 9, b.createdAt, keep);
    s.bind(10, b.size).bind(11, b.totalTables).bind(12, b.totalRecords).bind(13, b.duration);
    s.run();
    // The id of the backups row just inserted, used as the key of its body.
    const std::int64_t id = m_db.lastInsertId();
    Statement bodyInsert(m_db.handle(), "INSERT INTO backup_bodies (backup_id, body) VALUES (?, ?)");
    bodyInsert.bind(1, id).bindBlob(2, body);
    bodyInsert.run();
    tx.commit();
    return id;
}

std::vector<StoredBackup> ServerStore::backups(std::int64_t accountId)
{
    std::lock_guard guard(m_lock);
    Statement s(m_db.handle(),
        std::string("SELECT ") + kBackupColumns
            + " FROM backups b JOIN accounts a ON a.id = b.account_id WHERE b.account_id = ? ORDER BY b.id DESC");
    s.bind(1, accountId);
    std::vector<StoredBackup> out;
    while (s.step())
        out.push_back(readBackup(s));
    return out;
}

std::optional<StoredBackup> ServerStore::backup(std::int64_t accountId, std::int64_t id)
{
    std::lock_guard guard(m_lock);
    Statement s(m_db.handle(),
        std::string("SELECT ") + kBackupColumns
            + " FROM backups b JOIN accounts a ON a.id = b.account_id WHERE b.account_id = ? AND b.id = ?");
    s.bind(1, accountId).bind(2, id);
    if (!s.step())
        return std::nullopt;
    return readBackup(s);
}

std::optional<std::string> ServerStore::backupBody(std::int64_t accountId, std::int64_t id)
{
    std::lock_guard guard(m_lock);
    Statement s(m_db.handle(),
        "SELECT d.body FROM backup_bodies d JOIN backups b ON b.id = d.backup_id WHERE b.account_id = ? AND b.id = ?");
    s.bind(1, accountId).bind(2, id);
    if (!s.step())
        return std::nullopt;
    // The body comes back as raw bytes in a std::string.
    return s.text(0);
}

bool ServerStore::removeBackup(std::int64_t accountId, std::int64_t id)
{
    std::lock_guard guard(m_lock);
    SqliteTransaction tx(m_db);
    Statement s(m_db.handle(), "DELETE FROM backups WHERE account_id = ? AND id = ?");
    s.bind(1, accountId).bind(2, id).run();
    // No row for this account and id: nothing was deleted, so the body delete is skipped as well.
    if (m_db.changes() == 0)
        return false;
    Statement body(m_db.handle(), "DELETE FROM backup_bodies WHERE backup_id = ?");
    body.bind(1, id).run();
    tx.commit();
    return true;
}

BackupTotals ServerStore::totals(std::int64_t accountId)
{
    std::lock_guard guard(m_lock);
    Statement s(m_db.handle(),
        "SELECT COUNT(*), COALESCE(SUM(size), 0), COALESCE(SUM(total_records), 0), MAX(created_at) FROM backups "
        "WHERE account_id = ?");
    s.bind(1, accountId);
    BackupTotals t;
    if (s.step()) {
        t.count = s.integer(0);
        t.size = s.integer(1);
        t.records = s.integer(2);
        t.last = optText(s, 3);
    }
    return t;
}

} // namespace velmora::server
