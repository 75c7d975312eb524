#pragma once

#include "database/database_service.h"
#include "database/sql.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace velmora::readmodel {

// The pieces the registers' read models share: tables beside the records, kept by triggers that
// queue the ids a write touches, and searched through an FTS5 trigram index.

struct TriggerDef {
    const char* name;
    const char* statement;
};
bool triggerExists(const QSqlDatabase& db, const char* name);

// "?,?,?" for n values, and ids as values to bind.
QString placeholders(qsizetype n);
QVariantList variants(const QList<qint64>& ids);

// A search of fewer characters cannot use a trigram index.
constexpr int kTrigram = 3;

// The term keeping the rows whose searched text holds needle (already lower-cased): through the
// trigram index ftsTable (its rowid the model's idColumn) from three characters on, unless scan
// asks to test each row's text. False when nothing can match (a needle holding the texts'
// separator); no term for an empty needle.
bool searchTerm(const QString& needle, const QString& ftsTable, const QString& idColumn, bool scan, QStringList* terms,
    QVariantList* binds, bool* bySearchIndex);

// Rows inserted into a model's table a batch at a time, one value per column in order.
class RowWriter {
public:
    RowWriter(const QSqlDatabase& db, QString table, QStringList columns);
    void add(QVariantList values); // throws DatabaseError
    void flush();

private:
    static constexpr qsizetype kBatch = 50;
    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    QList<QVariantList> m_rows;
    std::optional<sql::RowInsert> m_full;
};

// A transaction on db: the shared connection's scope (a savepoint when one is open), else the
// connection's own.
class Scope {
public:
    explicit Scope(const QSqlDatabase& db);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    void commit();

private:
    QSqlDatabase m_db;
    std::optional<DatabaseService::Transaction> m_shared;
    bool m_done = false;
};

} // namespace velmora::readmodel
