#pragma once

#include <QSqlDatabase>
#include <QString>

namespace velmora {

// A connection of its own to a database file, for work done away from the shared connection
// (a background job on another thread). Opened on construction, closed and removed on
// destruction, on the thread that created it.
class ScopedConnection {
public:
    ScopedConnection(const QString& path, bool readOnly);
    ~ScopedConnection();
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    bool isOpen() const { return m_db.isOpen(); }
    QString errorText() const { return m_error; }
    QSqlDatabase& database() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
    QString m_error;
};

} // namespace velmora
