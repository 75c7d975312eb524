#pragma once

#include "catalogue/categorie.h"
#include "catalogue/produit.h"
#include "catalogue/stock.h"
#include "catalogue/stock_rules.h"
#include "records/contact.h"

#include <QList>

namespace velmora::catalogue {

// What the catalogue screens read and write: products, categories, suppliers and stock entries.
// Lists leave out a row they cannot read (with a warning); every failure throws DatabaseError.
QList<Produit> loadProduits();
QList<Categorie> loadCategories();
QList<Fournisseur> loadFournisseurs();
QList<Stock> loadStocks();

// The stock entries register read from the database (see RegistreStocksDB): the four figures
// (their count is the number of entries listed) and one slice of the rows in the sort order.
StockFigures stockRegisterFigures(const StockFilter& filter);
QList<StockRow> stockRegisterPage(const StockFilter& filter, StockSort sort, bool ascending, int offset, int limit);

// "Ce code-barres est déjà utilisé par {produit}" when another product holds the maker's code;
// none for an empty code. Throws DatabaseError.
std::optional<QString> codeBarresTaken(const QString& code, std::optional<qint64> produitId);

// Creates the record when it has no id, otherwise updates it.
void saveProduit(const Produit& produit);
void saveCategorie(const Categorie& categorie);
void saveFournisseur(const Fournisseur& fournisseur);
// Each write of a stock entry moves its product's stock by the same amount, in one transaction.
void saveStock(const Stock& stock);

void removeProduit(qint64 id);
void removeCategorie(qint64 id);
void removeFournisseur(qint64 id);
void removeStock(qint64 id);

} // namespace velmora::catalogue
