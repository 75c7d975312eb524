/*
 * Converts a payment record to and from its column map through fromRow.
 */
#include "models/payment.h"

#include "models/record_support.h"

namespace velmora {

QVariantMap Payment::toMap() const
{
    QVariantMap m;
    // Unlike the other records here, the id key is always written, as NULL when there is none.
    m.insert(QStringLiteral("id"), rec::nullable(id));
    m.insert(QStringLiteral("venteId"), venteId);
    m.insert(QStringLiteral("amount"), amount);
    m.insert(QStringLiteral("createdAt"), rec::nullable(createdAt));
    m.insert(QStringLiteral("updatedAt"), rec::nullable(updatedAt));
    m.insert(QStringLiteral("note"), rec::nullable(note));
    return m;
}

Payment Payment::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Payment Payment::fromRow(const rec::Row& m)
{
    Payment p;
    p.id = rec::optInt(m, "id");
    p.venteId = rec::reqInt(m, "venteId");
    // The amount must be stored as a real, so an integer value there throws RecordError.
    p.amount = rec::reqRealStrict(m, "amount");
    p.createdAt = rec::optInt(m, "createdAt");
    p.updatedAt = rec::optInt(m, "updatedAt");
    p.note = rec::optText(m, "note");
    return p;
}

} // namespace velmora
