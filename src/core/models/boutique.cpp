/*
 * Converts a shop record to and from its column map. toMap writes one entry per field. fromMap
 * wraps a map as a row for fromRow, which reads each column back and throws RecordError where a
 * required one is NULL or has the wrong type.
 */
#include "models/boutique.h"

#include "models/record_support.h"

namespace velmora {

QVariantMap Boutique::toMap() const
{
    QVariantMap m;
    // The id key is written only when there is one, so the map of a shop without an id carries no
    // id.
    if (id)
        m.insert(QStringLiteral("id"), *id);
    m.insert(QStringLiteral("nom"), rec::text(nom));
    m.insert(QStringLiteral("adresse"), rec::text(adresse));
    m.insert(QStringLiteral("telephone"), rec::text(telephone));
    m.insert(QStringLiteral("email"), rec::text(email));
    // Optional texts become NULL when absent, while the required ones above go through rec::text,
    // so a null QString is stored as an empty text.
    m.insert(QStringLiteral("siteWeb"), rec::nullable(siteWeb));
    m.insert(QStringLiteral("taxe"), taxe);
    m.insert(QStringLiteral("logoPath"), rec::nullable(logoPath));
    m.insert(QStringLiteral("headerImagePath"), rec::nullable(headerImagePath));
    m.insert(QStringLiteral("primaryColorHex"), rec::nullable(primaryColorHex));
    m.insert(QStringLiteral("ifu"), rec::nullable(ifu));
    m.insert(QStringLiteral("rccm"), rec::nullable(rccm));
    m.insert(QStringLiteral("createdAt"), rec::toMs(createdAt));
    m.insert(QStringLiteral("updatedAt"), rec::nullableMs(updatedAt));
    return m;
}

Boutique Boutique::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Boutique Boutique::fromRow(const rec::Row& m)
{
    Boutique b;
    b.id = rec::optInt(m, "id");
    b.nom = rec::textOrEmpty(m, "nom");
    b.adresse = rec::textOrEmpty(m, "adresse");
    b.telephone = rec::textOrEmpty(m, "telephone");
    b.email = rec::textOrEmpty(m, "email");
    b.siteWeb = rec::optText(m, "siteWeb");
    // An integer stored as taxe is widened to a double.
    b.taxe = rec::reqNumber(m, "taxe");
    b.logoPath = rec::optText(m, "logoPath");
    b.headerImagePath = rec::optText(m, "headerImagePath");
    b.primaryColorHex = rec::optText(m, "primaryColorHex");
    b.ifu = rec::optText(m, "ifu");
    b.rccm = rec::optText(m, "rccm");
    b.createdAt = rec::reqDateTime(m, "createdAt");
    b.updatedAt = rec::optDateTime(m, "updatedAt");
    return b;
}

} // namespace velmora
