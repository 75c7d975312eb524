#include "reporting/statistiques.h"

#include "database/montants_db.h"
#include "reporting/period.h"
#include "util/format.h"

#include <vector>

namespace velmora::reporting {

namespace {

// A record reduced to what the figures read: its instant and its amount.
struct Dated {
    qint64 ms;
    double amount;
};

std::vector<Dated> datedVentes(const QList<Vente>& ventes)
{
    std::vector<Dated> out;
    out.reserve(static_cast<size_t>(ventes.size()));
    for (const Vente& v : ventes)
        out.push_back({ v.date.toMSecsSinceEpoch(), v.total });
    return out;
}

std::vector<Dated> datedDepenses(const QList<Depense>& depenses)
{
    std::vector<Dated> out;
    out.reserve(static_cast<size_t>(depenses.size()));
    for (const Depense& d : depenses)
        out.push_back({ d.date.toMSecsSinceEpoch(), d.montant });
    return out;
}

Benefices benefices(const std::vector<Dated>& ventes, const std::vector<Dated>& depenses, const PeriodWindow& window)
{
    Benefices b;
    for (const Dated& v : ventes) {
        if (!window.contains(v.ms))
            continue;
        b.ventes += v.amount;
        b.coutsAchats += v.amount * kCoefficientCout;
    }
    for (const Dated& d : depenses)
        if (window.contains(d.ms))
            b.depenses += d.amount;
    b.margeBrute = b.ventes - b.coutsAchats;
    b.benefices = b.ventes - b.coutsAchats - b.depenses;
    b.tauxMarge = b.ventes > 0 ? (b.ventes - b.coutsAchats) / b.ventes * 100 : 0;
    return b;
}

// Sum of the amounts dated in [from, to), truncated toward zero.
qint64 calendarSum(const std::vector<Dated>& records, qint64 from, qint64 to)
{
    double sum = 0;
    for (const Dated& r : records)
        if (r.ms >= from && r.ms < to)
            sum += r.amount;
    return format::truncWhole(sum);
}

qint64 totalSum(const std::vector<Dated>& records)
{
    double sum = 0;
    for (const Dated& r : records)
        sum += r.amount;
    return format::truncWhole(sum);
}

qint64 midnightMs(const QDate& day) { return QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch(); }

StatistiquesData statistiques(const std::vector<Dated>& v, const std::vector<Dated>& d, const MontantsDB::Stocks& stocks,
    const Effectifs& effectifs, const QDateTime& now);

} // namespace

QVariantMap Benefices::toMap() const
{
    return {
        { QStringLiteral("ventes"), ventes },
        { QStringLiteral("coutsAchats"), coutsAchats },
        { QStringLiteral("depenses"), depenses },
        { QStringLiteral("margeBrute"), margeBrute },
        { QStringLiteral("benefices"), benefices },
        { QStringLiteral("tauxMarge"), tauxMarge },
    };
}

Benefices calculerBenefices(
    const QList<Vente>& ventes, const QList<Depense>& depenses, const QDateTime& start, const QDateTime& end)
{
    return benefices(datedVentes(ventes), datedDepenses(depenses), PeriodWindow::around(start, end));
}

StatistiquesData calculerStatistiques(const QList<Vente>& ventes, const QList<Depense>& depenses, const QList<Produit>& produits,
    const Effectifs& effectifs, const QDateTime& now)
{
    MontantsDB::Stocks stocks;
    stocks.produits = produits.size();
    for (const Produit& p : produits) {
        if (p.quantiteEnStock > 0)
            ++stocks.enStock;
        if (p.quantiteEnStock < 10)
            ++stocks.stockFaible;
    }
    return statistiques(datedVentes(ventes), datedDepenses(depenses), stocks, effectifs, now);
}

namespace {

StatistiquesData statistiques(const std::vector<Dated>& v, const std::vector<Dated>& d, const MontantsDB::Stocks& stocks,
    const Effectifs& effectifs, const QDateTime& now)
{
    const QDate today = now.date();
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate yearStart(today.year(), 1, 1);

    // Calendar periods: the same day, month or year as now, as ranges of local midnights.
    const qint64 dayFrom = midnightMs(today), dayTo = midnightMs(today.addDays(1));
    const qint64 monthFrom = midnightMs(monthStart), monthTo = midnightMs(monthStart.addMonths(1));
    const qint64 yearFrom = midnightMs(yearStart), yearTo = midnightMs(yearStart.addYears(1));

    StatistiquesData s;
    s.ventesJour = calendarSum(v, dayFrom, dayTo);
    s.ventesMois = calendarSum(v, monthFrom, monthTo);
    s.ventesAnnee = calendarSum(v, yearFrom, yearTo);
    s.ventesTotal = totalSum(v);
    s.depensesJour = calendarSum(d, dayFrom, dayTo);
    s.depensesMois = calendarSum(d, monthFrom, monthTo);
    s.depensesAnnee = calendarSum(d, yearFrom, yearTo);
    s.depensesTotal = totalSum(d);

    const auto profits
        = [&](const QDate& from) { return benefices(v, d, PeriodWindow::around(QDateTime(from, QTime(0, 0)), now)); };
    const Benefices jour = profits(today);
    const Benefices mois = profits(monthStart);
    const Benefices annee = profits(yearStart);
    const Benefices global = profits(QDate(2000, 1, 1));
    s.beneficesJour = jour.benefices;
    s.margeBruteJour = jour.margeBrute;
    s.tauxMargeJour = jour.tauxMarge;
    s.beneficesMois = mois.benefices;
    s.margeBruteMois = mois.margeBrute;
    s.tauxMargeMois = mois.tauxMarge;
    s.beneficesAnnee = annee.benefices;
    s.margeBruteAnnee = annee.margeBrute;
    s.tauxMargeAnnee = annee.tauxMarge;
    s.beneficesGlobal = global.benefices;
    s.margeBruteGlobale = global.margeBrute;
    s.tauxMargeGlobal = global.tauxMarge;

    s.totalProduits = stocks.produits;
    s.produitsEnStock = stocks.enStock;
    s.produitsStockFaible = stocks.stockFaible;
    s.totalClients = effectifs.clients;
    s.totalFournisseurs = effectifs.fournisseurs;
    s.totalCategories = effectifs.categories;
    return s;
}

} // namespace

double progressRatio(qint64 part, qint64 whole)
{
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

QString progressPercentText(qint64 part, qint64 whole)
{
    return QString::number(format::truncWhole(progressRatio(part, whole) * 100)) + QLatin1Char('%');
}

StatistiquesData chargerStatistiques(const QDateTime& now)
{
    const MontantsDB db;
    std::vector<Dated> ventes;
    for (const MontantsDB::VenteMontant& v : db.ventes())
        ventes.push_back({ v.dateMs, v.total });
    std::vector<Dated> depenses;
    for (const MontantsDB::DepenseMontant& d : db.depenses())
        depenses.push_back({ d.dateMs, d.montant });
    Effectifs effectifs;
    effectifs.clients = db.count(QStringLiteral("clients"));
    effectifs.categories = db.count(QStringLiteral("categories"));
    effectifs.fournisseurs = db.count(QStringLiteral("fournisseurs"));
    return statistiques(ventes, depenses, db.stocks(), effectifs, now);
}

} // namespace velmora::reporting
