#include "sales/vente_db.h"

#include "catalogue/stock_db.h"
#include "database/database_service.h"
#include "database/query_row.h"
#include "database/schema.h"
#include "database/sql.h"

namespace velmora {

void VenteDB::createTables(QSqlDatabase& db) const
{
    sql::exec(db, schema::ventes());
    sql::exec(db, schema::venteDetails());
}

QList<Vente> VenteDB::getAllVentes() const
{
    return sql::selectRecords<Vente>(QStringLiteral("SELECT * FROM ventes"), {}, BadRows::Skip, QStringLiteral("VenteDB"));
}

QList<Vente> VenteDB::getVentesByClientId(qint64 clientId) const
{
    return sql::selectRecords<Vente>(
        QStringLiteral("SELECT * FROM ventes WHERE clientId = ?"), { clientId }, BadRows::Skip, QStringLiteral("VenteDB"));
}

QList<VenteDetail> VenteDB::getDetailsForVente(qint64 venteId, BadRows bad) const
{
    return sql::selectRecords<VenteDetail>(
        QStringLiteral("SELECT * FROM vente_details WHERE venteId = ?"), { venteId }, bad, QStringLiteral("VenteDB"));
}

QHash<qint64, QList<VenteDetail>> VenteDB::getDetailsByVente() const
{
    QSqlQuery query = sql::exec(QStringLiteral("SELECT * FROM vente_details ORDER BY id"));
    const sql::QueryRow row(query);
    QHash<qint64, QList<VenteDetail>> out;
    while (query.next()) {
        try {
            VenteDetail detail = VenteDetail::fromRow(row);
            out[detail.venteId].append(std::move(detail));
        } catch (const RecordError& e) {
            sql::logSkippedRow(QStringLiteral("VenteDB"), row, e);
        }
    }
    sql::throwIfFailed(query);
    return out;
}

qint64 VenteDB::createVente(const Vente& vente) const { return sql::insert(tableName, vente.toMap()); }

qint64 VenteDB::createVenteDetail(const VenteDetail& detail) const
{
    return DatabaseService::transaction([&] {
        StockDB::moveProductStock(detail.produitId, -detail.quantite);
        return sql::insert(detailsTableName, detail.toMap());
    });
}

int VenteDB::updateVente(const Vente& vente) const
{
    return sql::updateById(tableName, vente.toMap(), vente.id ? QVariant(*vente.id) : QVariant());
}

int VenteDB::deleteVente(qint64 id) const
{
    return DatabaseService::transaction([&] {
        // Inside this transaction the lines just read are all the sale's lines: deleting them
        // by id avoids a second scan of vente_details, which has no index on venteId.
        removeDetails(getDetailsForVente(id, BadRows::Fail));
        return sql::deleteById(tableName, id);
    });
}

void VenteDB::removeDetails(const QList<VenteDetail>& lines) const
{
    for (const auto& line : lines)
        StockDB::moveProductStock(line.produitId, line.quantite);
    for (const auto& line : lines)
        sql::deleteById(detailsTableName, *line.id);
}

} // namespace velmora
