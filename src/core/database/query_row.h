#pragma once

#include "database/bad_rows.h"
#include "database/database_error.h"
#include "database/sql.h"
#include "records/record_support.h"

#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <vector>

namespace velmora::sql {

// The current row of a query, read by column name straight from the query: no map is built
// per row. Column positions are resolved once per key.
class QueryRow final : public rec::Row {
public:
    explicit QueryRow(const QSqlQuery& query);
    QVariant value(const char* key) const override;

private:
    struct Slot {
        const char* key;
        int index; // -1: no such column
    };
    const QSqlQuery& m_query;
    QStringList m_names;
    mutable std::vector<Slot> m_slots;
};

// Throws DatabaseError when stepping through the query's rows failed.
inline void throwIfFailed(const QSqlQuery& query)
{
    if (query.lastError().isValid())
        throw DatabaseError::fromSql(query.lastError());
}

// Logs "⚠️ [{logName}] Ligne illisible ignorée (id {id}) : {error}" for a row left out.
void logSkippedRow(const QString& logName, const rec::Row& row, const RecordError& error);

// Runs the statement and builds one record per row with R::fromRow. A row that breaks the
// record's rules fails the whole read (RecordError), or with BadRows::Skip is left out, logged
// as a warning under logName, and the other rows are read.
template <typename R>
QList<R> selectRecords(
    const QString& statement, const QVariantList& binds = {}, BadRows bad = BadRows::Fail, const QString& logName = {})
{
    QSqlQuery query = exec(statement, binds);
    const QueryRow row(query);
    QList<R> out;
    while (query.next()) {
        if (bad == BadRows::Fail) {
            out.append(R::fromRow(row));
            continue;
        }
        try {
            out.append(R::fromRow(row));
        } catch (const RecordError& e) {
            logSkippedRow(logName, row, e);
        }
    }
    throwIfFailed(query);
    return out;
}

} // namespace velmora::sql
