/*
 * Converts an expense record to and from its column map, with fromMap going through fromRow.
 */
#include "models/depense.h"

#include "models/record_support.h"

namespace velmora {

QVariantMap Depense::toMap() const
{
    QVariantMap m;
    // Without an id no id key is written, and updatedAt is NULL until it is set.
    if (id)
        m.insert(QStringLiteral("id"), *id);
    m.insert(QStringLiteral("montant"), montant);
    m.insert(QStringLiteral("description"), rec::text(description));
    m.insert(QStringLiteral("date"), rec::toMs(date));
    m.insert(QStringLiteral("createdAt"), rec::toMs(createdAt));
    m.insert(QStringLiteral("updatedAt"), rec::nullableMs(updatedAt));
    return m;
}

Depense Depense::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Depense Depense::fromRow(const rec::Row& m)
{
    Depense d;
    d.id = rec::optInt(m, "id");
    // montant is required: NULL or a non-number throws RecordError, while an integer is widened.
    d.montant = rec::reqNumber(m, "montant");
    d.description = rec::textOrEmpty(m, "description");
    d.date = rec::reqDateTime(m, "date");
    d.createdAt = rec::reqDateTime(m, "createdAt");
    d.updatedAt = rec::optDateTime(m, "updatedAt");
    return d;
}

} // namespace velmora
