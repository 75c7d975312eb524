#pragma once

#include "catalogue/stock_rules.h"

#include <QList>
#include <QSqlDatabase>

namespace velmora {

// The stock entries register read page by page. Its read model, registre_stocks, holds one row
// per readable entry with its supplier's and product's names (and their sort keys), its unit,
// date text, amounts and searched texts, built by the same rules as the list in memory
// (prepareStocks), with a trigram index over the texts. Triggers on stocks, and on the names and
// units of produits and fournisseurs, queue the entries a write touches; every read first
// recomputes the queued rows. The model is built whole at an opening when it is new, when a
// trigger is missing, or when the time zone or the model's version changed.
class RegistreStocksDB {
public:
    static void ensure(const QSqlDatabase& db);
    static void drop(const QSqlDatabase& db);
    static void catchUp(const QSqlDatabase& db);

    struct Selection {
        catalogue::StockFilter filter;
        catalogue::StockSort sort = catalogue::StockSort::DateEntree;
        bool ascending = false;
    };
    static int count(const QSqlDatabase& db, const Selection& selection);
    // The entries passing the filter in the sort order (equal keys by id), from offset on; their
    // haystacks are left empty.
    static QList<catalogue::StockRow> page(const QSqlDatabase& db, const Selection& selection, int offset, int limit);
    // The four figures over the entries passing the filter.
    static catalogue::StockFigures figures(const QSqlDatabase& db, const catalogue::StockFilter& filter);
};

} // namespace velmora
