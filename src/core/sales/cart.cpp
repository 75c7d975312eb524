/*
 * Keeps the cart's lines and merges a product already present into its existing line instead of
 * appending a second one. A product without an id finds no line, so each such add appends a new
 * line.
 */
#include "sales/cart.h"

namespace velmora::sales {

int Cart::indexOf(qint64 produitId) const
{
    for (int i = 0; i < size(); ++i)
        if (m_lines.at(i).produit.id == produitId)
            return i;
    return -1;
}

int Cart::add(const CartItem& item)
{
    const int at = item.produit.id ? indexOf(*item.produit.id) : -1;
    if (at < 0) {
        m_lines.append(item);
        return size() - 1;
    }
    CartItem merged = item;
    // Quantities add up, for example 2 + 3 = 5. Price and discount come from the new item, not the
    // old line.
    merged.quantite = m_lines.at(at).quantite + item.quantite;
    m_lines.replace(at, merged);
    return at;
}

int Cart::addOne(const Produit& produit, double prixUnitaire)
{
    const int at = produit.id ? indexOf(*produit.id) : -1;
    if (at < 0) {
        m_lines.append(CartItem { produit, 1, prixUnitaire, 0 });
        return size() - 1;
    }
    // Only the quantity changes: the line keeps its own price and discount, and prixUnitaire is
    // ignored here.
    CartItem more = m_lines.at(at);
    more.quantite += 1;
    m_lines.replace(at, more);
    return at;
}

void Cart::removeAt(int index) { m_lines.removeAt(index); }

double Cart::total() const
{
    double sum = 0.0;
    for (const CartItem& line : m_lines)
        sum += line.total();
    return sum;
}

} // namespace velmora::sales
