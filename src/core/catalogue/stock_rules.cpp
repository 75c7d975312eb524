/*
 * Turns stock entries into the rows the stock screen lists and applies its rules over them.
 * prepareStocks resolves names, unit and date text through StockLookups and builds each row's
 * search haystack once per load. filterStocks, sortStocks, stockOrder and stockFigures then work
 * on indices into that list and never copy rows. buildStock and stockFormTotal read the entry
 * form's texts: the first makes the entry that is saved, the second the total shown while typing.
 */
#include "catalogue/stock_rules.h"

#include "util/format.h"
#include "util/list_rules.h"
#include "util/text_search.h"

#include <QtNumeric>

#include <algorithm>
#include <limits>

namespace velmora::catalogue {

// Products and suppliers without id cannot be pointed to and are left out; a product without unit
// gets "unité", the same text produitUnite gives for an unknown id.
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
        // Every unreadable date gives the same invalid day, so they all share one cached text.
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
        // Room for the two lower-cased names plus the id, the date and the numbers.
        row.haystack.reserve(f->lower.size() + p->lower.size() + 64);
        // An entry without id still adds a text, an empty one, in the id's place.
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
    // Lower-cased because the haystack holds lower-cased names, which makes the search ignore
    // case.
    const QString needle = filter.search.toLower();
    const bool anyFournisseur = filter.fournisseur == kTous;
    const bool anyProduit = filter.produit == kTous;
    // The bounds are read once per call, not once per row; each row's total is compared as a
    // double.
    const AmountBounds bounds = AmountBounds::read(filter.minAmount, filter.maxAmount);
    return keptRows(rows.size(), order, [&](int i) {
        const StockRow& row = rows.at(i);
        return row.haystack.contains(needle) && (anyFournisseur || row.fournisseur == filter.fournisseur)
            && (anyProduit || row.produit == filter.produit) && bounds.contains(static_cast<double>(row.stock.prixTotal()));
    });
}

namespace {
using Sort = SortDef<StockSort, StockRow>;
// Each sort key with its name and its less-than on rows. An entry without id sorts as id 0, and
// names compare by code units, so "Zinc" comes before "acier".
constexpr Sort kSorts[] = {
    { StockSort::DateEntree, "dateEntree", [](const StockRow& a, const StockRow& b) { return a.dateMs < b.dateMs; } },
    { StockSort::PrixTotal, "prixTotal",
        [](const StockRow& a, const StockRow& b) { return a.stock.prixTotal() < b.stock.prixTotal(); } },
    { StockSort::Id, "id", [](const StockRow& a, const StockRow& b) { return a.stock.id.value_or(0) < b.stock.id.value_or(0); } },
    { StockSort::Fournisseur, "fournisseur",
        [](const StockRow& a, const StockRow& b) { return codeUnitLess(a.fournisseur, b.fournisseur); } },
    { StockSort::Produit, "produit", [](const StockRow& a, const StockRow& b) { return codeUnitLess(a.produit, b.produit); } },
    { StockSort::Quantite, "quantite", [](const StockRow& a, const StockRow& b) { return a.stock.quantite < b.stock.quantite; } },
    { StockSort::PrixUnitaire, "prixUnitaire",
        [](const StockRow& a, const StockRow& b) { return a.stock.prixUnitaire < b.stock.prixUnitaire; } },
};
} // namespace

StockSort stockSortFromKey(const QString& key) { return sortFromKey(kSorts, key); }

QString stockSortKey(StockSort sort) { return keyOfSort(kSorts, sort); }

void sortStocks(const QList<StockRow>& rows, QList<int>& shown, StockSort sort, bool ascending)
{
    sortRows(kSorts, rows, shown, sort, ascending);
}

QList<int> stockOrder(const QList<StockRow>& rows, StockSort sort, bool ascending)
{
    return sortedRows(kSorts, rows, sort, ascending);
}

StockFigures stockFigures(const QList<StockRow>& rows, const QList<int>& shown)
{
    StockFigures f;
    // The first row sets plusGros whatever its sign; later rows replace it only when larger. E.g.
    // totals 300, 500 and 200 give count 3, total 1000, plusGros 500 and moyenne 333.33; an empty
    // list leaves every figure 0.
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
    // A failed read resets the value to 0, so "4" and "abc" give 0.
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
    // E.g. 4 × 250 gives 1000 and passes; a product past the qint64 range returns nothing instead
    // of wrapping, so prixTotal() stays exact.
    if (qMulOverflow(quantite, prixUnitaire, &total))
        return std::nullopt;
    Stock s;
    s.fournisseurId = *form.fournisseurId;
    s.produitId = *form.produitId;
    s.quantite = quantite;
    s.prixUnitaire = prixUnitaire;
    // Editing keeps the entry's id, entry date and creation time, and only updatedAt takes now;
    // creating leaves id and updatedAt empty.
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
