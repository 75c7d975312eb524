#pragma once

#include "catalogue/categorie.h"
#include "catalogue/produit.h"
#include "catalogue/stock.h"
#include "records/contact.h"

#include <QList>

namespace velmora::catalogue {

// What the catalogue screens read and write: products, categories, suppliers and stock entries.
// Lists leave out a row they cannot read (with a warning); every failure throws DatabaseError.
QList<Produit> loadProduits();
QList<Categorie> loadCategories();
QList<Fournisseur> loadFournisseurs();
QList<Stock> loadStocks();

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
