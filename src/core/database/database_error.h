#pragma once

#include <QString>

#include <stdexcept>

namespace velmora {

// Every failure of the data layer: SQLite's own message, or a row that breaks a record's rules.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A row whose value is NULL where required, or of the wrong type.
class RecordError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

} // namespace velmora
