/*
 * Converts a Categorie to and from field maps and rows through the single field list kFields;
 * fromMap wraps the map as a row so both paths read the same way. The id is not in that list.
 */
#include "catalogue/categorie.h"

#include "records/record_fields.h"

namespace velmora {

namespace {
constexpr rec::Fields kFields {
    rec::field("nom", &Categorie::nom),
    rec::field("description", &Categorie::description),
    rec::field("createdAt", &Categorie::createdAt),
    rec::field("updatedAt", &Categorie::updatedAt),
};
} // namespace

QVariantMap Categorie::toMap() const { return kFields.toMap(*this); }

Categorie Categorie::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Categorie Categorie::fromRow(const rec::Row& row) { return kFields.read<Categorie>(row); }

} // namespace velmora
