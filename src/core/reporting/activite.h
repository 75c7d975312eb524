#pragma once

#include "catalogue/stock.h"
#include "expenses/depense.h"
#include "reporting/montants_db.h"
#include "reporting/period.h"
#include "sales/vente.h"

#include <QDate>
#include <QHash>
#include <QList>

#include <vector>

namespace velmora::reporting {

using DetailsParVente = QHash<qint64, QList<VenteDetail>>;

// The shop's dated activity, prepared once per read so that any period is summed from memory
// without reading anything: each sale's instant, total and costs, and each expense.
//
// Costs of a sale:
// - estimated on its total: 0.6 x total (the statistics);
// - estimated on its lines: 0.6 x quantity x unit price of every line (the profitability);
// - real: for each line, quantity x the weighted average purchase price of its product over
//   the stock entries dated on or before the day of the sale (sum of quantity x price over sum
//   of quantity); a line whose product has no such entry is estimated (0.6 x quantity x unit
//   price), and a sale without lines is estimated on its total. The lines priced from real
//   entries make the "covered" share of the turnover (their amounts, discounts taken off).
//
// Read once with it: each product's estimated profit over all sales (its lines' amounts, line
// discounts taken off, minus 0.6 x quantity x unit price), and each month's (the sales' totals
// minus the estimated cost of their lines).
// What the reports sum over a period: the sales and expenses dated in it.
class SourceActivite {
public:
    struct Sommes {
        double ventes = 0; // sum of the sales' totals
        double coutEstime = 0; // 0.6 x each total
        double coutLignes = 0; // 0.6 x quantity x unit price of each line
        double coutReel = 0;
        double couvert = 0; // amounts of the lines priced from real purchase prices
        double depenses = 0;
        qint64 nombreVentes = 0;
    };
    virtual ~SourceActivite() = default;
    // Throw DatabaseError when read from the database.
    virtual Sommes sommes(const Period& period) const = 0;
    // Every sale and expense.
    virtual Sommes toutes() const = 0;
};

// Each product's stock entries by the instant they count from (00:00 of their day), with the
// running sums of quantity and of quantity x price: what real costs are priced from.
class PrixAchats {
public:
    PrixAchats() = default;
    explicit PrixAchats(const std::vector<MontantsDB::EntreeStock>& entrees);

    struct Produit {
        std::vector<qint64> fromMs;
        std::vector<double> quantite;
        std::vector<double> valeur;
    };
    const Produit* produit(qint64 produitId) const;
    // Adds the entries of products not held yet (all the entries of each).
    void ajouter(const std::vector<MontantsDB::EntreeStock>& entrees);

private:
    QHash<qint64, Produit> m_parProduit;
};

class Activite : public SourceActivite {
public:
    Activite() = default;
    // From records; a sale missing from details has no lines.
    Activite(
        const QList<Vente>& ventes, const DetailsParVente& details, const QList<Stock>& entrees, const QList<Depense>& depenses);
    // From the narrow reads (a line whose sale is gone plays no part).
    Activite(const std::vector<MontantsDB::VenteMontant>& ventes, const std::vector<MontantsDB::LigneVendue>& lignes,
        const std::vector<MontantsDB::EntreeStock>& entrees, const std::vector<MontantsDB::DepenseMontant>& depenses);
    // The same with the purchase prices already gathered.
    Activite(const std::vector<MontantsDB::VenteMontant>& ventes, const std::vector<MontantsDB::LigneVendue>& lignes,
        const PrixAchats& prix, const std::vector<MontantsDB::DepenseMontant>& depenses);
    // Reads sales, their lines, the stock entries and the expenses. Throws DatabaseError.
    static Activite charger();

    // The sales and expenses dated in the period, added in the order read.
    Sommes sommes(const Period& period) const override;
    Sommes toutes() const override;

    // One sale's instant, total and costs (in the order the sales were given).
    struct CoutsVente {
        qint64 ms = 0;
        double total = 0;
        double coutLignes = 0;
        double coutReel = 0;
        double couvert = 0;
    };
    CoutsVente vente(size_t index) const
    {
        return { m_ms[index], m_total[index], m_coutLignes[index], m_coutReel[index], m_couvert[index] };
    }

    // Estimated profit by product id, over all sales.
    const QHash<qint64, double>& beneficeParProduit() const { return m_parProduit; }
    // Estimated profit by month (year x 100 + month), over all sales.
    const QHash<int, double>& beneficeParMois() const { return m_parMois; }
    qsizetype nombreVentes() const { return qsizetype(m_ms.size()); }

private:
    Sommes sum(qint64 start, qint64 end) const;

    std::vector<qint64> m_ms;
    std::vector<double> m_total;
    std::vector<double> m_coutLignes;
    std::vector<double> m_coutReel;
    std::vector<double> m_couvert;
    std::vector<qint64> m_depenseMs;
    std::vector<double> m_depenseMontant;
    QHash<qint64, double> m_parProduit;
    QHash<int, double> m_parMois;
};

// The month key (year x 100 + month) of an instant in local time; instants in order mostly
// follow each other, so the month found last is tried first.
class MonthKeys {
public:
    int keyOf(qint64 ms);

private:
    qint64 m_start = 0;
    qint64 m_end = 0;
    int m_key = 0;
};

// "Prix d'achat réels : 82 % du CA" (the share of the turnover priced from real purchase prices,
// cut to a whole number); "Prix d'achat estimés" when none is.
QString couvertureText(double percent);

// The day a stock entry counts from, read from its stored text ("yyyy-MM-dd…"); invalid when it
// does not read.
QDate jourEntree(const QString& dateEntree);

} // namespace velmora::reporting
