#pragma once

#include "database/bad_rows.h"
#include "sales/payment.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>

#include <optional>

namespace velmora {

class PaymentDB {
public:
    const QString tableName = QStringLiteral("payments");

    void createTable(QSqlDatabase& db) const;
    // In id order, the order in which a sale's paid amount is added up.
    // Lists: a row that cannot be read is left out with a warning (BadRows).
    QList<Payment> getPaymentsByVenteId(qint64 venteId, BadRows bad = BadRows::Skip) const;
    // The payments of all the sales of one client, in one query, ordered by venteId then id.
    QList<Payment> getPaymentsByClientId(qint64 clientId) const;
    QList<Payment> getAllPayments() const;
    // userId: the account that received it, kept beside the record when known.
    qint64 create(const Payment& payment, std::optional<qint64> userId = std::nullopt) const;
    int update(const Payment& payment) const;
    int remove(qint64 id) const;

    // The paid amount of every sale that has payments (sale id -> paid), from one query ordered
    // by venteId, id: each sale's amounts are added from 0.0 in payment id order, exactly as
    // sales::paidAmounts does (see sales/balance.h).
    QHash<qint64, double> getPaidAmountsByVente() const;
};

} // namespace velmora
