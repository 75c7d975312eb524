#pragma once

#include "database/database_error.h"
#include "database/sql.h"
#include "models/record_support.h"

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

// Runs the statement and builds one record per row with R::fromRow; a row that breaks the
// record's rules fails the whole read (RecordError).
template <typename R> QList<R> selectRecords(const QString& statement, const QVariantList& binds = {})
{
    QSqlQuery query = exec(statement, binds);
    const QueryRow row(query);
    QList<R> out;
    while (query.next())
        out.append(R::fromRow(row));
    throwIfFailed(query);
    return out;
}

} // namespace velmora::sql
