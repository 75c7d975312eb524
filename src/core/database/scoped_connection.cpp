/*
 * Opens a uniquely named SQLite connection per job, optionally read-only, and removes it on
 * destruction; an open failure is kept as text.
 */
#include "database/scoped_connection.h"

#include <QAtomicInt>
#include <QSqlError>

namespace velmora {

namespace {
QAtomicInt g_counter;
}

ScopedConnection::ScopedConnection(const QString& path, bool readOnly)
    : m_name(QStringLiteral("velmora_job_%1").arg(g_counter.fetchAndAddRelaxed(1)))
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    if (readOnly)
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!m_db.open())
        m_error = m_db.lastError().text();
}

ScopedConnection::~ScopedConnection()
{
    m_db.close();
    // The handle is dropped first, so no reference remains when the connection is removed.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

} // namespace velmora
