/*
 * Maps the shop profile to and from stored records through one table of column names and member
 * pointers. toMap writes through kFields, and fromRow reads through it. fromMap wraps the map as a
 * row, so both readers share the same table.
 */
#include "settings/boutique.h"

#include "records/record_fields.h"

namespace velmora {

namespace {
// id has no entry here, so toMap never carries it and writes address the row separately.
constexpr rec::Fields kFields {
    rec::field("nom", &Boutique::nom),
    rec::field("adresse", &Boutique::adresse),
    rec::field("telephone", &Boutique::telephone),
    rec::field("email", &Boutique::email),
    rec::field("siteWeb", &Boutique::siteWeb),
    rec::field("taxe", &Boutique::taxe),
    rec::field("logoPath", &Boutique::logoPath),
    rec::field("headerImagePath", &Boutique::headerImagePath),
    rec::field("primaryColorHex", &Boutique::primaryColorHex),
    rec::field("ifu", &Boutique::ifu),
    rec::field("rccm", &Boutique::rccm),
    rec::field("createdAt", &Boutique::createdAt),
    rec::field("updatedAt", &Boutique::updatedAt),
};
} // namespace

QVariantMap Boutique::toMap() const { return kFields.toMap(*this); }

Boutique Boutique::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Boutique Boutique::fromRow(const rec::Row& row) { return kFields.read<Boutique>(row); }

} // namespace velmora
