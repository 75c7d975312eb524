#pragma once

#include "database/database_service.h"
#include "database/query_row.h"
#include "database/sql.h"
#include "records/record_support.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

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

// The readable records the statement selects, in its order (a row that does not read is left
// out, as when the whole table is read).
template <typename Record> QList<Record> readRecords(const QSqlDatabase& db, const QString& statement, const QVariantList& binds)
{
    QSqlQuery query = sql::exec(db, statement, binds);
    const sql::QueryRow row(query);
    QList<Record> out;
    while (query.next()) {
        try {
            out.append(Record::fromRow(row));
        } catch (const RecordError&) {
        }
    }
    sql::throwIfFailed(query);
    return out;
}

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

// The terms keeping the rows whose column lies within the bounds (none: no term); false when no
// value can (a bound that is not a number, a minimum of +infinity or a maximum of -infinity).
bool boundTerms(
    const QString& column, std::optional<double> minimum, std::optional<double> maximum, QStringList* terms, QVariantList* binds);

// " ORDER BY key ASC|DESC, id": equal keys in the order of their ids whichever way the key goes
// (the id alone when it is the key).
QString orderBy(const QString& key, const QString& idColumn, bool ascending);
// " WHERE a AND b", or nothing without terms.
QString whereOf(const QStringList& terms);

// A sum of doubles as the lists add them, one after the other in their order. sumColumns gives
// three aggregate columns over values; wholeSum reads them from column first on: the sum when
// every value is whole and it stays below 2^53 (then any order gives the same), else none, and
// the values are then added in order by sumInOrder.
QString sumColumns(const QString& values);
std::optional<double> wholeSum(const QSqlQuery& query, int first);
double sumInOrder(
    const QSqlDatabase& db, const QString& values, const QString& from, const QVariantList& binds, const QString& order);

// Runs chunk on the queued ids, a few hundred at a time (in, their "(?,?,…)" and binds, their
// values), until the queue is empty; chunk takes them off the queue.
void forEachQueuedChunk(const QSqlDatabase& db, const QString& queue, const QString& idColumn,
    const std::function<void(const QList<qint64>& ids, const QString& in, const QVariantList& binds)>& chunk);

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

// A register's read model over one record table: table holds one row per readable record
// (idColumn its record's id) with what the list shows, sorts and searches (its text in a
// column named recherche, indexed by the trigram table table_fts, unless the model is not
// searched); table_a_jour queues the ids
// a write touches (sourceTriggers fill it); table_etat keeps the model's fingerprint (version
// and time zone).
struct ModelDef {
    QString table;
    QString idColumn;
    QString columns; // the table's column definitions, the id first
    QStringList sources; // the tables the model follows: without them there is no model
    std::vector<TriggerDef> sourceTriggers;
    std::vector<const char*> indexes;
    int version = 1;
    QString buildMessage; // logged with the number of records when the model is built
    // Writes the model rows of the records with these ids (their old rows are gone).
    std::function<void(const QSqlDatabase&, const QList<qint64>& ids)> write;
    bool searched = true; // false: no recherche column, no trigram table
};

// Builds the model at an opening when it is new, when a trigger is missing or when its
// fingerprint changed.
void ensureModel(const QSqlDatabase& db, const ModelDef& model);
void dropModel(const QSqlDatabase& db, const ModelDef& model);
// Recomputes the queued rows in one transaction; true when there were some.
bool catchUpModel(const QSqlDatabase& db, const ModelDef& model);

// Values read from a model (counts, figures), per database file and key, kept while the model
// is unchanged.
template <typename T> class KeptValues {
public:
    std::optional<T> find(const QSqlDatabase& db, const QString& key)
    {
        QMutexLocker locker(&m_lock);
        const auto file = m_values.constFind(db.databaseName());
        if (file == m_values.constEnd())
            return std::nullopt;
        const auto it = file->constFind(key);
        return it == file->constEnd() ? std::nullopt : std::optional<T>(*it);
    }
    void keep(const QSqlDatabase& db, const QString& key, const T& value)
    {
        QMutexLocker locker(&m_lock);
        m_values[db.databaseName()].insert(key, value);
    }
    void clear(const QSqlDatabase& db)
    {
        QMutexLocker locker(&m_lock);
        m_values.remove(db.databaseName());
    }

private:
    QMutex m_lock;
    QHash<QString, QHash<QString, T>> m_values;
};

} // namespace velmora::readmodel
