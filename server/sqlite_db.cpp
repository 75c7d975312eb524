/*
 * Thin owners of SQLite handles that turn each failing call into a StoreError carrying
 * sqlite3_errmsg and the extended result code. SqliteDb owns the connection. Statement owns one
 * prepared statement on it and must be destroyed before that connection closes. SqliteTransaction
 * wraps work in BEGIN IMMEDIATE and COMMIT. The usual order is to prepare, bind by position, call
 * step until it returns false, and read columns only after a step that returned true.
 */
#include "sqlite_db.h"

namespace velmora::server {

namespace {
// The extended code is kept whole; StoreError masks its low byte to get the primary code such as
// SQLITE_FULL.
[[noreturn]] void fail(sqlite3* db) { throw StoreError(sqlite3_errmsg(db), sqlite3_extended_errcode(db)); }
} // namespace

Statement::Statement(sqlite3* db, std::string_view sql)
    : m_db(db)
{
    // The explicit length lets sql be a view without a terminating zero; only the first statement
    // is compiled and any tail is ignored.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
        fail(db);
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

Statement& Statement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        fail(m_db);
    return *this;
}

Statement& Statement::bind(int index, double value)
{
    if (sqlite3_bind_double(m_stmt, index, value) != SQLITE_OK)
        fail(m_db);
    return *this;
}

Statement& Statement::bind(int index, std::string_view text)
{
    if (sqlite3_bind_text64(m_stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK)
        fail(m_db);
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes)
{
    if (sqlite3_bind_blob64(m_stmt, index, bytes.data(), bytes.size(), SQLITE_STATIC) != SQLITE_OK)
        fail(m_db);
    return *this;
}

Statement& Statement::bindNull(int index)
{
    if (sqlite3_bind_null(m_stmt, index) != SQLITE_OK)
        fail(m_db);
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any other code, such as SQLITE_BUSY once the busy timeout has run out, throws.
    fail(m_db);
}

void Statement::run()
{
    // Rows produced are discarded; meant for INSERT, UPDATE and DELETE.
    while (step()) { }
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

double Statement::real(int column) const { return sqlite3_column_double(m_stmt, column); }

std::string Statement::text(int column) const
{
    // Read as a blob so the bytes come back unconverted, embedded zeros included; a NULL column
    // gives an empty string.
    const void* data = sqlite3_column_blob(m_stmt, column);
    const int size = sqlite3_column_bytes(m_stmt, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
}

bool Statement::isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

SqliteDb::SqliteDb(const std::string& path)
{
    // FULLMUTEX serializes use of the connection, so several threads may call it.
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK) {
        // SQLite can return a handle even when opening fails; it still has to be closed, and
        // closing a null handle does nothing.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "impossible d'ouvrir la base";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StoreError(message);
    }
    // Waits up to 5000 ms for another connection's lock before a call fails with SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 5000);
}

SqliteDb::~SqliteDb() { sqlite3_close(m_db); }

void SqliteDb::exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(m_db);
        sqlite3_free(error);
        throw StoreError(message, sqlite3_extended_errcode(m_db));
    }
}

std::int64_t SqliteDb::lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }

int SqliteDb::changes() const { return sqlite3_changes(m_db); }

SqliteTransaction::SqliteTransaction(SqliteDb& db)
    : m_db(db)
{
    // IMMEDIATE takes the write lock at once, so lock waits happen here rather than partway
    // through the writes.
    m_db.exec("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction()
{
    // The rollback result is ignored because a destructor must not throw; this path runs when an
    // exception unwinds past the transaction.
    if (!m_done)
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit()
{
    // If COMMIT throws, m_done stays false and the destructor rolls back.
    m_db.exec("COMMIT");
    m_done = true;
}

} // namespace velmora::server
