/*
 * Maps requests and their lines to and from key-value maps and database rows through one field
 * table per struct, so toMap, fromMap and fromRow share the same keys; copyWith builds an edited
 * copy from a set of optional changes.
 */
#include "requests/demande.h"

#include "records/record_fields.h"

namespace velmora {

namespace {
// One entry per stored column of a request, each naming its key and member; the same table serves
// toMap and read, so a key renamed here changes both directions at once.
constexpr rec::Fields kDemandeFields {
    rec::field("clientId", &Demande::clientId),
    rec::field<rec::Text>("type", &Demande::type),
    rec::field("date", &Demande::date),
    rec::field("total", &Demande::total),
    rec::field<rec::Text>("statut", &Demande::statut),
    rec::field("observations", &Demande::observations),
    rec::field("dateValidite", &Demande::dateValidite),
    rec::field<rec::CreatedMs>("createdAt", &Demande::createdAt),
    rec::field("updatedAt", &Demande::updatedAt),
};

// The line columns, used the same way; demandeId is written as the line holds it, so saveDemande
// sets it on each line before writing.
constexpr rec::Fields kDetailFields {
    rec::field("demandeId", &DemandeDetail::demandeId),
    rec::field("produitId", &DemandeDetail::produitId),
    rec::field("quantite", &DemandeDetail::quantite),
    rec::field("prixUnitaire", &DemandeDetail::prixUnitaire),
    rec::field("total", &DemandeDetail::total),
    rec::field("observations", &DemandeDetail::observations),
};
} // namespace

Demande Demande::copyWith(const Changes& c) const
{
    // Starting from a full copy keeps every field that no change names.
    Demande d = *this;
    if (c.clientId)
        d.clientId = *c.clientId;
    if (c.date)
        d.date = *c.date;
    // dateValidite and observations are optional in both structs, so the whole optional is copied;
    // a change can set them but never clear them, since an unset change is skipped.
    if (c.dateValidite)
        d.dateValidite = c.dateValidite;
    if (c.observations)
        d.observations = c.observations;
    if (c.statut)
        d.statut = *c.statut;
    if (c.total)
        d.total = *c.total;
    if (c.type)
        d.type = *c.type;
    return d;
}

QVariantMap Demande::toMap() const { return kDemandeFields.toMap(*this); }

// The map is wrapped as a row so both paths share the one reader.
Demande Demande::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Demande Demande::fromRow(const rec::Row& row) { return kDemandeFields.read<Demande>(row); }

QVariantMap DemandeDetail::toMap() const { return kDetailFields.toMap(*this); }

DemandeDetail DemandeDetail::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

DemandeDetail DemandeDetail::fromRow(const rec::Row& row) { return kDetailFields.read<DemandeDetail>(row); }

} // namespace velmora
