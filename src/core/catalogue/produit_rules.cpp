/*
 * Rules of the products screen that touch no storage: stock status, display helpers, searchable
 * rows, totals for the shown rows, and form checks and record building. prepareProduits resolves
 * each product's category name once and fills a lower-cased haystack; filterProduits then returns
 * indices into those rows, and produitFigures sums only the rows at those indices, so the rows and
 * indices must come from the same prepareProduits result. validateProduitForm gives a message per
 * field, while buildProduit parses again what it needs and yields nothing when that fails.
 */
#include "catalogue/produit_rules.h"

#include "catalogue/barcodes.h"

#include "util/format.h"
#include "util/text_search.h"

#include <algorithm>
#include <cmath>

namespace velmora::catalogue {

StockStatus stockStatus(qint64 quantite)
{
    if (quantite == 0)
        return StockStatus::Epuise;
    if (quantite > 4)
        return StockStatus::EnStock;
    return StockStatus::Faible;
}

QString stockStatusText(StockStatus status)
{
    // Faible and any value outside the enum reach the final return.
    switch (status) {
    case StockStatus::Epuise:
        return QStringLiteral("Épuisé");
    case StockStatus::EnStock:
        return QStringLiteral("En stock");
    case StockStatus::Faible:
        break;
    }
    return QStringLiteral("Stock faible");
}

// Zero-padded to 8 characters: id 42 gives "00000042".
QString barcode(qint64 id) { return format::padded(id, 8); }

QString uniteOrDefault(const std::optional<QString>& unite) { return unite ? *unite : QStringLiteral("unités"); }

CategoryNames categoryNames(const QList<Categorie>& categories)
{
    CategoryNames names;
    names.reserve(categories.size());
    // An id-less category is skipped, and on a duplicate id the first name in the list is kept.
    for (const Categorie& c : categories)
        if (c.id && !names.contains(*c.id))
            names.insert(*c.id, c.nom);
    return names;
}

QString categoryName(const CategoryNames& names, qint64 categorieId)
{
    const auto it = names.constFind(categorieId);
    return it == names.constEnd() ? QStringLiteral("N/A") : *it;
}

QList<ProduitRow> prepareProduits(const QList<Produit>& produits, const QList<Categorie>& categories, ProduitSort sort)
{
    const CategoryNames names = categoryNames(categories);
    QList<ProduitRow> rows;
    rows.reserve(produits.size());
    for (const Produit& p : produits) {
        ProduitRow row;
        row.produit = p;
        row.categorie = categoryName(names, p.categorieId);
        // The 48 extra characters leave room for the id, price and quantity texts added below.
        row.haystack.reserve(p.nom.size() + p.description.size() + row.categorie.size() + 48);
        // An id-less product adds an empty entry in the id's place.
        if (p.id)
            row.haystack.add(*p.id);
        else
            row.haystack.add(QStringView());
        row.haystack.add(p.nom.toLower());
        row.haystack.add(p.description.toLower());
        // The price is searched in its shortest decimal text.
        row.haystack.add(format::shortestReal(p.prix));
        row.haystack.add(p.quantiteEnStock);
        row.haystack.add(p.unite ? p.unite->toLower() : QString());
        row.haystack.add(row.categorie.toLower());
        rows.append(std::move(row));
    }
    // Stable, so ties keep the input order; the Nom case and any value outside the enum sort by
    // name in character-code order.
    std::stable_sort(rows.begin(), rows.end(), [sort](const ProduitRow& a, const ProduitRow& b) {
        switch (sort) {
        case ProduitSort::Id:
            // A product without an id sorts as id 0, before every positive id.
            return a.produit.id.value_or(0) < b.produit.id.value_or(0);
        case ProduitSort::Prix:
            return a.produit.prix < b.produit.prix;
        case ProduitSort::Stock:
            return a.produit.quantiteEnStock < b.produit.quantiteEnStock;
        case ProduitSort::Categorie:
            return codeUnitLess(a.categorie, b.categorie);
        case ProduitSort::Nom:
            break;
        }
        return codeUnitLess(a.produit.nom, b.produit.nom);
    });
    return rows;
}

QList<int> filterProduits(const QList<ProduitRow>& rows, const QString& search) { return matchingRows(rows, search); }

ProduitFigures produitFigures(const QList<ProduitRow>& rows, const QList<int>& shown)
{
    ProduitFigures f;
    for (int i : shown) {
        const Produit& p = rows.at(i).produit;
        ++f.total;
        // Price times quantity, e.g. 12.5 x 3 adds 37.5; a negative quantity lowers the total.
        f.valeur += p.prix * static_cast<double>(p.quantiteEnStock);
        // A negative quantity counts in neither faible nor epuise, although stockStatus calls it
        // low.
        if (p.quantiteEnStock == 0)
            ++f.epuise;
        else if (p.quantiteEnStock >= 1 && p.quantiteEnStock <= 4)
            ++f.faible;
    }
    return f;
}

bool ProduitFormErrors::isEmpty() const
{
    return nom.isEmpty() && description.isEmpty() && prix.isEmpty() && quantite.isEmpty() && categorie.isEmpty()
        && unite.isEmpty() && codeBarres.isEmpty();
}

ProduitFormErrors validateProduitForm(const ProduitForm& form)
{
    ProduitFormErrors e;
    // Trimmed first, so a field holding only blanks counts as empty.
    if (form.nom.trimmed().isEmpty())
        e.nom = QStringLiteral("Le nom est requis");
    if (form.description.trimmed().isEmpty())
        e.description = QStringLiteral("La description est requise");
    const QString prix = form.prix.trimmed();
    if (prix.isEmpty())
        e.prix = QStringLiteral("Le prix est requis");
    else if (double v = 0; !format::parseReal(prix, &v) || !std::isfinite(v))
        e.prix = QStringLiteral("Veuillez saisir un prix valide");
    const QString quantite = form.quantite.trimmed();
    if (quantite.isEmpty())
        e.quantite = QStringLiteral("La quantité est requise");
    else if (!format::parseInteger(quantite, nullptr))
        e.quantite = QStringLiteral("Veuillez saisir une quantité valide");
    if (!form.categorieId)
        e.categorie = QStringLiteral("La catégorie est requise");
    if (form.unite.trimmed().isEmpty())
        e.unite = QStringLiteral("L'unité est requise");
    // The trimmed code is handed to the barcode rules; the field gets a message only when they
    // return one.
    if (const std::optional<QString> error = barcodes::makerCodeError(form.codeBarres.trimmed()))
        e.codeBarres = *error;
    return e;
}

std::optional<Produit> buildProduit(const ProduitForm& form, const std::optional<Produit>& existing, qint64 nowMs)
{
    double prix = 0;
    qint64 quantite = 0;
    // Parsed again rather than trusting validation, so a form that skipped validateProduitForm
    // still yields nothing on unreadable price, quantity or category.
    if (!format::parseReal(form.prix.trimmed(), &prix) || !std::isfinite(prix)
        || !format::parseInteger(form.quantite.trimmed(), &quantite) || !form.categorieId)
        return std::nullopt;
    Produit p;
    p.nom = form.nom.trimmed();
    p.description = form.description.trimmed();
    p.prix = prix;
    p.quantiteEnStock = quantite;
    p.categorieId = *form.categorieId;
    // The unit is always set, even to an empty text, whereas an empty maker's code below leaves
    // codeBarres unset.
    p.unite = form.unite.trimmed();
    p.imagePath = form.imagePath;
    if (const QString code = form.codeBarres.trimmed(); !code.isEmpty())
        p.codeBarres = code;
    if (existing) {
        p.id = existing->id;
        // Copied as is, so an existing record without createdAt stays without one.
        p.createdAt = existing->createdAt;
        p.updatedAt = nowMs;
    } else {
        // Create mode sets no id and no updatedAt.
        p.createdAt = nowMs;
    }
    return p;
}

} // namespace velmora::catalogue
