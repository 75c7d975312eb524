/*
 * Reads and writes supplier rows of the fournisseurs table through the shared sql helpers, each
 * record going in and out as the map given by toMap(). Only the full list skips unreadable rows,
 * under the log tag FournisseurDB.
 */
#include "database/fournisseur_db.h"

#include "database/query_row.h"
#include "database/schema.h"
#include "database/sql.h"

namespace velmora {

void FournisseurDB::createTable(QSqlDatabase& db) const { sql::exec(db, schema::fournisseurs()); }

QList<Fournisseur> FournisseurDB::getAllFournisseurs() const
{
    return sql::selectRecords<Fournisseur>(
        QStringLiteral("SELECT * FROM fournisseurs"), {}, BadRows::Skip, QStringLiteral("FournisseurDB"));
}

std::optional<Fournisseur> FournisseurDB::getFournisseurById(qint64 id) const
{
    const auto rows = sql::selectRecords<Fournisseur>(QStringLiteral("SELECT * FROM fournisseurs WHERE id = ?"), { id });
    // The lookup by id uses the helper's default bad-row handling, and only the first row is kept.
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

qint64 FournisseurDB::create(const Fournisseur& record) const { return sql::insert(tableName, record.toMap()); }

int FournisseurDB::update(const Fournisseur& record) const
{
    // A record without an id sends a null QVariant, leaving that case to sql::updateById.
    return sql::updateById(tableName, record.toMap(), record.id ? QVariant(*record.id) : QVariant());
}

int FournisseurDB::remove(qint64 id) const { return sql::deleteById(tableName, id); }

} // namespace velmora
