#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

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

} // namespace velmora::sql
