#pragma once

#include "expenses/depense_rules.h"

#include <QList>
#include <QSqlDatabase>

namespace velmora {

// The expenses register read page by page. Its read model, registre_depenses, holds one row per
// readable expense with its sort keys, amount and searched texts (built by prepareDepenses, the
// rules of the list in memory) and a trigram index over the texts. Triggers on depenses queue
// the expenses a write touches; every read first recomputes the queued rows.
class RegistreDepensesDB {
public:
    static void ensure(const QSqlDatabase& db);
    static void drop(const QSqlDatabase& db);
    static void catchUp(const QSqlDatabase& db);

    struct Selection {
        depenses::DepenseFilter filter;
        depenses::DepenseSort sort = depenses::DepenseSort::CreatedAt;
        bool ascending = false;
    };
    // The four figures over the expenses passing the filter (the total added in the listed order).
    static depenses::DepenseFigures figures(const QSqlDatabase& db, const Selection& selection);
    // The expenses passing the filter in the sort order (equal keys in id order), from offset on.
    static QList<depenses::DepenseRow> page(const QSqlDatabase& db, const Selection& selection, int offset, int limit);
};

} // namespace velmora
