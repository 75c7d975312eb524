#pragma once

#include "database/bad_rows.h"
#include "sales/vente.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>

namespace velmora {

// Sales and their lines. Writing a line lowers the product's stock; deleting a sale gives
// the stock of its lines back (payments stay).
class VenteDB {
public:
    const QString tableName = QStringLiteral("ventes");
    const QString detailsTableName = QStringLiteral("vente_details");

    void createTables(QSqlDatabase& db) const;
    // Lists: a row that cannot be read is left out with a warning (BadRows).
    QList<Vente> getAllVentes() const;
    QList<Vente> getVentesByClientId(qint64 clientId) const;
    // One sale; none when it does not exist. A row that cannot be read is thrown.
    std::optional<Vente> getVente(qint64 id) const;
    QList<VenteDetail> getDetailsForVente(qint64 venteId, BadRows bad = BadRows::Skip) const;
    // The lines of every sale in one query (sale id -> its lines, in the order of their ids).
    QHash<qint64, QList<VenteDetail>> getDetailsByVente() const;
    // The sale with who recorded it and the amount handed over, when known, in one INSERT.
    qint64 createVente(const Vente& vente, const VenteCaisse& caisse = {}) const;
    // Who recorded the sale (with the account's name) and the amount handed over; empty for a
    // sale without them or that does not exist.
    VenteCaisse getCaisse(qint64 venteId) const;
    qint64 createVenteDetail(const VenteDetail& detail) const;
    int updateVente(const Vente& vente) const;
    int deleteVente(qint64 id) const;
    // Gives the stock of these lines (read inside the caller's transaction) back and deletes them.
    void removeDetails(const QList<VenteDetail>& lines) const;
};

} // namespace velmora
