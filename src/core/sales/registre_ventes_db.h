#pragma once

#include "sales/vente_register.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>

namespace velmora {

// The sales register read from the database page by page.
//
// Its read model, registre_ventes, holds one row per readable sale with what the register
// filters, sorts and shows: the client's name and its sort key, the paid amount and whether it
// equals the total, the truncated total of the figures and the searched texts (with a trigram
// index for searches of three characters or more). Triggers on ventes, payments and clients
// queue the sales a write touches; every read first brings the queued rows up to date with the
// same rules as the in-memory register, so any writer — this program, a restore, the sqlite3
// shell — is seen.
class RegistreVentesDB {
public:
    // Creates the model, its queue, index and triggers when missing, and builds it whole when it
    // is new, was built under another time zone or model version, or a trigger was missing
    // (writes may then have gone unseen). Runs inside the caller's transaction (the opening's).
    static void ensure(const QSqlDatabase& db);
    // Drops the model and its triggers (the next ensure builds it again).
    static void drop(const QSqlDatabase& db);

    // Brings the queued sales up to date (one transaction); the reads below call it first.
    static void catchUp(const QSqlDatabase& db);

    struct Selection {
        sales::RegisterFilter filter;
        sales::VenteSort sort = sales::VenteSort::Date;
        bool ascending = false;
    };
    // Number of sales passing the filter. upToDate: bring the queued sales up to date first (a
    // read-only connection reads the model as it is).
    static int count(const QSqlDatabase& db, const Selection& selection, bool upToDate = true);
    // The sales passing the filter, in the sort order (equal keys by id), from offset on.
    static QList<sales::RegisterRow> page(
        const QSqlDatabase& db, const Selection& selection, int offset, int limit, bool upToDate = true);
    // The three cards over every sale.
    static sales::RegisterFigures figures(const QSqlDatabase& db, const QDateTime& now);
};

} // namespace velmora
