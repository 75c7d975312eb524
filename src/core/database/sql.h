#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <initializer_list>

namespace velmora::sql {

// Small helpers over the shared connection. Every value is bound; identifiers passed here
// come from the program's own records and are checked to be plain names.

QSqlQuery exec(const QSqlDatabase& db, const QString& statement, const QVariantList& binds = {});
QSqlQuery exec(const QString& statement, const QVariantList& binds = {}); // on DatabaseService::database()

QList<QVariantMap> selectMaps(const QString& statement, const QVariantList& binds = {});
QVariant scalar(const QString& statement, const QVariantList& binds = {});

// INSERT INTO table (keys...) VALUES (?...); returns the new row id.
qint64 insert(const QString& table, const QVariantMap& values);
// UPDATE table SET k = ? ... WHERE id = ?; returns the number of rows changed.
int updateById(const QString& table, const QVariantMap& values, const QVariant& id);
int deleteById(const QString& table, const QVariant& id);

bool tableExists(const QSqlDatabase& db, const QString& table);
QStringList columnNames(const QSqlDatabase& db, const QString& table);

void checkIdentifier(const QString& name);

// One INSERT of rows rows into table, prepared once and run as often as wanted (bulk writes):
// INSERT INTO "table" ("c1",...) VALUES (?,...),(?,...); with no columns, DEFAULT VALUES.
// The table and column names come from the program or from the table's own column list.
class RowInsert {
public:
    // Throws DatabaseError when the statement cannot be prepared.
    RowInsert(const QSqlDatabase& db, const QString& table, const QStringList& columns, qsizetype rows = 1);

    void bind(int index, const QVariant& value) { m_query.bindValue(index, value); }
    // Runs the statement with the values bound; false, with the engine's message in *error, when it fails.
    bool exec(QString* error);
    // Binds values in order, runs the statement and returns the new row's id; throws DatabaseError.
    qint64 insert(std::initializer_list<QVariant> values);

private:
    QSqlQuery m_query;
};

} // namespace velmora::sql
