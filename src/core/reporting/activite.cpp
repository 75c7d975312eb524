/*
 * Builds the in-memory activity the reports sum: sales, their lines, stock entries and expenses
 * become parallel vectors, so sum adds any half-open interval with one linear scan. Each sale
 * keeps its instant, total and three costs, and each expense its instant and amount. PrixAchats is
 * built first from the stock entries. Each line of a known sale then uses its product's running
 * sums, and prixMoyen picks the last entry counting on or before the sale's instant. Per-product
 * and per-month profits are gathered in the same pass, the months through a MonthKeys cache.
 */
#include "reporting/activite.h"

#include "records/record_support.h"
#include "util/format.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace velmora::reporting {

namespace {

// The weighted average purchase price of the product at the instant; none without an entry
// dated on or before that day (or with no quantity in them).
std::optional<double> prixMoyen(const PrixAchats::Produit* p, qint64 ms)
{
    if (!p)
        return std::nullopt;
    // upper_bound gives the first entry starting after ms, so the one before it is the last
    // counting on or before ms. Equal instants sort together, so that is the last entry of its
    // day, and its running sums include every entry of that day.
    const auto it = std::upper_bound(p->fromMs.begin(), p->fromMs.end(), ms);
    if (it == p->fromMs.begin())
        return std::nullopt;
    const auto i = static_cast<size_t>(it - p->fromMs.begin() - 1);
    // A zero, negative or NaN running quantity gives no price, so no division by zero happens.
    if (!(p->quantite[i] > 0))
        return std::nullopt;
    // Running sums make this a weighted average: entries of 10 at 2.0 then 5 at 4.0 give sums 15
    // and 40, so 40 / 15 ≈ 2.67 once the second entry counts.
    return p->valeur[i] / p->quantite[i];
}

} // namespace

PrixAchats::PrixAchats(const std::vector<MontantsDB::EntreeStock>& entrees) { ajouter(entrees); }

void PrixAchats::ajouter(const std::vector<MontantsDB::EntreeStock>& entrees)
{
    struct Entree {
        qint64 fromMs;
        double quantite;
        double valeur;
    };
    QHash<qint64, std::vector<Entree>> byProduit;
    // Finding a day's start instant goes through the local zone, so each distinct day is converted
    // once and reused.
    QHash<QDate, qint64> dayStarts; // entries share days
    for (const MontantsDB::EntreeStock& e : entrees) {
        const QDate day = jourEntree(e.dateEntree);
        // An entry whose date text does not read is left out of every price.
        if (!day.isValid())
            continue;
        auto it = dayStarts.constFind(day);
        if (it == dayStarts.constEnd())
            it = dayStarts.insert(day, day.startOfDay().toMSecsSinceEpoch());
        const auto quantite = static_cast<double>(e.quantite);
        byProduit[e.produitId].push_back({ *it, quantite, quantite * static_cast<double>(e.prixUnitaire) });
    }
    m_parProduit.reserve(m_parProduit.size() + byProduit.size());
    for (auto it = byProduit.begin(); it != byProduit.end(); ++it) {
        std::vector<Entree>& list = it.value();
        // The sort is stable so that entries of the same day keep their given order.
        std::stable_sort(list.begin(), list.end(), [](const Entree& a, const Entree& b) { return a.fromMs < b.fromMs; });
        // operator[] creates the product on first use; the new entries are pushed after any it
        // already holds.
        Produit& p = m_parProduit[it.key()];
        double quantite = 0;
        double valeur = 0;
        for (const Entree& e : list) {
            quantite += e.quantite;
            valeur += e.valeur;
            p.fromMs.push_back(e.fromMs);
            p.quantite.push_back(quantite);
            p.valeur.push_back(valeur);
        }
    }
}

const PrixAchats::Produit* PrixAchats::produit(qint64 produitId) const
{
    const auto it = m_parProduit.constFind(produitId);
    return it == m_parProduit.constEnd() ? nullptr : &*it;
}

