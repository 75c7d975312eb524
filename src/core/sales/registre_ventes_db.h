#pragma once

#include "sales/payment_register.h"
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

// The payments register read page by page: registre_paiements holds one row per readable payment
// with its sale's client name and its sort key, what the sale still owes and the searched texts
// (with a trigram index). It follows the same queue as the sales register: each queued sale's
// payments are written again.
class RegistrePaiementsDB {
public:
    struct Selection {
        sales::PaymentFilter filter;
        sales::PaymentSort sort = sales::PaymentSort::CreatedAt;
        bool ascending = false;
    };
    static int count(const QSqlDatabase& db, const Selection& selection, bool upToDate = true);
    static QList<sales::PaymentRow> page(
        const QSqlDatabase& db, const Selection& selection, int offset, int limit, bool upToDate = true);
    // Count, total (added in the order listed) and average of the payments passing the filter, and
    // how many of them belong to a sale that still owes.
    static sales::PaymentFigures figures(const QSqlDatabase& db, const Selection& selection, int* pending, bool upToDate = true);
    // What clients owe on all the sales.
    static sales::Creances creances(const QSqlDatabase& db, bool upToDate = true);
    // One sale's balance for the payment forms and details.
    static sales::SaleBalance saleBalance(const QSqlDatabase& db, qint64 venteId);
    // The sales still open to a payment (more than 0 left after their readable payments), by id,
    // those whose id or lower-cased client name holds the lower-cased query.
    static int countOpenSales(const QSqlDatabase& db, const QString& query);
    static QList<sales::SaleBalance> openSales(const QSqlDatabase& db, const QString& query, int offset, int limit);
};

} // namespace velmora
