#pragma once

#include "reporting/activite.h"
#include "reporting/rentabilite.h"

#include <QDate>
#include <QHash>

#include <memory>

namespace velmora::reporting {

// Everything the profitability screen shows, read once: the shop's activity, which a period
// change sums again without reading anything, and the two rankings over all sales, which no
// period changes:
// - the last twelve months up to today's: each month's sales totals minus the estimated cost
//   of their lines;
// - the products: each sold line's amount (its discount taken off) minus 0.6 x quantity x unit
//   price, summed by product, largest first (ties by product id), the first ten kept.
// Expenses play no part in the rankings.
class RentabiliteAnalyse {
public:
    static constexpr int kTopProduits = 10;

    RentabiliteAnalyse() = default;
    // From the activity in memory.
    RentabiliteAnalyse(Activite activite, const QHash<qint64, QString>& nomsProduits, const QDate& today);

    // The activity kept in the database (its periods summed there), with the two rankings read
    // from it. Throws DatabaseError.
    static RentabiliteAnalyse charger(const QDate& today);

    const SourceActivite& activite() const { return *m_activite; }
    RentabiliteFigures figures(const Period& period) const;
    // The period and the one before it of the same kind, with the table.
    RentabiliteRapport rapport(PeriodKind kind, const Period& period) const;
    const QList<MoisBenefice>& evolution() const { return m_evolution; }
    const QList<ProduitBenefice>& topProduits() const { return m_top; }

private:
    std::shared_ptr<const SourceActivite> m_activite = std::make_shared<Activite>();
    QList<MoisBenefice> m_evolution;
    QList<ProduitBenefice> m_top;
};

} // namespace velmora::reporting
