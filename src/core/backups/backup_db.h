#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace velmora {

// The statements of a backup and of a restore, on the connection they run on (a connection of
// their own, see ScopedConnection). Table names come from the program's list of backed-up tables.
// Every failure throws DatabaseError with SQLite's message.
class BackupDB {
public:
    explicit BackupDB(QSqlDatabase& db)
        : m_db(db)
    {
    }

    // A read transaction, so that the tables read agree with each other; neither fails.
    void beginRead() const;
    void endRead() const;
    // The number of rows of table; 0 when it cannot be counted.
    qint64 rowCount(const QString& table) const;

    // Every row of one table with all its columns, read forward once.
    class TableRows {
    public:
        TableRows(QSqlDatabase& db, const QString& table);
        QStringList columns() const;
        // The next row; false after the last one (throws when the read fails on the way).
        bool next();
        QVariant value(int column) const { return m_query.value(column); }

    private:
        QSqlQuery m_query;
    };
    TableRows rows(const QString& table) const { return TableRows(m_db, table); }

    // The write lock, taken before anything is read for the write.
    void beginImmediate() const;
    void commit() const;
    // Undoes the open transaction; a failure here changes nothing more.
    void rollback() const;

    // The indexes declared on these tables by their own statements (not those that come with a
    // constraint), as name and statement.
    QList<QPair<QString, QString>> declaredIndexes(const QStringList& tables) const;
    void dropIndex(const QString& name) const;
    // Runs an index's own statement again (as declaredIndexes gave it).
    void createIndex(const QString& statement) const;
    bool tableExists(const QString& table) const;
    // The local table's columns; empty when the table is absent or cannot be read.
    QStringList columnNames(const QString& table) const;
    void clearTable(const QString& table) const;
    QSqlDatabase& database() const { return m_db; }

private:
    void run(const QString& statement) const;

    QSqlDatabase& m_db;
};

} // namespace velmora