int MonthKeys::keyOf(qint64 ms)
{
    // The initial empty range [0, 0) misses for every instant, so the first call always computes;
    // later calls in the same local month reuse the key.
    if (ms < m_start || ms >= m_end) {
        const QDate day = rec::fromMs(ms).date();
        const QDate first(day.year(), day.month(), 1);
        m_start = first.startOfDay().toMSecsSinceEpoch();
        m_end = first.addMonths(1).startOfDay().toMSecsSinceEpoch();
        // An instant in month 3 of year Y gives Y × 100 + 3.
        m_key = day.year() * 100 + day.month();
    }
    return m_key;
}

QString couvertureText(double percent)
{
    // The negated test also sends zero, negative and NaN percentages to the estimated label.
    if (!(percent > 0))
        return QStringLiteral("Prix d'achat estimés");
    return QStringLiteral("Prix d'achat réels : %1 % du CA").arg(format::truncWhole(percent));
}

QDate jourEntree(const QString& text)
{
    // The stored form "yyyy-MM-ddTHH:mm:ss.zzz" is read without a pattern; anything else goes
    // through the records' ISO reader.
    if (text.size() >= 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-')) {
        // The date is taken as written: any time or zone after the tenth character is ignored. A
        // text with the dashes but an impossible day falls through to fromIso.
        bool y = false, m = false, d = false;
        const QDate day(text.left(4).toInt(&y), text.mid(5, 2).toInt(&m), text.mid(8, 2).toInt(&d));
        if (y && m && d && day.isValid())
            return day;
    }
    try {
        // fromIso converts a written zone to local time before the day is taken, and any exception
        // it throws yields an invalid date.
        return rec::fromIso(text).date();
    } catch (const std::exception&) {
        return {};
    }
}

Activite::Activite(
    const QList<Vente>& ventes, const DetailsParVente& details, const QList<Stock>& entrees, const QList<Depense>& depenses)
{
    std::vector<MontantsDB::VenteMontant> v;
    std::vector<MontantsDB::LigneVendue> l;
    v.reserve(size_t(ventes.size()));
    // Records without an id cannot have lines: they get ids past every real one.
    qint64 spare = std::numeric_limits<qint64>::max();
    for (const Vente& vente : ventes) {
        // Each id-less sale takes the next lower spare value, so no two of them share an index
        // key.
        const qint64 id = vente.id.value_or(spare--);
        v.push_back({ id, vente.clientId, vente.date.toMSecsSinceEpoch(), vente.total });
        // A sale without a real id never takes lines from details, even if its spare value is a
        // key there.
        if (!vente.id)
            continue;
        const auto it = details.constFind(id);
        if (it == details.constEnd())
            continue;
        for (const VenteDetail& d : *it)
            l.push_back({ id, d.produitId, d.quantite, d.prixUnitaire, d.total });
    }
    std::vector<MontantsDB::EntreeStock> e;
    // Entries without a valid date are dropped. The rest are written as ISO local text, so
    // PrixAchats reads these and database entries alike through jourEntree.
    for (const Stock& s : entrees)
        if (s.dateEntree.isValid())
            e.push_back({ s.produitId, s.quantite, s.prixUnitaire, rec::toIsoLocal(s.dateEntree) });
    std::vector<MontantsDB::DepenseMontant> d;
    for (const Depense& depense : depenses)
        d.push_back({ depense.date.toMSecsSinceEpoch(), depense.montant });
    *this = Activite(v, l, e, d);
}

Activite::Activite(const std::vector<MontantsDB::VenteMontant>& ventes, const std::vector<MontantsDB::LigneVendue>& lignes,
    const std::vector<MontantsDB::EntreeStock>& entrees, const std::vector<MontantsDB::DepenseMontant>& depenses)
    : Activite(ventes, lignes, PrixAchats(entrees), depenses)
{
}

