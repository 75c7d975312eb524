/*
 * Writes stock entries and keeps each product's quantiteEnStock in step with them: create adds the
 * entry's quantity, update moves it by the change, remove gives it back. Each write reads what it
 * needs and changes both tables inside one DatabaseService transaction, so a failure leaves
 * neither the entry nor the product count changed.
 */
#include "catalogue/stock_db.h"

#include "database/database_error.h"
#include "database/database_service.h"
#include "database/query_row.h"
#include "database/schema.h"
#include "database/sql.h"

namespace velmora {

void StockDB::createTable(QSqlDatabase& db) const { sql::exec(db, schema::stocks()); }

void StockDB::moveProductStock(qint64 produitId, qint64 delta)
{
    // Both branches add delta to the stock; a negative delta is written as a subtraction of its
    // opposite, e.g. -4 becomes quantiteEnStock - 4.
    if (delta >= 0)
        sql::exec(QStringLiteral("UPDATE produits SET quantiteEnStock = quantiteEnStock + ? WHERE id = ?"), { delta, produitId });
    else
        sql::exec(
            QStringLiteral("UPDATE produits SET quantiteEnStock = quantiteEnStock - ? WHERE id = ?"), { -delta, produitId });
}

QList<Stock> StockDB::getAllStocks() const
{
    return sql::selectRecords<Stock>(QStringLiteral("SELECT * FROM stocks"), {}, BadRows::Skip, QStringLiteral("StockDB"));
}

std::optional<Stock> StockDB::getStockById(qint64 id) const
{
    const auto rows = sql::selectRecords<Stock>(QStringLiteral("SELECT * FROM stocks WHERE id = ?"), { id });
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

qint64 StockDB::create(const Stock& stock) const
{
    return DatabaseService::transaction([&] {
        moveProductStock(stock.produitId, stock.quantite);
        return sql::insert(tableName, stock.toMap());
    });
}

int StockDB::update(const Stock& stock) const
{
    if (!stock.id)
        throw DatabaseError(QStringLiteral("Entrée de stock sans identifiant"));
    return DatabaseService::transaction([&] {
        const auto former = getStockById(*stock.id);
        if (!former)
            throw DatabaseError(QStringLiteral("Entrée de stock introuvable: %1").arg(*stock.id));
        // Same product: only the difference moves, e.g. 10 changed to 15 adds 5. Another product:
        // the old one gives back all of its former quantity and the new one receives the new
        // quantity.
        if (former->produitId == stock.produitId) {
            if (former->quantite != stock.quantite)
                moveProductStock(stock.produitId, stock.quantite - former->quantite);
        } else {
            moveProductStock(former->produitId, -former->quantite);
            moveProductStock(stock.produitId, stock.quantite);
        }
        return sql::updateById(tableName, stock.toMap(), *stock.id);
    });
}

int StockDB::remove(qint64 id) const
{
    return DatabaseService::transaction([&] {
        const auto entry = getStockById(id);
        if (!entry)
            throw DatabaseError(QStringLiteral("Entrée de stock introuvable: %1").arg(id));
        moveProductStock(entry->produitId, -entry->quantite);
        return sql::deleteById(tableName, id);
    });
}

} // namespace velmora
