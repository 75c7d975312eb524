#pragma once

#include "reporting/rentabilite.h"

#include <vector>

namespace velmora::reporting {

// Everything the profitability screen shows, computed in one pass over the sales when loaded:
// each sale's instant, total and estimated line cost, which a period change sums again without
// reading anything, and the two rankings over all sales, which no period changes:
// - the monthly series: each "yyyy-MM" month's totals minus the estimated cost of its lines,
//   ascending by month;
// - the products: 0.4 of each sold line's value summed by product, largest first (ties by
//   product id), the first ten kept.
// A sale missing from the lines map counts with no lines (cost 0); expenses play no part in
// the rankings.
class RentabiliteAnalyse {
public:
    static constexpr int kTopProduits = 10;

    RentabiliteAnalyse() = default;
    RentabiliteAnalyse(const QList<Vente>& ventes, const QList<Depense>& depenses, const QList<Produit>& produits,
        const DetailsParVente& details);

    // Reads all sales, expenses and products, and the lines of every sale in one query.
    // Throws DatabaseError.
    static RentabiliteAnalyse charger();

    // Figures of the sales and expenses dated in the window around the period.
    RentabiliteFigures figures(const PeriodBounds& bounds) const;
    const QList<MoisBenefice>& evolution() const { return m_evolution; }
    const QList<ProduitBenefice>& topProduits() const { return m_top; }

private:
    std::vector<qint64> m_venteMs;
    std::vector<double> m_venteTotal;
    std::vector<double> m_venteCout;
    std::vector<qint64> m_depenseMs;
    std::vector<double> m_depenseMontant;
    QList<MoisBenefice> m_evolution;
    QList<ProduitBenefice> m_top;
};

// The period figures straight from the records.
RentabiliteFigures calculerRentabilite(
    const QList<Vente>& ventes, const QList<Depense>& depenses, const DetailsParVente& details, const PeriodBounds& bounds);

} // namespace velmora::reporting
