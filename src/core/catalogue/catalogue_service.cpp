/*
 * Thin entry points for the catalogue screens: each call builds a fresh table object (ProduitDB,
 * CategorieDB and the others) or takes the database from a new DatabaseService, and forwards to
 * it. Saving goes through saveRecord, and the stock register is delegated to RegistreStocksDB.
 */
#include "catalogue/catalogue_service.h"

#include "catalogue/categorie_db.h"
#include "catalogue/fournisseur_db.h"
#include "catalogue/produit_db.h"
#include "catalogue/registre_stocks_db.h"
#include "catalogue/stock_db.h"
#include "database/database_service.h"
#include "database/save_record.h"

namespace velmora::catalogue {

QList<Produit> loadProduits() { return ProduitDB().getAllProduits(); }
QList<Categorie> loadCategories() { return CategorieDB().getAllCategories(); }
QList<Fournisseur> loadFournisseurs() { return FournisseurDB().getAllFournisseurs(); }
QList<Stock> loadStocks() { return StockDB().getAllStocks(); }

StockFigures stockRegisterFigures(const StockFilter& filter)
{
    return RegistreStocksDB::figures(DatabaseService().database(), filter);
}

QList<StockRow> stockRegisterPage(const StockFilter& filter, StockSort sort, bool ascending, int offset, int limit)
{
    // Filter, sort and direction travel together as one braced argument; offset and limit pick the
    // slice.
    return RegistreStocksDB::page(DatabaseService().database(), { filter, sort, ascending }, offset, limit);
}

std::optional<QString> codeBarresTaken(const QString& code, std::optional<qint64> produitId)
{
    // Surrounding spaces are dropped before the lookup, so " 123 " and "123" clash, and a blank
    // code is never looked up. produitId goes to the lookup unchanged.
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const std::optional<QString> nom = ProduitDB().nomParCodeBarres(trimmed, produitId))
        return QStringLiteral("Ce code-barres est déjà utilisé par %1").arg(*nom);
    return std::nullopt;
}

void saveProduit(const Produit& produit) { saveRecord<ProduitDB>(produit); }
void saveCategorie(const Categorie& categorie) { saveRecord<CategorieDB>(categorie); }
void saveFournisseur(const Fournisseur& fournisseur) { saveRecord<FournisseurDB>(fournisseur); }
void saveStock(const Stock& stock) { saveRecord<StockDB>(stock); }

void removeProduit(qint64 id) { ProduitDB().remove(id); }
void removeCategorie(qint64 id) { CategorieDB().remove(id); }
void removeFournisseur(qint64 id) { FournisseurDB().remove(id); }
void removeStock(qint64 id) { StockDB().remove(id); }

} // namespace velmora::catalogue
