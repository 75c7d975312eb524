#pragma once

#include "catalogue/categorie.h"
#include "catalogue/produit.h"
#include "util/text_search.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::catalogue {

enum class StockStatus { Epuise, EnStock, Faible };

// 0: out of stock; above 4: in stock; anything else (1..4 and negatives): low.
StockStatus stockStatus(qint64 quantite);
QString stockStatusText(StockStatus status); // "Épuisé", "En stock", "Stock faible"

inline constexpr int kSeuilAlerte = 5;

// The id padded with zeros to 8 characters (longer ids whole).
QString barcode(qint64 id);

// The unit shown beside a quantity: "unités" when the product has none.
QString uniteOrDefault(const std::optional<QString>& unite);

using CategoryNames = QHash<qint64, QString>;
CategoryNames categoryNames(const QList<Categorie>& categories);
// The category's name, or "N/A" when it is not in the list.
QString categoryName(const CategoryNames& names, qint64 categorieId);

enum class ProduitSort { Id, Nom, Prix, Stock, Categorie };

// A product with the texts the screen shows and searches, computed once per load.
struct ProduitRow {
    Produit produit;
    QString categorie; // name or "N/A"
    Haystack haystack; // lower-cased texts the search looks in
};

// Rows in the order of the sort key (ascending, ties keep the list order).
QList<ProduitRow> prepareProduits(
    const QList<Produit>& produits, const QList<Categorie>& categories, ProduitSort sort = ProduitSort::Nom);

// Indices of the rows whose texts contain the search (compared lower-cased), in row order.
QList<int> filterProduits(const QList<ProduitRow>& rows, const QString& search);

struct ProduitFigures {
    int total = 0;
    double valeur = 0; // sum of prix x quantity, negatives subtract
    int faible = 0; // 1..4
    int epuise = 0; // 0
};
ProduitFigures produitFigures(const QList<ProduitRow>& rows, const QList<int>& shown);

// Product form: what was typed, and the messages shown under the fields (empty when valid).
struct ProduitForm {
    QString nom;
    QString description;
    QString prix;
    QString quantite;
    std::optional<qint64> categorieId;
    QString unite;
    std::optional<QString> imagePath;
    QString codeBarres; // the maker's code, may be empty
};

struct ProduitFormErrors {
    QString nom;
    QString description;
    QString prix;
    QString quantite;
    QString categorie;
    QString unite;
    QString codeBarres;
    bool isEmpty() const;
};

ProduitFormErrors validateProduitForm(const ProduitForm& form);

// The record to save, or nothing when the price (finite real), quantity or category cannot be read.
// Create mode (no existing): no id, createdAt = nowMs, no updatedAt. Edit mode: same id and
// createdAt, updatedAt = nowMs.
std::optional<Produit> buildProduit(const ProduitForm& form, const std::optional<Produit>& existing, qint64 nowMs);

} // namespace velmora::catalogue
