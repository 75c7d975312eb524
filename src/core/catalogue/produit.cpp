/*
 * Maps a product to and from named values through one field table, so toMap and fromRow use the
 * same keys and conversions. A QVariantMap is read through the same row reader as database rows by
 * wrapping it in a MapRow.
 */
#include "catalogue/produit.h"

#include "records/record_fields.h"

namespace velmora {

namespace {
constexpr rec::Fields kFields {
    rec::field("nom", &Produit::nom),
    rec::field("description", &Produit::description),
    rec::field("prix", &Produit::prix),
    rec::field("quantiteEnStock", &Produit::quantiteEnStock),
    rec::field("categorieId", &Produit::categorieId),
    rec::field("imagePath", &Produit::imagePath),
    rec::field<rec::CreatedMs>("createdAt", &Produit::createdAt),
    rec::field("updatedAt", &Produit::updatedAt),
    rec::field("unite", &Produit::unite),
    rec::field("codeBarres", &Produit::codeBarres),
};
} // namespace

QVariantMap Produit::toMap() const { return kFields.toMap(*this); }

Produit Produit::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Produit Produit::fromRow(const rec::Row& row) { return kFields.read<Produit>(row); }

} // namespace velmora
