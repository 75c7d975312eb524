/*
 * Maps an expense to and from a QVariantMap or a database row through one field table, so toMap,
 * fromMap and fromRow use the same names. The id is not among the listed fields.
 */
#include "expenses/depense.h"

#include "records/record_fields.h"

namespace velmora {

namespace {
constexpr rec::Fields kFields {
    rec::field("montant", &Depense::montant),
    rec::field("description", &Depense::description),
    rec::field("date", &Depense::date),
    rec::field("createdAt", &Depense::createdAt),
    rec::field("updatedAt", &Depense::updatedAt),
};
} // namespace

QVariantMap Depense::toMap() const { return kFields.toMap(*this); }

Depense Depense::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Depense Depense::fromRow(const rec::Row& row) { return kFields.read<Depense>(row); }

} // namespace velmora
