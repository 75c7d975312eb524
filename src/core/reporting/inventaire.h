#pragma once

#include "catalogue/produit.h"

#include <QList>

namespace velmora::reporting {

// The stock rules of the report screens, the same on the dashboard and the statistics: a product
// is "in stock" ("Produits en Stock") when its quantity is above 0, and "low stock" ("Stock
// Faible") when its quantity is kStockFaibleMax or less (0 and negative quantities included).
// Products are counted, not stock entries.
inline constexpr qint64 kStockFaibleMax = 10;

inline bool estEnStock(qint64 quantite) { return quantite > 0; }
inline bool estStockFaible(qint64 quantite) { return quantite <= kStockFaibleMax; }

struct Inventaire {
    qint64 produits = 0;
    qint64 enStock = 0;
    qint64 stockFaible = 0;
};

Inventaire inventaire(const QList<Produit>& produits);
// Counted by the database. Throws DatabaseError.
Inventaire chargerInventaire();

} // namespace velmora::reporting
