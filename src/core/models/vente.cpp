/*
 * Holds the sale record and its detail lines: conversions to and from column maps, a changed copy,
 * and the amount paid so far, summed from the sale's payments.
 */
#include "models/vente.h"

#include "database/database_error.h"
#include "database/payment_db.h"
#include "models/record_support.h"
#include "util/clock.h"

namespace velmora {

Vente Vente::copyWith(qint64 newClientId, double newTotal, std::optional<qint64> newUpdatedAt) const
{
    // Copy with the client, total and updatedAt replaced, so passing no updatedAt clears it.
    Vente v = *this;
    v.clientId = newClientId;
    v.total = newTotal;
    v.updatedAt = newUpdatedAt;
    return v;
}

// Needs a sale with an id: without one it throws DatabaseError before any lookup. Each call reads
// the payments afresh through a new PaymentDB and adds their amounts, giving 0 when there are
// none; for example, payments of 1500 and 2500 give 4000.
double Vente::totalPaye() const
{
    if (!id)
        throw DatabaseError(QStringLiteral("La vente n'a pas d'identifiant"));
    double sum = 0;
    for (const auto& p : PaymentDB().getPaymentsByVenteId(*id, BadRows::Fail))
        sum += p.amount;
    return sum;
}

QVariantMap Vente::toMap() const
{
    QVariantMap m;
    if (id)
        m.insert(QStringLiteral("id"), *id);
    m.insert(QStringLiteral("clientId"), clientId);
    m.insert(QStringLiteral("date"), rec::toMs(date));
    m.insert(QStringLiteral("total"), total);
    // A sale without createdAt gets the current milliseconds at each call.
    m.insert(QStringLiteral("createdAt"), createdAt ? *createdAt : Clock::nowMs());
    m.insert(QStringLiteral("updatedAt"), rec::nullable(updatedAt));
    return m;
}

Vente Vente::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Vente Vente::fromRow(const rec::Row& m)
{
    Vente v;
    v.id = rec::optInt(m, "id");
    v.clientId = rec::reqInt(m, "clientId");
    v.date = rec::reqDateTime(m, "date");
    v.total = rec::reqNumber(m, "total");
    v.createdAt = rec::optInt(m, "createdAt");
    v.updatedAt = rec::optInt(m, "updatedAt");
    return v;
}

QVariantMap VenteDetail::toMap() const
{
    QVariantMap m;
    if (id)
        m.insert(QStringLiteral("id"), *id);
    m.insert(QStringLiteral("venteId"), venteId);
    m.insert(QStringLiteral("produitId"), produitId);
    m.insert(QStringLiteral("quantite"), quantite);
    m.insert(QStringLiteral("prixUnitaire"), prixUnitaire);
    m.insert(QStringLiteral("total"), total);
    return m;
}

VenteDetail VenteDetail::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

// A detail line needs every column, and an integer price or total is widened.
VenteDetail VenteDetail::fromRow(const rec::Row& m)
{
    VenteDetail d;
    d.id = rec::optInt(m, "id");
    d.venteId = rec::reqInt(m, "venteId");
    d.produitId = rec::reqInt(m, "produitId");
    d.quantite = rec::reqInt(m, "quantite");
    d.prixUnitaire = rec::reqNumber(m, "prixUnitaire");
    d.total = rec::reqNumber(m, "total");
    return d;
}

} // namespace velmora
