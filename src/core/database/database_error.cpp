/*
 * Builds DatabaseError from Qt's SQL errors and sorts SQLite result codes into damage and
 * transient failures.
 */
#include "database/database_error.h"

#include <QSqlError>

namespace velmora {

namespace {
// SQLite's primary result codes.
enum : int {
    kPerm = 3,
    kBusy = 5,
    kLocked = 6,
    kNoMem = 7,
    kReadOnly = 8,
    kIoErr = 10,
    kCorrupt = 11,
    kFull = 13,
    kCantOpen = 14,
    kProtocol = 15,
    kAuth = 23,
    kNotADb = 26,
};
} // namespace

DatabaseError DatabaseError::fromSql(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    const QString detail = QStringLiteral("%1 (code %2)").arg(error.driverText(), error.nativeErrorCode());
    // The native code may be an extended code; its low byte is the primary code, e.g. 266 gives 10
    // (kIoErr). A non-numeric code gives 0, which neither check matches.
    return DatabaseError(messageOf(error), ok ? (code & 0xFF) : 0, detail);
}

QString DatabaseError::messageOf(const QSqlError& error)
{
    const QString text = error.databaseText();
    return text.isEmpty() ? error.text() : text;
}

bool DatabaseError::isDamage() const { return m_code == kNotADb || m_code == kCorrupt; }

// Codes not listed, including 0, count as lasting.
bool DatabaseError::isTransient() const
{
    switch (m_code) {
    case kPerm:
    case kBusy:
    case kLocked:
    case kNoMem:
    case kReadOnly:
    case kIoErr:
    case kFull:
    case kCantOpen:
    case kProtocol:
    case kAuth:
        return true;
    default:
        return false;
    }
}

} // namespace velmora
