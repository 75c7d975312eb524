#pragma once

#include "models/payment.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>

namespace velmora {

class PaymentDB {
public:
    const QString tableName = QStringLiteral("payments");

    void createTable(QSqlDatabase& db) const;
    QList<Payment> getPaymentsByVenteId(qint64 venteId) const;
    QList<Payment> getAllPayments() const;
    qint64 create(const Payment& payment) const;
    int update(const Payment& payment) const;
    int remove(qint64 id) const;

    // The paid amount of every sale that has payments, in one query (sale id -> sum).
    QHash<qint64, double> getPaidAmountsByVente() const;
};

} // namespace velmora
