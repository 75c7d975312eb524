#include "catalogue/stock_rules.h"

#include "catalogue/text_search.h"
#include "util/format.h"

#include <QtNumeric>

#include <algorithm>
#include <limits>

namespace velmora::catalogue {

StockLookups::StockLookups(const QList<Produit>& produits, const QList<Fournisseur>& fournisseurs)
{
    m_fournisseurs.reserve(fournisseurs.size());
    for (const Fournisseur& f : fournisseurs)
        if (f.id)
            m_fournisseurs.insert(*f.id, f.nom);
    m_produits.reserve(produits.size());
    m_unites.reserve(produits.size());
    for (const Produit& p : produits) {
        if (!p.id)
            continue;
        m_produits.insert(*p.id, p.nom);
        m_unites.insert(*p.id, p.unite ? *p.unite : QStringLiteral("unité"));
    }
}

QString StockLookups::fournisseurName(qint64 id) const { return m_fournisseurs.value(id, QStringLiteral("Fournisseur inconnu")); }

QString StockLookups::produitName(qint64 id) const { return m_produits.value(id, QStringLiteral("Produit inconnu")); }

QString StockLookups::produitUnite(qint64 id) const { return m_unites.value(id, QStringLiteral("unité")); }

QList<StockRow> prepareStocks(const QList<Stock>& stocks, const StockLookups& lookups)
{
    // Many entries share a supplier, a product or a day: their texts are built once.
    struct Names {
        QString name;
        QString lower;
        QString unite;
    };
    QHash<qint64, Names> fournisseurs;
    QHash<qint64, Names> produits;
    QHash<QDate, QString> dates;

    QList<StockRow> rows;
    rows.reserve(stocks.size());
    for (const Stock& s : stocks) {
        auto f = fournisseurs.constFind(s.fournisseurId);
        if (f == fournisseurs.constEnd()) {
            const QString name = lookups.fournisseurName(s.fournisseurId);
            f = fournisseurs.insert(s.fournisseurId, { name, name.toLower(), {} });
        }
        auto p = produits.constFind(s.produitId);
        if (p == produits.constEnd()) {
            const QString name = lookups.produitName(s.produitId);
            p = produits.insert(s.produitId, { name, name.toLower(), lookups.produitUnite(s.produitId) });
        }
        const QDate day = s.dateEntree.date();
        auto d = dates.constFind(day);
        if (d == dates.constEnd())
            d = dates.insert(day, format::date(s.dateEntree));

        StockRow row;
        row.stock = s;
        row.fournisseur = f->name;
        row.produit = p->name;
        row.unite = p->unite;
        row.date = *d;
        // An entry whose stored date could not be read shows "-" and sorts as the oldest.
        row.dateMs = s.dateEntree.isValid() ? s.dateEntree.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        row.haystack.reserve(f->lower.size() + p->lower.size() + 64);
        if (s.id)
            row.haystack.add(*s.id);
        else
            row.haystack.add(QStringView());
        row.haystack.add(f->lower);
        row.haystack.add(p->lower);
        row.haystack.add(row.date);
        row.haystack.add(s.prixTotal());
        row.haystack.add(s.quantite);
        row.haystack.add(s.prixUnitaire);
        rows.append(std::move(row));
    }
    return rows;
}

bool StockFilter::isActive() const
{
    return !search.isEmpty() || fournisseur != kTous || produit != kTous || !minAmount.isEmpty() || !maxAmount.isEmpty();
}

QList<int> filterStocks(const QList<StockRow>& rows, const StockFilter& filter, const QList<int>& order)
{
    const QString needle = filter.search.toLower();
    const bool anyFournisseur = filter.fournisseur == kTous;
    const bool anyProduit = filter.produit == kTous;

    std::optional<double> minimum;
    if (!filter.minAmount.isEmpty()) {
        double v = 0;
        minimum = format::parseReal(filter.minAmount.trimmed(), &v) ? v : 0.0;
    }
    std::optional<double> maximum;
    if (!filter.maxAmount.isEmpty()) {
        double v = 0;
        if (format::parseReal(filter.maxAmount.trimmed(), &v))
            maximum = v;
    }

    const bool inRowOrder = order.isEmpty();
    const qsizetype n = inRowOrder ? rows.size() : order.size();
    QList<int> shown;
    shown.reserve(n);
    for (qsizetype k = 0; k < n; ++k) {
        const int i = inRowOrder ? int(k) : order.at(k);
        const StockRow& row = rows.at(i);
        const auto total = static_cast<double>(row.stock.prixTotal());
        if (!row.haystack.contains(needle))
            continue;
        if (!anyFournisseur && row.fournisseur != filter.fournisseur)
            continue;
        if (!anyProduit && row.produit != filter.produit)
            continue;
        if (minimum && !(total >= *minimum))
            continue;
        if (maximum && !(total <= *maximum))
            continue;
        shown.append(i);
    }
    return shown;
}

namespace {
struct SortKeyName {
    StockSort sort;
    const char* key;
};
constexpr SortKeyName kSortKeys[] = {
    { StockSort::DateEntree, "dateEntree" },
    { StockSort::PrixTotal, "prixTotal" },
    { StockSort::Id, "id" },
    { StockSort::Fournisseur, "fournisseur" },
    { StockSort::Produit, "produit" },
    { StockSort::Quantite, "quantite" },
    { StockSort::PrixUnitaire, "prixUnitaire" },
};
} // namespace

StockSort stockSortFromKey(const QString& key)
{
    for (const auto& k : kSortKeys)
        if (key == QLatin1String(k.key))
            return k.sort;
    return StockSort::DateEntree;
}

QString stockSortKey(StockSort sort)
{
    for (const auto& k : kSortKeys)
        if (k.sort == sort)
            return QString::fromLatin1(k.key);
    return QStringLiteral("dateEntree");
}

void sortStocks(const QList<StockRow>& rows, QList<int>& shown, StockSort sort, bool ascending)
{
    const auto less = [&rows, sort](int ia, int ib) {
        const StockRow& a = rows.at(ia);
        const StockRow& b = rows.at(ib);
        switch (sort) {
        case StockSort::DateEntree:
            return a.dateMs < b.dateMs;
        case StockSort::PrixTotal:
            return a.stock.prixTotal() < b.stock.prixTotal();
        case StockSort::Id:
            return a.stock.id.value_or(0) < b.stock.id.value_or(0);
        case StockSort::Fournisseur:
            return codeUnitLess(a.fournisseur, b.fournisseur);
        case StockSort::Produit:
            return codeUnitLess(a.produit, b.produit);
        case StockSort::Quantite:
            return a.stock.quantite < b.stock.quantite;
        case StockSort::PrixUnitaire:
            break;
        }
        return a.stock.prixUnitaire < b.stock.prixUnitaire;
    };
    if (ascending)
        std::stable_sort(shown.begin(), shown.end(), less);
    else
        std::stable_sort(shown.begin(), shown.end(), [&less](int a, int b) { return less(b, a); });
}

QList<int> stockOrder(const QList<StockRow>& rows, StockSort sort, bool ascending)
{
    QList<int> order(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        order[i] = i;
    sortStocks(rows, order, sort, ascending);
    return order;
}

StockFigures stockFigures(const QList<StockRow>& rows, const QList<int>& shown)
{
    StockFigures f;
    for (int i : shown) {
        const qint64 total = rows.at(i).stock.prixTotal();
        if (f.count == 0 || total > f.plusGros)
            f.plusGros = total;
        f.total += total;
        ++f.count;
    }
    if (f.count > 0)
        f.moyenne = static_cast<double>(f.total) / f.count;
    return f;
}

double stockFormTotal(const QString& quantite, const QString& prixUnitaire)
{
    double q = 0;
    double p = 0;
    if (!format::parseReal(quantite.trimmed(), &q))
        q = 0;
    if (!format::parseReal(prixUnitaire.trimmed(), &p))
        p = 0;
    return q * p;
}

std::optional<Stock> buildStock(const StockForm& form, const std::optional<Stock>& existing, const QDateTime& now)
{
    qint64 quantite = 0;
    qint64 prixUnitaire = 0;
    if (!format::parseInteger(form.quantite.trimmed(), &quantite)
        || !format::parseInteger(form.prixUnitaire.trimmed(), &prixUnitaire) || !form.fournisseurId || !form.produitId)
        return std::nullopt;
    // The total is stored as their product: refuse what cannot be represented.
    qint64 total = 0;
    if (qMulOverflow(quantite, prixUnitaire, &total))
        return std::nullopt;
    Stock s;
    s.fournisseurId = *form.fournisseurId;
    s.produitId = *form.produitId;
    s.quantite = quantite;
    s.prixUnitaire = prixUnitaire;
    if (existing) {
        s.id = existing->id;
        s.dateEntree = existing->dateEntree;
        s.createdAt = existing->createdAt;
        s.updatedAt = now.toMSecsSinceEpoch();
    } else {
        s.dateEntree = now;
        s.createdAt = now.toMSecsSinceEpoch();
    }
    return s;
}

} // namespace velmora::catalogue
