/*
 * Builds the profitability screen's data once, either from an in-memory Activite or from the
 * database's stored sums. Both paths fill the same three members: the twelve-month profit chart,
 * the top-product ranking and a shared SourceActivite. figures and rapport then sum any period
 * from that source. rapport pairs a period with the previous one of the same kind and reuses the
 * rankings unchanged.
 */
#include "reporting/rentabilite_analyse.h"

#include "database/database_service.h"
#include "reporting/montants_db.h"
#include "reporting/registre_activite_db.h"

#include <algorithm>

namespace velmora::reporting {

namespace {

QList<ProduitBenefice> ranking(const QHash<qint64, double>& byProduit, const QHash<qint64, QString>& noms, int limit)
{
    // Copies out of the hash, whose iteration order is arbitrary, so that the sort alone fixes the
    // order.
    QList<std::pair<qint64, double>> entries;
    entries.reserve(byProduit.size());
    for (auto it = byProduit.cbegin(); it != byProduit.cend(); ++it)
        entries.append({ it.key(), it.value() });
    std::sort(entries.begin(), entries.end(),
        [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    if (entries.size() > limit)
        entries.resize(limit);

    QList<ProduitBenefice> out;
    out.reserve(entries.size());
    for (const auto& [id, amount] : entries)
        out.append({ noms.value(id, QStringLiteral("Produit inconnu")), amount });
    return out;
}

} // namespace

RentabiliteAnalyse::RentabiliteAnalyse(Activite activite, const QHash<qint64, QString>& nomsProduits, const QDate& today)
{
    // Both rankings are read before activite is moved into the shared pointer below.
    m_evolution = douzeDerniersMois(activite.beneficeParMois(), today);
    m_top = ranking(activite.beneficeParProduit(), nomsProduits, kTopProduits);
    m_activite = std::make_shared<const Activite>(std::move(activite));
}

RentabiliteAnalyse RentabiliteAnalyse::charger(const QDate& today)
{
    const QSqlDatabase db = DatabaseService().database();
    RentabiliteAnalyse a;
    // For a today of 2026-03-15 this is 2025-04-01, so keys 202504 to 202603 are read: exactly the
    // months that douzeDerniersMois lays out.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-11);
    a.m_evolution = douzeDerniersMois(
        RegistreActiviteDB::beneficeParMois(db, first.year() * 100 + first.month(), today.year() * 100 + today.month()), today);
    QHash<qint64, double> best;
    for (const auto& [produitId, benefice] : RegistreActiviteDB::meilleursProduits(db, kTopProduits))
        best.insert(produitId, benefice);
    // The hash loses the database's order, so ranking sorts again with the same rule and limit.
    a.m_top = ranking(best, MontantsDB(db).nomsProduits(), kTopProduits);
    a.m_activite = std::make_shared<const ActiviteEnregistree>(db);
    return a;
}

RentabiliteFigures RentabiliteAnalyse::figures(const Period& period) const
{
    return rentabiliteFigures(m_activite->sommes(period));
}

RentabiliteRapport RentabiliteAnalyse::rapport(PeriodKind kind, const Period& period) const
{
    const Period before = previousPeriod(kind, period);
    RentabiliteRapport r;
    r.periode = kind == PeriodKind::Personnalisee ? QStringLiteral("Période personnalisée") : periodKindLabel(kind);
    r.libelle = periodText(period);
    r.libellePrecedent = periodText(before);
    r.actuel = figures(period);
    r.precedent = figures(before);
    r.tableau = tableauRentabilite(r.actuel, r.precedent);
    r.evolution = m_evolution;
    r.topProduits = m_top;
    return r;
}

} // namespace velmora::reporting
