/*
 * Converts a product record to and from its column map, with fromMap reading through fromRow.
 */
#include "models/produit.h"

#include "models/record_support.h"
#include "util/clock.h"

namespace velmora {

QVariantMap Produit::toMap() const
{
    QVariantMap m;
    if (id)
        m.insert(QStringLiteral("id"), *id);
    m.insert(QStringLiteral("nom"), rec::text(nom));
    m.insert(QStringLiteral("description"), rec::text(description));
    m.insert(QStringLiteral("prix"), prix);
    m.insert(QStringLiteral("quantiteEnStock"), quantiteEnStock);
    m.insert(QStringLiteral("categorieId"), categorieId);
    m.insert(QStringLiteral("imagePath"), rec::nullable(imagePath));
    // A product without createdAt gets the current time in milliseconds at each call, while
    // updatedAt and unite stay NULL when absent.
    m.insert(QStringLiteral("createdAt"), createdAt ? *createdAt : Clock::nowMs());
    m.insert(QStringLiteral("updatedAt"), rec::nullable(updatedAt));
    m.insert(QStringLiteral("unite"), rec::nullable(unite));
    return m;
}

Produit Produit::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Produit Produit::fromRow(const rec::Row& m)
{
    Produit p;
    p.id = rec::optInt(m, "id");
    p.nom = rec::textOrEmpty(m, "nom");
    p.description = rec::textOrEmpty(m, "description");
    // The price widens an integer. Stock quantity and category must be integers, and any of the
    // three throws RecordError when NULL.
    p.prix = rec::reqNumber(m, "prix");
    p.quantiteEnStock = rec::reqInt(m, "quantiteEnStock");
    p.categorieId = rec::reqInt(m, "categorieId");
    p.imagePath = rec::optText(m, "imagePath");
    // Timestamps come back as raw millisecond integers, not as date-times.
    p.createdAt = rec::optInt(m, "createdAt");
    p.updatedAt = rec::optInt(m, "updatedAt");
    p.unite = rec::optText(m, "unite");
    return p;
}

} // namespace velmora
