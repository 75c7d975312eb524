#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora::server {

class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& message, int code = 0)
        : std::runtime_error(message)
        , m_code(code)
    {
    }
    int code() const { return m_code; } // SQLite's extended result code; 0 when none
    // No room left to write, or the disk refused the write.
    bool isWriteFailure() const { return (m_code & 0xff) == SQLITE_FULL || (m_code & 0xff) == SQLITE_IOERR; }
    bool isDiskFull() const { return (m_code & 0xff) == SQLITE_FULL; }

private:
    int m_code;
};

// A prepared statement; values are bound by position from 1. Throws StoreError.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view text); // the text must outlive step()
    Statement& bindBlob(int index, std::string_view bytes); // idem
    Statement& bindNull(int index);

    bool step(); // true while a row is available
    void run(); // steps to the end

    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// One connection to a SQLite file.
class SqliteDb {
public:
    explicit SqliteDb(const std::string& path);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    sqlite3* handle() const { return m_db; }
    void exec(const char* sql);
    std::int64_t lastInsertId() const;
    int changes() const;

private:
    sqlite3* m_db = nullptr;
};

// BEGIN IMMEDIATE ... COMMIT; rolled back when left without commit().
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDb& db);
    ~SqliteTransaction();
    void commit();

private:
    SqliteDb& m_db;
    bool m_done = false;
};

} // namespace velmora::server
