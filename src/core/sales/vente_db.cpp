/*
 * Reads and writes sales and their lines in the ventes and vente_details tables. Creating or
 * removing a line also moves the product's stock by its quantity inside one transaction, so the
 * line and the stock change are written together. List reads skip unreadable rows with a log
 * entry, while single-sale reads and deletion fail on them. Cashier data (userId, montantVerse) is
 * stored on the sale row but kept outside the Vente record.
 */
#include "sales/vente_db.h"

#include "catalogue/stock_db.h"
#include "database/database_service.h"
#include "database/query_row.h"
#include "database/schema.h"
#include "database/sql.h"

#include <cmath>

namespace velmora {

void VenteDB::createTables(QSqlDatabase& db) const
{
    sql::exec(db, schema::ventes());
    sql::exec(db, schema::venteDetails());
}

QList<Vente> VenteDB::getAllVentes() const
{
    // Skip leaves an unreadable sale out of the list and logs it, instead of failing the whole
    // read.
    return sql::selectRecords<Vente>(QStringLiteral("SELECT * FROM ventes"), {}, BadRows::Skip, QStringLiteral("VenteDB"));
}

QList<Vente> VenteDB::getVentesByClientId(qint64 clientId) const
{
    return sql::selectRecords<Vente>(
        QStringLiteral("SELECT * FROM ventes WHERE clientId = ?"), { clientId }, BadRows::Skip, QStringLiteral("VenteDB"));
}

std::optional<Vente> VenteDB::getVente(qint64 id) const
{
    const QList<Vente> found = sql::selectRecords<Vente>(
        QStringLiteral("SELECT * FROM ventes WHERE id = ?"), { id }, BadRows::Fail, QStringLiteral("VenteDB"));
    return found.isEmpty() ? std::nullopt : std::optional<Vente>(found.first());
}

QList<VenteDetail> VenteDB::getDetailsForVente(qint64 venteId, BadRows bad) const
{
    return sql::selectRecords<VenteDetail>(
        QStringLiteral("SELECT * FROM vente_details WHERE venteId = ?"), { venteId }, bad, QStringLiteral("VenteDB"));
}

QHash<qint64, QList<VenteDetail>> VenteDB::getDetailsByVente() const
{
    // Ordering by id keeps each sale's lines in creation order within its list.
    QSqlQuery query = sql::exec(QStringLiteral("SELECT * FROM vente_details ORDER BY id"));
    const sql::QueryRow row(query);
    QHash<qint64, QList<VenteDetail>> out;
    while (query.next()) {
        try {
            VenteDetail detail = VenteDetail::fromRow(row);
            out[detail.venteId].append(std::move(detail));
        } catch (const RecordError& e) {
            // The bad line is logged and left out; query errors are still thrown after the loop.
            sql::logSkippedRow(QStringLiteral("VenteDB"), row, e);
        }
    }
    sql::throwIfFailed(query);
    return out;
}

qint64 VenteDB::createVente(const Vente& vente, const VenteCaisse& caisse) const
{
    QVariantMap values = vente.toMap();
    // Cashier columns are added only when known, so an unknown user or amount is simply left out
    // of the insert.
    if (caisse.userId)
        values.insert(QStringLiteral("userId"), *caisse.userId);
    if (caisse.montantVerse)
        values.insert(QStringLiteral("montantVerse"), *caisse.montantVerse);
    return sql::insert(tableName, values);
}

VenteCaisse VenteDB::getCaisse(qint64 venteId) const
{
    QSqlQuery query = sql::exec(QStringLiteral("SELECT v.userId, v.montantVerse, u.nomComplet, u.username FROM ventes v "
                                               "LEFT JOIN users u ON u.id = v.userId WHERE v.id = ?"),
        { venteId });
    VenteCaisse out;
    if (!query.next())
        return out;
    if (!query.value(0).isNull())
        out.userId = query.value(0).toLongLong();
    bool ok = false;
    const double verse = query.value(1).toDouble(&ok);
    // The amount is kept only when it is non-null, numeric and finite; for example the text "abc"
    // gives ok false and leaves it unset.
    if (!query.value(1).isNull() && ok && std::isfinite(verse))
        out.montantVerse = verse;
    const QString nom = query.value(2).toString().trimmed();
    // A blank full name, after trimming, falls back to the login; for example "  " and "ana" gives
    // "ana".
    out.caissier = nom.isEmpty() ? query.value(3).toString().trimmed() : nom;
    return out;
}

qint64 VenteDB::createVenteDetail(const VenteDetail& detail) const
{
    return DatabaseService::transaction([&] {
        // Selling 3 units moves the stock by -3, in the same transaction as the insert of the
        // line.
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
    // Every line's stock is given back before any line is deleted; each line must carry its id, as
    // lines read from the table do.
    for (const auto& line : lines)
        StockDB::moveProductStock(line.produitId, line.quantite);
    for (const auto& line : lines)
        sql::deleteById(detailsTableName, *line.id);
}

} // namespace velmora
