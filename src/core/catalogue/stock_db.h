#pragma once

#include "catalogue/stock.h"

#include <QList>
#include <QSqlDatabase>

#include <optional>

namespace velmora {

// Stock entries. Every create, update and delete moves the product's quantiteEnStock by the
// same amount, in one transaction with the entry's own write.
class StockDB {
public:
    const QString tableName = QStringLiteral("stocks");

    void createTable(QSqlDatabase& db) const;
    QList<Stock> getAllStocks() const; // unreadable rows left out, with a warning
    std::optional<Stock> getStockById(qint64 id) const;
    qint64 create(const Stock& stock) const;
    int update(const Stock& stock) const;
    int remove(qint64 id) const;

    // UPDATE produits SET quantiteEnStock = quantiteEnStock + ? WHERE id = ? (delta may be negative).
    static void moveProductStock(qint64 produitId, qint64 delta);
};

} // namespace velmora
