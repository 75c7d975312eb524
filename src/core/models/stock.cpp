/*
 * Converts a stock entry to and from its column map. Its entry date is kept as ISO-8601 local text
 * rather than milliseconds, and reading tolerates a bad date.
 */
#include "models/stock.h"

#include "database/database_error.h"
#include "models/record_support.h"

namespace velmora {

QVariantMap Stock::toMap() const
{
    QVariantMap m;
    if (id)
        m.insert(QStringLiteral("id"), *id);
    m.insert(QStringLiteral("fournisseurId"), fournisseurId);
    m.insert(QStringLiteral("produitId"), produitId);
    m.insert(QStringLiteral("quantite"), quantite);
    m.insert(QStringLiteral("prixUnitaire"), prixUnitaire);
    // Written with toIsoLocal, so fromRow must parse it with fromIso.
    m.insert(QStringLiteral("dateEntree"), rec::toIsoLocal(dateEntree));
    m.insert(QStringLiteral("createdAt"), rec::nullable(createdAt));
    m.insert(QStringLiteral("updatedAt"), rec::nullable(updatedAt));
    return m;
}

Stock Stock::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Stock Stock::fromRow(const rec::Row& m)
{
    Stock s;
    s.id = rec::optInt(m, "id");
    s.fournisseurId = rec::reqInt(m, "fournisseurId");
    s.produitId = rec::reqInt(m, "produitId");
    s.quantite = rec::reqInt(m, "quantite");
    s.prixUnitaire = rec::reqInt(m, "prixUnitaire");
    // An unreadable date leaves dateEntree invalid (shown as "-"): the entry stays listed, so
    // that it can still be deleted and its quantity given back.
    const QVariant date = m.value("dateEntree");
    // Only a text value is parsed: NULL or a number leaves dateEntree as the default invalid date,
    // as does a parse failure caught below.
    if (date.typeId() == QMetaType::QString) {
        try {
            s.dateEntree = rec::fromIso(date.toString());
        } catch (const RecordError&) {
        }
    }
    // Timestamps stay raw integers, and NULL reads as absent.
    s.createdAt = rec::optInt(m, "createdAt");
    s.updatedAt = rec::optInt(m, "updatedAt");
    return s;
}

} // namespace velmora
