/*
 * Defines the shared client and supplier access once for any record type with an id and toMap,
 * building each statement from the table name given at construction.
 */
#include "database/contact_db.h"

#include "database/query_row.h"
#include "database/sql.h"

namespace velmora {

template <typename T>
ContactDB<T>::ContactDB(const QString& table, const QString& schema, const QString& logName)
    : tableName(table)
    , m_schema(schema)
    , m_logName(logName)
{
}

template <typename T> void ContactDB<T>::createTable(QSqlDatabase& db) const { sql::exec(db, m_schema); }

template <typename T> QList<T> ContactDB<T>::getAll() const
{
    // The table name is spliced into the statement text; only the id is bound.
    return sql::selectRecords<T>(QStringLiteral("SELECT * FROM %1").arg(tableName), {}, BadRows::Skip, m_logName);
}

template <typename T> std::optional<T> ContactDB<T>::getById(qint64 id) const
{
    const auto rows = sql::selectRecords<T>(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(tableName), { id });
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

template <typename T> qint64 ContactDB<T>::create(const T& record) const { return sql::insert(tableName, record.toMap()); }

template <typename T> int ContactDB<T>::update(const T& record) const
{
    return sql::updateById(tableName, record.toMap(), record.id ? QVariant(*record.id) : QVariant());
}

template <typename T> int ContactDB<T>::remove(qint64 id) const { return sql::deleteById(tableName, id); }

// Only these two instantiations are compiled here, matching the extern declarations in the header;
// any other record type would find no definitions at link time.
template class ContactDB<Client>;
template class ContactDB<Fournisseur>;

} // namespace velmora
