/*
 * Reads and writes the produits table by handing a fixed statement or the product's column map to
 * the shared sql helpers.
 */
#include "database/produit_db.h"

#include "database/query_row.h"
#include "database/schema.h"
#include "database/sql.h"

namespace velmora {

void ProduitDB::createTable(QSqlDatabase& db) const { sql::exec(db, schema::produits()); }

QList<Produit> ProduitDB::getAllProduits() const { return sql::selectRecords<Produit>(QStringLiteral("SELECT * FROM produits")); }

qint64 ProduitDB::create(const Produit& produit) const { return sql::insert(tableName, produit.toMap()); }

int ProduitDB::update(const Produit& produit) const
{
    // A product without an id is passed to updateById as a null QVariant.
    return sql::updateById(tableName, produit.toMap(), produit.id ? QVariant(*produit.id) : QVariant());
}

int ProduitDB::remove(qint64 id) const { return sql::deleteById(tableName, id); }

} // namespace velmora
