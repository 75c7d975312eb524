#pragma once

#include "util/error.h"

#include <QString>

class QSqlError;

namespace velmora {

// Every failure of the data layer: SQLite's own message, or a row that breaks a record's rules
// (RecordError, records/record_support.h).
class DatabaseError : public Error {
public:
    // code: SQLite's primary result code when the engine reported the failure, 0 otherwise.
    explicit DatabaseError(const QString& message, int code = 0, const QString& detail = {})
        : Error(message, detail)
        , m_code(code)
    {
    }
    // SQLite's message (the driver's own text when the engine gave none) and result code; the
    // detail holds the driver's text and the extended code.
    static DatabaseError fromSql(const QSqlError& error);
    // The message fromSql gives, for a failure reported as a text.
    static QString messageOf(const QSqlError& error);

    int code() const { return m_code; }

    // The file is not a database or is damaged (SQLITE_NOTADB, SQLITE_CORRUPT).
    bool isDamage() const;
    // The file is busy, locked, read-only, unreachable or failing for now: trying again later may work.
    bool isTransient() const;

private:
    int m_code = 0;
};

// The file's schema version is above the one this program knows: it comes from a newer program.
class NewerDatabaseError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

} // namespace velmora
