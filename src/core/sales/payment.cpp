/*
 * Maps a Payment to and from a record through one field table, so writing and reading use the same
 * column names. amount goes through rec::Real, and fromMap reads a map as a row through the same
 * table.
 */
#include "sales/payment.h"

#include "records/record_fields.h"

namespace velmora {

namespace {
constexpr rec::Fields kFields {
    rec::field("venteId", &Payment::venteId),
    rec::field<rec::Real>("amount", &Payment::amount),
    rec::field("createdAt", &Payment::createdAt),
    rec::field("updatedAt", &Payment::updatedAt),
    rec::field("note", &Payment::note),
};
} // namespace

QVariantMap Payment::toMap() const { return kFields.toMap(*this); }

Payment Payment::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Payment Payment::fromRow(const rec::Row& row) { return kFields.read<Payment>(row); }

} // namespace velmora
