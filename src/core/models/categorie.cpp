/*
 * Converts a category record to and from its column map, with fromMap passing through fromRow.
 */
#include "models/categorie.h"

#include "models/record_support.h"

namespace velmora {

QVariantMap Categorie::toMap() const
{
    QVariantMap m;
    // A category without an id gets no id key, and updatedAt below is NULL until it is set.
    if (id)
        m.insert(QStringLiteral("id"), *id);
    m.insert(QStringLiteral("nom"), rec::text(nom));
    m.insert(QStringLiteral("description"), rec::text(description));
    m.insert(QStringLiteral("createdAt"), rec::toMs(createdAt));
    m.insert(QStringLiteral("updatedAt"), rec::nullableMs(updatedAt));
    return m;
}

Categorie Categorie::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Categorie Categorie::fromRow(const rec::Row& m)
{
    Categorie c;
    c.id = rec::optInt(m, "id");
    // A NULL name or description reads as an empty text, not as an error.
    c.nom = rec::textOrEmpty(m, "nom");
    c.description = rec::textOrEmpty(m, "description");
    c.createdAt = rec::reqDateTime(m, "createdAt");
    c.updatedAt = rec::optDateTime(m, "updatedAt");
    return c;
}

} // namespace velmora
