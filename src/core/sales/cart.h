#pragma once

#include "sales/cart_item.h"

#include <QList>

namespace velmora::sales {

// The cart of the counter sale: at most one line per product id, lines in the order their
// products were first added.
class Cart {
public:
    const QList<CartItem>& lines() const { return m_lines; }
    int size() const { return static_cast<int>(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const CartItem& at(int index) const { return m_lines.at(index); }

    // Position of the line of that product, or -1.
    int indexOf(qint64 produitId) const;

    // Adds the line, or replaces in place the line of the same product with one of the summed
    // quantity and the new line's price and discount. Returns the line's position.
    int add(const CartItem& item);
    // Adds one unit of the product: a new line at the given price with no discount, or the
    // existing line's quantity plus one with its own price and discount kept.
    int addOne(const Produit& produit, double prixUnitaire);
    void removeAt(int index);
    void clear() { m_lines.clear(); }

    // The line totals added in cart order from 0.0.
    double total() const;

private:
    QList<CartItem> m_lines;
};

} // namespace velmora::sales
