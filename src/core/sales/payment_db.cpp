/*
 * Database access for payments: creating the table, listing a sale's, a client's or every payment,
 * and writing, updating or deleting by id. getPaidAmountsByVente adds up each sale's paid amount
 * in one pass over rows ordered by sale and then by id.
 */
#include "sales/payment_db.h"

#include "database/database_error.h"
#include "database/query_row.h"
#include "database/schema.h"
#include "database/sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velmora {

namespace {
const QString kLogName = QStringLiteral("PaymentDB");
}

void PaymentDB::createTable(QSqlDatabase& db) const { sql::exec(db, schema::payments()); }

QList<Payment> PaymentDB::getPaymentsByVenteId(qint64 venteId, BadRows bad) const
{
    return sql::selectRecords<Payment>(
        QStringLiteral("SELECT * FROM payments WHERE venteId = ? ORDER BY id"), { venteId }, bad, kLogName);
}

QList<Payment> PaymentDB::getPaymentsByClientId(qint64 clientId) const
{
    return sql::selectRecords<Payment>(
        QStringLiteral("SELECT * FROM payments WHERE venteId IN (SELECT id FROM ventes WHERE clientId = ?) "
                       "ORDER BY venteId, id"),
        { clientId }, BadRows::Skip, kLogName);
}

QList<Payment> PaymentDB::getAllPayments() const
{
    return sql::selectRecords<Payment>(QStringLiteral("SELECT * FROM payments"), {}, BadRows::Skip, kLogName);
}

qint64 PaymentDB::create(const Payment& payment, std::optional<qint64> userId) const
{
    QVariantMap values = payment.toMap();
    // The userId column is written only when the receiving account is known.
    if (userId)
        values.insert(QStringLiteral("userId"), *userId);
    return sql::insert(tableName, values);
}

int PaymentDB::update(const Payment& payment) const
{
    // A payment without an id passes an empty QVariant as the id.
    return sql::updateById(tableName, payment.toMap(), payment.id ? QVariant(*payment.id) : QVariant());
}

int PaymentDB::remove(qint64 id) const { return sql::deleteById(tableName, id); }

QHash<qint64, double> PaymentDB::getPaidAmountsByVente() const
{
    QHash<qint64, double> out;
    QSqlQuery q = sql::exec(QStringLiteral("SELECT venteId, amount FROM payments ORDER BY venteId, id"));
    // The rows come grouped by venteId, so a change of venteId closes the previous sale's sum. For
    // example, the rows (3, 500), (3, 250), (5, 100) give {3: 750, 5: 100}. The amounts are added
    // in id order, which keeps the floating sums identical to paidAmounts.
    bool started = false;
    qint64 venteId = 0;
    double sum = 0.0;
    while (q.next()) {
        const qint64 v = q.value(0).toLongLong();
        if (started && v != venteId) {
            out.insert(venteId, sum);
            sum = 0.0;
        }
        started = true;
        venteId = v;
        sum += q.value(1).toDouble();
    }
    // A query error is raised before the last sale's sum is stored, so a partial map is never
    // returned.
    if (q.lastError().isValid())
        throw DatabaseError(q.lastError().text());
    // With no rows at all, started stays false and the map stays empty.
    if (started)
        out.insert(venteId, sum);
    return out;
}

} // namespace velmora
