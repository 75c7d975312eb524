#include "reporting/inventaire.h"

#include "reporting/montants_db.h"

namespace velmora::reporting {

Inventaire inventaire(const QList<Produit>& produits)
{
    Inventaire i;
    i.produits = produits.size();
    for (const Produit& p : produits) {
        i.enStock += estEnStock(p.quantiteEnStock) ? 1 : 0;
        i.stockFaible += estStockFaible(p.quantiteEnStock) ? 1 : 0;
    }
    return i;
}

Inventaire chargerInventaire()
{
    // The SQL counts the same two conditions: quantiteEnStock > 0 and quantiteEnStock <= the threshold.
    const MontantsDB::Stocks s = MontantsDB().stocks(kStockFaibleMax);
    return { s.produits, s.enStock, s.stockFaible };
}

} // namespace velmora::reporting
