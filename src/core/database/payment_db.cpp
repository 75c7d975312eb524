/*
 * Reads and writes the payments recorded against sales, through the shared sql helpers, and sums
 * the amounts paid for each sale.
 */
#include "database/payment_db.h"

#include "database/query_row.h"
#include "database/schema.h"
#include "database/sql.h"

#include <QSqlQuery>

namespace velmora {

void PaymentDB::createTable(QSqlDatabase& db) const { sql::exec(db, schema::payments()); }

QList<Payment> PaymentDB::getPaymentsByVenteId(qint64 venteId) const
{
    return sql::selectRecords<Payment>(QStringLiteral("SELECT * FROM payments WHERE venteId = ?"), { venteId });
}

QList<Payment> PaymentDB::getAllPayments() const { return sql::selectRecords<Payment>(QStringLiteral("SELECT * FROM payments")); }

qint64 PaymentDB::create(const Payment& payment) const { return sql::insert(tableName, payment.toMap()); }

int PaymentDB::update(const Payment& payment) const
{
    // A payment without an id sends a null QVariant, leaving that case to sql::updateById.
    return sql::updateById(tableName, payment.toMap(), payment.id ? QVariant(*payment.id) : QVariant());
}

int PaymentDB::remove(qint64 id) const { return sql::deleteById(tableName, id); }

QHash<qint64, double> PaymentDB::getPaidAmountsByVente() const
{
    QHash<qint64, double> out;
    // One row per venteId holding the sum of its amounts; a sale with no payment has no entry in
    // the hash.
    QSqlQuery q = sql::exec(QStringLiteral("SELECT venteId, SUM(amount) FROM payments GROUP BY venteId"));
    while (q.next())
        out.insert(q.value(0).toLongLong(), q.value(1).toDouble());
    return out;
}

} // namespace velmora
