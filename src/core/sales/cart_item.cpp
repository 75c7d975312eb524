/*
 * Computes a line total: quantity times price, less the discount percent of it.
 */
#include "sales/cart_item.h"

namespace velmora::sales {

double CartItem::total() const
{
    const double gross = static_cast<double>(quantite) * prixUnitaire;
    return gross - (reduction / 100) * gross;
}

} // namespace velmora::sales
