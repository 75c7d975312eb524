#pragma once

#include "catalogue/produit.h"

namespace velmora::sales {

// One line of the counter sale's cart: a value, replaced whole when it changes.
struct CartItem {
    Produit produit; // its id identifies the line
    qint64 quantite = 1; // at least 1
    double prixUnitaire = 0; // before discount, above 0
    double reduction = 0; // percent, within 0..100

    // gross = quantite x prixUnitaire; total = gross - (reduction / 100) x gross, in exactly
    // this order, so the stored sale line and every screen agree to the last bit.
    double total() const;
};

} // namespace velmora::sales
