/*
 * Reads and writes the categories table with plain SQL through the sql helpers; the timestamps
 * come from Clock::nowMs, in milliseconds, not from the record.
 */
#include "catalogue/categorie_db.h"

#include "database/query_row.h"
#include "database/schema.h"
#include "database/sql.h"
#include "records/record_support.h"
#include "util/clock.h"

namespace velmora {

void CategorieDB::createTable(QSqlDatabase& db) const { sql::exec(db, schema::categories()); }

QList<Categorie> CategorieDB::getAllCategories() const
{
    return sql::selectRecords<Categorie>(
        QStringLiteral("SELECT * FROM categories"), {}, BadRows::Skip, QStringLiteral("CategorieDB"));
}

qint64 CategorieDB::create(const Categorie& categorie) const
{
    QSqlQuery q = sql::exec(QStringLiteral("INSERT INTO categories (nom, description, createdAt) VALUES (?,?,?)"),
        { rec::text(categorie.nom), rec::text(categorie.description), Clock::nowMs() });
    return q.lastInsertId().toLongLong();
}

int CategorieDB::update(const Categorie& categorie) const
{
    QSqlQuery q = sql::exec(QStringLiteral("UPDATE categories SET nom = ?, description = ?, updatedAt = ? WHERE id = ?"),
        { rec::text(categorie.nom), rec::text(categorie.description), Clock::nowMs(),
            categorie.id ? QVariant(*categorie.id) : QVariant() });
    // Rows changed: 0 when no row has that id.
    return q.numRowsAffected();
}

int CategorieDB::remove(qint64 id) const { return sql::deleteById(tableName, id); }

} // namespace velmora
