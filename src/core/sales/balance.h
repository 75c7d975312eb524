#pragma once

#include "sales/payment.h"
#include "sales/vente.h"

#include <QHash>
#include <QList>

namespace velmora::sales {

// Balance of a sale, shared by the sales register, the payments screen, the client account and
// the documents.
//
// Paid amount: the amounts of the sale's payments added one by one from 0.0 in payment id order
// (the order PaymentDB::getPaymentsByVenteId reads them). Every screen that shows a paid amount uses
// PaymentDB::getPaidAmountsByVente (all sales, one query) or paidAmounts below (payments already
// read); both follow that order, so their sums are equal bit for bit and the exact comparisons
// below give the same answer everywhere. SQL's SUM is not used: it promises neither the order
// nor plain addition.
using PaidAmounts = QHash<qint64, double>; // sale id -> paid; sales without payments are absent

// The paid amount of every sale that has payments among these (in any order).
PaidAmounts paidAmounts(const QList<Payment>& payments);

inline double paidOf(const PaidAmounts& paid, qint64 venteId) { return paid.value(venteId, 0.0); }

// "Reste à payer": total - paid, negative when overpaid.
inline double remaining(double total, double paid) { return total - paid; }

// Client account and payments register: settled ("Payée") when the remaining is not above 0.
inline bool isSettled(double total, double paid) { return !(remaining(total, paid) > 0); }

// Sales register and printed documents: paid in full only when paid equals the total exactly.
inline bool isPaidExactly(double total, double paid) { return paid == total; }

// Sums over a list of sales, in list order from 0.0.
struct AccountTotals {
    double facture = 0; // sum of totals
    double paye = 0; // sum of paid amounts
    double solde = 0; // sum of remaining amounts (an overpaid sale lowers it)
};
AccountTotals accountTotals(const QList<Vente>& ventes, const PaidAmounts& paid);

// "Créances clients": what the shop's clients still owe. A sale counts while it is not settled
// (remaining above 0, as the payments register and the client account see it); its remaining is
// added in the order given, and each client id that owes counts once (a client since deleted
// still counts: the sale is still owed).
struct Creances {
    double montant = 0;
    qint64 clients = 0;
    qint64 ventes = 0;
};
// One sale as the sum needs it.
struct VenteDue {
    qint64 id = 0;
    qint64 clientId = 0;
    double total = 0;
};
Creances creances(const QList<VenteDue>& ventes, const PaidAmounts& paid);
Creances creances(const QList<Vente>& ventes, const PaidAmounts& paid);
// What is still owed on one client's sales (or any list): the same rule.
using Debt = Creances;

} // namespace velmora::sales
