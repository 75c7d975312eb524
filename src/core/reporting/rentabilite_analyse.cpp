#include "reporting/rentabilite_analyse.h"

#include "database/montants_db.h"
#include "models/record_support.h"
#include "reporting/period.h"

#include <algorithm>

namespace velmora::reporting {

namespace {

QList<MoisBenefice> monthlySeries(const QHash<int, double>& byMonth)
{
    QList<MoisBenefice> out;
    out.reserve(byMonth.size());
    for (auto it = byMonth.cbegin(); it != byMonth.cend(); ++it)
        out.append({ QDate(it.key() / 100, it.key() % 100, 1).toString(QStringLiteral("yyyy-MM")), it.value() });
    // Text order of the keys, chronological for four-digit years.
    std::sort(out.begin(), out.end(), [](const MoisBenefice& a, const MoisBenefice& b) { return a.mois < b.mois; });
    return out;
}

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

RentabiliteAnalyse::RentabiliteAnalyse(
    const QList<Vente>& ventes, const QList<Depense>& depenses, const QList<Produit>& produits, const DetailsParVente& details)
{
    const auto n = static_cast<size_t>(ventes.size());
    m_venteMs.reserve(n);
    m_venteTotal.reserve(n);
    m_venteCout.reserve(n);
    QHash<int, double> byMonth; // year * 100 + month
    QHash<qint64, double> byProduit;
    for (const Vente& v : ventes) {
        double cout = 0;
        const auto it = v.id ? details.constFind(*v.id) : details.constEnd();
        if (it != details.constEnd()) {
            for (const VenteDetail& l : *it) {
                const auto quantite = static_cast<double>(l.quantite);
                cout += quantite * l.prixUnitaire * kCoefficientCout;
                byProduit[l.produitId] += (l.prixUnitaire - l.prixUnitaire * kCoefficientCout) * quantite;
            }
        }
        m_venteMs.push_back(v.date.toMSecsSinceEpoch());
        m_venteTotal.push_back(v.total);
        m_venteCout.push_back(cout);
        const QDate day = v.date.date();
        byMonth[day.year() * 100 + day.month()] += v.total - cout;
    }
    m_depenseMs.reserve(static_cast<size_t>(depenses.size()));
    m_depenseMontant.reserve(static_cast<size_t>(depenses.size()));
    for (const Depense& d : depenses) {
        m_depenseMs.push_back(d.date.toMSecsSinceEpoch());
        m_depenseMontant.push_back(d.montant);
    }
    QHash<qint64, QString> noms;
    for (const Produit& p : produits)
        if (p.id)
            noms.insert(*p.id, p.nom);
    m_evolution = monthlySeries(byMonth);
    m_top = ranking(byProduit, noms, kTopProduits);
}

RentabiliteAnalyse RentabiliteAnalyse::charger()
{
    // The same sums as the constructor, over narrow reads: a sale's lines are added in the
    // order of their ids, a line whose sale is gone plays no part.
    const MontantsDB db;
    RentabiliteAnalyse a;
    QHash<qint64, size_t> index;
    for (const MontantsDB::VenteMontant& v : db.ventes()) {
        index.insert(v.id, a.m_venteMs.size());
        a.m_venteMs.push_back(v.dateMs);
        a.m_venteTotal.push_back(v.total);
    }
    a.m_venteCout.assign(a.m_venteMs.size(), 0.0);
    QHash<qint64, double> byProduit;
    for (const MontantsDB::LigneVendue& l : db.lignesVendues()) {
        const auto it = index.constFind(l.venteId);
        if (it == index.constEnd())
            continue;
        const auto quantite = static_cast<double>(l.quantite);
        a.m_venteCout[*it] += quantite * l.prixUnitaire * kCoefficientCout;
        byProduit[l.produitId] += (l.prixUnitaire - l.prixUnitaire * kCoefficientCout) * quantite;
    }
    QHash<int, double> byMonth; // year * 100 + month
    for (size_t i = 0; i < a.m_venteMs.size(); ++i) {
        const QDate day = rec::fromMs(a.m_venteMs[i]).date();
        byMonth[day.year() * 100 + day.month()] += a.m_venteTotal[i] - a.m_venteCout[i];
    }
    for (const MontantsDB::DepenseMontant& d : db.depenses()) {
        a.m_depenseMs.push_back(d.dateMs);
        a.m_depenseMontant.push_back(d.montant);
    }
    a.m_evolution = monthlySeries(byMonth);
    a.m_top = ranking(byProduit, db.nomsProduits(), kTopProduits);
    return a;
}

RentabiliteFigures RentabiliteAnalyse::figures(const PeriodBounds& bounds) const
{
    const PeriodWindow window = PeriodWindow::around(bounds.start, bounds.end);
    RentabiliteFigures f;
    for (size_t i = 0; i < m_venteMs.size(); ++i) {
        if (!window.contains(m_venteMs[i]))
            continue;
        f.chiffreAffaires += m_venteTotal[i];
        f.coutsAchats += m_venteCout[i];
    }
    for (size_t i = 0; i < m_depenseMs.size(); ++i)
        if (window.contains(m_depenseMs[i]))
            f.depenses += m_depenseMontant[i];
    f.margeBrute = f.chiffreAffaires - f.coutsAchats;
    f.benefices = f.margeBrute - f.depenses;
    f.tauxMarge = pourcentage(f.margeBrute, f.chiffreAffaires);
    f.tauxRentabilite = pourcentage(f.benefices, f.chiffreAffaires);
    return f;
}

RentabiliteFigures calculerRentabilite(
    const QList<Vente>& ventes, const QList<Depense>& depenses, const DetailsParVente& details, const PeriodBounds& bounds)
{
    return RentabiliteAnalyse(ventes, depenses, {}, details).figures(bounds);
}

} // namespace velmora::reporting
