/*
 * Converts sales and sale lines to and from field maps and database rows through one field table
 * per type. toMap and fromRow both go through these tables, and fromMap wraps its map in a MapRow
 * so maps and query rows share a single reader.
 */
#include "sales/vente.h"

#include "records/record_fields.h"

namespace velmora {

namespace {
// id is not listed, so toMap never carries an id and fromRow leaves it unset; callers handle the
// id separately.
constexpr rec::Fields kVenteFields {
    rec::field("clientId", &Vente::clientId),
    rec::field("date", &Vente::date),
    rec::field("total", &Vente::total),
    rec::field<rec::CreatedMs>("createdAt", &Vente::createdAt),
    rec::field("updatedAt", &Vente::updatedAt),
};

constexpr rec::Fields kDetailFields {
    rec::field("venteId", &VenteDetail::venteId),
    rec::field("produitId", &VenteDetail::produitId),
    rec::field("quantite", &VenteDetail::quantite),
    rec::field("prixUnitaire", &VenteDetail::prixUnitaire),
    rec::field("total", &VenteDetail::total),
};
} // namespace

// Only the client, total and updatedAt change; id, date and createdAt are kept from this sale.
Vente Vente::copyWith(qint64 newClientId, double newTotal, std::optional<qint64> newUpdatedAt) const
{
    Vente v = *this;
    v.clientId = newClientId;
    v.total = newTotal;
    v.updatedAt = newUpdatedAt;
    return v;
}

QVariantMap Vente::toMap() const { return kVenteFields.toMap(*this); }

Vente Vente::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Vente Vente::fromRow(const rec::Row& row) { return kVenteFields.read<Vente>(row); }

QVariantMap VenteDetail::toMap() const { return kDetailFields.toMap(*this); }

VenteDetail VenteDetail::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

VenteDetail VenteDetail::fromRow(const rec::Row& row) { return kDetailFields.read<VenteDetail>(row); }

} // namespace velmora
