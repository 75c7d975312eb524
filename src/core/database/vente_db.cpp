/*
 * Reads and writes sales (ventes) and their lines (vente_details), keeping product stock in step
 * with the lines. Writing a line takes its quantity off the product's stock, and deleting a sale
 * puts every line's quantity back. Each of these runs inside one DatabaseService transaction
 * callback, so stock and rows change in the same unit of work.
 */
#include "database/vente_db.h"

#include "database/database_service.h"
#include "database/schema.h"
#include "database/sql.h"
#include "database/stock_db.h"

namespace velmora {

void VenteDB::createTables(QSqlDatabase& db) const
{
    sql::exec(db, schema::ventes());
    sql::exec(db, schema::venteDetails());
}

QList<Vente> VenteDB::getAllVentes() const
{
    QList<Vente> out;
    for (const auto& row : sql::selectMaps(QStringLiteral("SELECT * FROM ventes")))
        out << Vente::fromMap(row);
    return out;
}

QList<Vente> VenteDB::getVentesByClientId(qint64 clientId) const
{
    QList<Vente> out;
    for (const auto& row : sql::selectMaps(QStringLiteral("SELECT * FROM ventes WHERE clientId = ?"), { clientId }))
        out << Vente::fromMap(row);
    return out;
}

QList<VenteDetail> VenteDB::getDetailsForVente(qint64 venteId) const
{
    QList<VenteDetail> out;
    for (const auto& row : sql::selectMaps(QStringLiteral("SELECT * FROM vente_details WHERE venteId = ?"), { venteId }))
        out << VenteDetail::fromMap(row);
    return out;
}

qint64 VenteDB::createVente(const Vente& vente) const { return sql::insert(tableName, vente.toMap()); }

qint64 VenteDB::createVenteDetail(const VenteDetail& detail) const
{
    // The stock move comes before the line insert, and the callback's return value, the new line's
    // id, is what the method returns.
    return DatabaseService::transaction([&] {
        StockDB::moveProductStock(detail.produitId, -detail.quantite);
        return sql::insert(detailsTableName, detail.toMap());
    });
}

int VenteDB::updateVente(const Vente& vente) const
{
    // A Vente without an id binds a null, and id = NULL matches no row, so 0 is returned.
    return sql::updateById(tableName, vente.toMap(), vente.id ? QVariant(*vente.id) : QVariant());
}

int VenteDB::deleteVente(qint64 id) const
{
    return DatabaseService::transaction([&] {
        // Lines are read before they are deleted, because their quantities are needed to restore
        // stock. The sale row itself goes last, and its affected-row count is returned.
        for (const auto& line : getDetailsForVente(id))
            StockDB::moveProductStock(line.produitId, line.quantite);
        sql::exec(QStringLiteral("DELETE FROM vente_details WHERE venteId = ?"), { id });
        return sql::deleteById(tableName, id);
    });
}

} // namespace velmora