Activite::Activite(const std::vector<MontantsDB::VenteMontant>& ventes, const std::vector<MontantsDB::LigneVendue>& lignes,
    const PrixAchats& prix, const std::vector<MontantsDB::DepenseMontant>& depenses)
{
    const size_t n = ventes.size();
    m_ms.reserve(n);
    m_total.reserve(n);
    // Maps a sale id to its position in the vectors; insert replaces, so when two sales share an
    // id their lines go to the later one.
    QHash<qint64, size_t> index;
    index.reserve(qsizetype(n));
    for (const MontantsDB::VenteMontant& v : ventes) {
        index.insert(v.id, m_ms.size());
        m_ms.push_back(v.dateMs);
        m_total.push_back(v.total);
    }
    m_coutLignes.assign(n, 0.0);
    m_coutReel.assign(n, 0.0);
    m_couvert.assign(n, 0.0);
    std::vector<bool> hasLines(n, false);

    // Lines of one product often follow each other: its prices are looked up once for them.
    const PrixAchats::Produit* last = nullptr;
    // Empty at first, so the first line always looks up its product; prix.produit may give null,
    // which prixMoyen treats as no price.
    std::optional<qint64> lastProduit;
    for (const MontantsDB::LigneVendue& l : lignes) {
        const auto it = index.constFind(l.venteId);
        // A line whose sale is not in ventes adds nothing, not even to its product's profit.
        if (it == index.constEnd())
            continue;
        const size_t i = *it;
        const auto quantite = static_cast<double>(l.quantite);
        // A line of 2 at 40 with a coefficient of 0.6 gives 48, and its product's profit gains the
        // line total minus 48.
        const double estime = quantite * l.prixUnitaire * kCoefficientCout;
        m_coutLignes[i] += estime;
        m_parProduit[l.produitId] += l.total - estime;
        if (lastProduit != l.produitId) {
            last = prix.produit(l.produitId);
            lastProduit = l.produitId;
        }
        // The sale's instant is compared with entries' day starts, so an entry made the same day
        // already counts. At an average of 15, the line above costs 30 and its total is added to
        // the covered share.
        if (const std::optional<double> moyen = prixMoyen(last, m_ms[i])) {
            m_coutReel[i] += quantite * *moyen;
            m_couvert[i] += l.total;
        } else {
            m_coutReel[i] += estime;
        }
        hasLines[i] = true;
    }

    MonthKeys months;
    for (size_t i = 0; i < n; ++i) {
        // A sale without lines is costed on its total; its line cost stays 0, so its whole total
        // goes to its month's profit.
        if (!hasLines[i])
            m_coutReel[i] = m_total[i] * kCoefficientCout;
        // Sales in date order cost one month conversion per month; rec::fromMs throws for an
        // instant outside its range.
        m_parMois[months.keyOf(m_ms[i])] += m_total[i] - m_coutLignes[i];
    }

    m_depenseMs.reserve(depenses.size());
    m_depenseMontant.reserve(depenses.size());
    for (const MontantsDB::DepenseMontant& d : depenses) {
        m_depenseMs.push_back(d.dateMs);
        m_depenseMontant.push_back(d.montant);
    }
}

Activite Activite::charger()
{
    // One MontantsDB, and so one database handle, serves the four reads.
    const MontantsDB db;
    return Activite(db.ventes(), db.lignesVendues(), db.entreesStock(), db.depenses());
}

Activite::Sommes Activite::sum(qint64 start, qint64 end) const
{
    Sommes s;
    for (size_t i = 0; i < m_ms.size(); ++i) {
        // Half-open interval: a sale dated exactly at end belongs to the next period.
        if (m_ms[i] < start || m_ms[i] >= end)
            continue;
        s.ventes += m_total[i];
        // The estimate on the total is computed at each sum rather than kept per sale.
        s.coutEstime += m_total[i] * kCoefficientCout;
        s.coutLignes += m_coutLignes[i];
        s.coutReel += m_coutReel[i];
        s.couvert += m_couvert[i];
        ++s.nombreVentes;
    }
    for (size_t i = 0; i < m_depenseMs.size(); ++i)
        if (m_depenseMs[i] >= start && m_depenseMs[i] < end)
            s.depenses += m_depenseMontant[i];
    return s;
}

Activite::Sommes Activite::sommes(const Period& period) const
{
    const PeriodMs ms(period);
    return sum(ms.start, ms.end);
}

Activite::Sommes Activite::toutes() const { return sum(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()); }

} // namespace velmora::reporting
