#pragma once

#include <QString>

#include <stdexcept>

class QSqlError;

namespace velmora {

// Every failure of the data layer: SQLite's own message, or a row that breaks a record's rules.
class DatabaseError : public std::runtime_error {
public:
    // code: SQLite's primary result code when the engine reported the failure, 0 otherwise.
    explicit DatabaseError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_code(code)
    {
    }
    // SQLite's message (the driver's own text when the engine gave none) and result code.
    static DatabaseError fromSql(const QSqlError& error);

    const QString& message() const { return m_message; }
    int code() const { return m_code; }

    // The file is not a database or is damaged (SQLITE_NOTADB, SQLITE_CORRUPT).
    bool isDamage() const;
    // The file is busy, locked, read-only, unreachable or failing for now: trying again later may work.
    bool isTransient() const;

private:
    QString m_message;
    int m_code = 0;
};

// A row whose value is NULL where required, or of the wrong type; or a value that cannot be
// stored so that it reads back (a non-finite number, an invalid date).
class RecordError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// The file's schema version is above the one this program knows: it comes from a newer program.
class NewerDatabaseError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

} // namespace velmora
