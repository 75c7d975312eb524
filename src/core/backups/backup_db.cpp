/*
 * Runs the SQL that a backup and a restore need, on one connection held by reference: plain
 * transactions, row counts, a forward-only table reader, dropping and rebuilding indexes, and
 * clearing tables. Statements that must succeed go through run, which turns a failed execution
 * into a DatabaseError. beginRead, endRead and rollback ignore their result instead. A backup
 * brackets its reads with beginRead and endRead. A restore takes beginImmediate first and ends
 * with commit or rollback.
 */
#include "backups/backup_db.h"

#include "database/database_error.h"
#include "database/sql.h"

#include <QSqlError>
#include <QSqlRecord>

namespace velmora {

void BackupDB::beginRead() const { QSqlQuery(m_db).exec(QStringLiteral("BEGIN")); }

void BackupDB::endRead() const { QSqlQuery(m_db).exec(QStringLiteral("COMMIT")); }

qint64 BackupDB::rowCount(const QString& table) const
{
    // A failed statement and a missing result row both give 0, so callers that size progress treat
    // an uncountable table as empty.
    QSqlQuery count(m_db);
    if (count.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)) && count.next())
        return count.value(0).toLongLong();
    return 0;
}

BackupDB::TableRows::TableRows(QSqlDatabase& db, const QString& table)
    : m_query(db)
{
    // Forward-only mode lets the query drop each row once it has passed, instead of caching the
    // whole table, since the rows are read once in order.
    m_query.setForwardOnly(true);
    if (!m_query.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table)))
        throw DatabaseError::fromSql(m_query.lastError());
}

QStringList BackupDB::TableRows::columns() const
{
    const QSqlRecord record = m_query.record();
    QStringList names;
    names.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

bool BackupDB::TableRows::next()
{
    // QSqlQuery::next returns false both at the end and on a read error. Checking lastError
    // separates the two, so a failed read is not mistaken for the last row.
    if (m_query.next())
        return true;
    if (m_query.lastError().isValid())
        throw DatabaseError::fromSql(m_query.lastError());
    return false;
}

void BackupDB::beginImmediate() const
{
    QSqlQuery begin(m_db);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so a busy database fails here, before any
    // row has been read or changed.
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw DatabaseError::fromSql(begin.lastError());
}

void BackupDB::commit() const { run(QStringLiteral("COMMIT")); }

void BackupDB::rollback() const { QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK")); }

QList<QPair<QString, QString>> BackupDB::declaredIndexes(const QStringList& tables) const
{
    QSqlQuery q(m_db);
    // One "?" is placed per table, e.g. three tables give "IN (?,?,?)", and each name is then
    // bound in order. Indexes whose sql is NULL are the ones SQLite creates for constraints, so
    // they are left out.
    q.prepare(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name IN (%1)")
                  .arg(QStringList(tables.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    for (const QString& t : tables)
        q.addBindValue(t);
    if (!q.exec())
        throw DatabaseError::fromSql(q.lastError());
    QList<QPair<QString, QString>> out;
    while (q.next())
        out.append({ q.value(0).toString(), q.value(1).toString() });
    return out;
}

void BackupDB::dropIndex(const QString& name) const
{
    // Doubling each double quote keeps the name one quoted identifier, e.g. a"b becomes "a""b".
    run(QStringLiteral("DROP INDEX \"%1\"").arg(QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))));
}

void BackupDB::createIndex(const QString& statement) const { run(statement); }

void BackupDB::run(const QString& statement) const
{
    QSqlQuery q(m_db);
    if (!q.exec(statement))
        throw DatabaseError::fromSql(q.lastError());
}

bool BackupDB::tableExists(const QString& table) const { return sql::tableExists(m_db, table); }

QStringList BackupDB::columnNames(const QString& table) const
{
    try {
        return sql::columnNames(m_db, table);
    } catch (const DatabaseError&) {
        return {}; // read as an absent table
    }
}

void BackupDB::clearTable(const QString& table) const { run(QStringLiteral("DELETE FROM \"%1\"").arg(table)); }

} // namespace velmora
