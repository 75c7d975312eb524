#pragma once

#include "catalogue/produit.h"
#include "catalogue/stock.h"
#include "records/contact.h"
#include "util/text_search.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::catalogue {

// Names and units of the products and suppliers a stock entry points to, with the texts
// shown for an entry whose product or supplier no longer exists.
class StockLookups {
public:
    StockLookups() = default;
    StockLookups(const QList<Produit>& produits, const QList<Fournisseur>& fournisseurs);

    QString fournisseurName(qint64 id) const; // "Fournisseur inconnu" when missing
    QString produitName(qint64 id) const; // "Produit inconnu" when missing
    QString produitUnite(qint64 id) const; // "unité" when missing or without unit

private:
    QHash<qint64, QString> m_fournisseurs;
    QHash<qint64, QString> m_produits;
    QHash<qint64, QString> m_unites;
};

// An entry with the texts the screen shows and searches, computed once per load.
struct StockRow {
    Stock stock;
    QString fournisseur;
    QString produit;
    QString unite;
    QString date; // dd/MM/yyyy, "-" when the stored date could not be read
    qint64 dateMs = 0; // dateEntree, for sorting (the lowest value when unreadable)
    Haystack haystack; // id, names lower-cased, date, total, quantity, unit price
};

QList<StockRow> prepareStocks(const QList<Stock>& stocks, const StockLookups& lookups);

inline const QString kTous = QStringLiteral("Tous");

struct StockFilter {
    QString search;
    QString fournisseur = kTous; // "Tous" or a supplier's name
    QString produit = kTous; // "Tous" or a product's name
    QString minAmount; // box text; unreadable counts as 0
    QString maxAmount; // box text; unreadable counts as no limit

    bool isActive() const;
    bool operator==(const StockFilter&) const = default;
};

// Indices of the rows that pass every filter, in the order given (row order when none is).
QList<int> filterStocks(const QList<StockRow>& rows, const StockFilter& filter, const QList<int>& order = {});

enum class StockSort { DateEntree, PrixTotal, Id, Fournisseur, Produit, Quantite, PrixUnitaire };

// "dateEntree", "prixTotal", "id", "fournisseur", "produit", "quantite", "prixUnitaire".
StockSort stockSortFromKey(const QString& key);
QString stockSortKey(StockSort sort);

// Orders shown by the key; descending when not ascending (ties keep their order).
void sortStocks(const QList<StockRow>& rows, QList<int>& shown, StockSort sort, bool ascending);
// Every row index, sorted: filtering along it keeps the order without sorting again.
QList<int> stockOrder(const QList<StockRow>& rows, StockSort sort, bool ascending);

struct StockFigures {
    int count = 0;
    qint64 total = 0;
    double moyenne = 0;
    qint64 plusGros = 0;
};
StockFigures stockFigures(const QList<StockRow>& rows, const QList<int>& shown);

// The running total of the form: quantity x unit price, each read as a real (unreadable = 0).
double stockFormTotal(const QString& quantite, const QString& prixUnitaire);

struct StockForm {
    std::optional<qint64> fournisseurId;
    std::optional<qint64> produitId;
    QString quantite;
    QString prixUnitaire;
};

// The entry to save, or nothing when the quantity or unit price is not a whole number or no
// supplier or product is chosen, or their product does not fit in 64 bits. Create mode: dateEntree = now, createdAt = now. Edit
// mode: same id, dateEntree and createdAt, updatedAt = now.
std::optional<Stock> buildStock(const StockForm& form, const std::optional<Stock>& existing, const QDateTime& now);

} // namespace velmora::catalogue
