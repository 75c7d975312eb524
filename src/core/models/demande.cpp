/*
 * Builds changed copies of a demand and converts demands and their detail lines to and from column
 * maps. copyWith lays a set of changes over a copy. toMap writes a map and stamps a creation time
 * when there is none. fromMap wraps a map as a row, and fromRow reads it back, throwing
 * RecordError on a NULL or mistyped required column.
 */
#include "models/demande.h"

#include "models/record_support.h"
#include "util/clock.h"

namespace velmora {

Demande Demande::copyWith(const Changes& c) const
{
    // Works on a copy: each change that is set replaces its field, and every unset one keeps this
    // demand's value.
    Demande d = *this;
    if (c.clientId)
        d.clientId = *c.clientId;
    if (c.date)
        d.date = *c.date;
    if (c.dateValidite)
        d.dateValidite = c.dateValidite;
    if (c.observations)
        d.observations = c.observations;
    if (c.statut)
        d.statut = *c.statut;
    if (c.total)
        d.total = *c.total;
    if (c.type)
        d.type = *c.type;
    return d;
}

QVariantMap Demande::toMap() const
{
    QVariantMap m;
    if (id)
        m.insert(QStringLiteral("id"), *id);
    m.insert(QStringLiteral("clientId"), clientId);
    m.insert(QStringLiteral("type"), rec::text(type));
    m.insert(QStringLiteral("date"), rec::toMs(date));
    m.insert(QStringLiteral("total"), total);
    m.insert(QStringLiteral("statut"), rec::text(statut));
    m.insert(QStringLiteral("observations"), rec::nullable(observations));
    m.insert(QStringLiteral("dateValidite"), rec::nullableMs(dateValidite));
    // A demand without createdAt is stamped with the current milliseconds each time it is written,
    // so two calls can give different values.
    m.insert(QStringLiteral("createdAt"), createdAt ? *createdAt : Clock::nowMs());
    m.insert(QStringLiteral("updatedAt"), rec::nullable(updatedAt));
    return m;
}

Demande Demande::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Demande Demande::fromRow(const rec::Row& m)
{
    Demande d;
    d.id = rec::optInt(m, "id");
    d.clientId = rec::reqInt(m, "clientId");
    d.type = rec::reqText(m, "type");
    d.date = rec::reqDateTime(m, "date");
    d.total = rec::reqNumber(m, "total");
    d.statut = rec::reqText(m, "statut");
    d.observations = rec::optText(m, "observations");
    d.dateValidite = rec::optDateTime(m, "dateValidite");
    // The two timestamps are read as plain millisecond integers, unlike date and dateValidite,
    // which become date-times.
    d.createdAt = rec::optInt(m, "createdAt");
    d.updatedAt = rec::optInt(m, "updatedAt");
    return d;
}

QVariantMap DemandeDetail::toMap() const
{
    QVariantMap m;
    if (id)
        m.insert(QStringLiteral("id"), *id);
    m.insert(QStringLiteral("demandeId"), demandeId);
    m.insert(QStringLiteral("produitId"), produitId);
    m.insert(QStringLiteral("quantite"), quantite);
    m.insert(QStringLiteral("prixUnitaire"), prixUnitaire);
    m.insert(QStringLiteral("total"), total);
    m.insert(QStringLiteral("observations"), rec::nullable(observations));
    return m;
}

DemandeDetail DemandeDetail::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

// A detail line needs its demand, product, quantity, price and total, and only observations may be
// NULL.
DemandeDetail DemandeDetail::fromRow(const rec::Row& m)
{
    DemandeDetail d;
    d.id = rec::optInt(m, "id");
    d.demandeId = rec::reqInt(m, "demandeId");
    d.produitId = rec::reqInt(m, "produitId");
    d.quantite = rec::reqInt(m, "quantite");
    d.prixUnitaire = rec::reqNumber(m, "prixUnitaire");
    d.total = rec::reqNumber(m, "total");
    d.observations = rec::optText(m, "observations");
    return d;
}

} // namespace velmora
