/*
 * Reads and writes the depenses table through the shared sql helpers. Each expense is converted
 * with toMap, and the table's schema comes from schema::depenses.
 */
#include "expenses/depense_db.h"

#include "database/query_row.h"
#include "database/schema.h"
#include "database/sql.h"

namespace velmora {

void DepenseDB::createTable(QSqlDatabase& db) const { sql::exec(db, schema::depenses()); }

QList<Depense> DepenseDB::getAllDepenses() const
{
    return sql::selectRecords<Depense>(QStringLiteral("SELECT * FROM depenses"), {}, BadRows::Skip, QStringLiteral("DepenseDB"));
}

qint64 DepenseDB::create(const Depense& depense) const { return sql::insert(tableName, depense.toMap()); }

int DepenseDB::update(const Depense& depense) const
{
    // An expense without an id passes a null id. What the update then matches is up to
    // sql::updateById.
    return sql::updateById(tableName, depense.toMap(), depense.id ? QVariant(*depense.id) : QVariant());
}

int DepenseDB::remove(qint64 id) const { return sql::deleteById(tableName, id); }

} // namespace velmora
