#include "reporting/rentabilite_analyse.h"

#include "reporting/montants_db.h"

#include <algorithm>

namespace velmora::reporting {

namespace {

QList<ProduitBenefice> ranking(const QHash<qint64, double>& byProduit, const QHash<qint64, QString>& noms, int limit)
{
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
    : m_activite(std::move(activite))
{
    m_evolution = douzeDerniersMois(m_activite.beneficeParMois(), today);
    m_top = ranking(m_activite.beneficeParProduit(), nomsProduits, kTopProduits);
}

RentabiliteAnalyse RentabiliteAnalyse::charger(const QDate& today)
{
    return RentabiliteAnalyse(Activite::charger(), MontantsDB().nomsProduits(), today);
}

RentabiliteFigures RentabiliteAnalyse::figures(const Period& period) const
{
    return rentabiliteFigures(m_activite.sommes(period));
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
