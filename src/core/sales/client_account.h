#pragma once

#include "catalogue/produit.h"
#include "records/contact.h"
#include "sales/balance.h"
#include "sales/payment.h"
#include "sales/vente.h"
#include "util/clock.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

namespace velmora::sales {

// One client's account: the client, the client's sales and their payments, read at once.
struct ClientAccount {
    std::optional<Client> client; // none when no client has that id (nothing else is read)
    QList<Vente> ventes; // the client's sales, in the order read
    QList<Payment> payments; // the payments of those sales, sale after sale, id order within a sale
    QList<Produit> produits; // all products, to name invoice lines
    PaidAmounts paid;
    AccountTotals totals;

    double paidOf(qint64 venteId) const { return sales::paidOf(paid, venteId); }
    double remainingOf(const Vente& vente) const;
};

// Reads the client, the client's sales, all products and the payments of those sales (one
// query for all of them, not one per sale).
ClientAccount loadClientAccount(qint64 clientId);

// What the client still owes on his sales (creances), from two queries: his sales, then the
// payments of all of them.
Debt loadClientDebt(qint64 clientId);

// The filter choices of the account's sales and payments.
enum class AccountFilter { Tous, Recents, MontantEleve };
const QStringList& accountFilterLabels(); // "Tous", "Récents", "Montant élevé"

inline constexpr qint64 kRecentDays = 7;
inline constexpr double kMontantEleve = 100;

// At most 7 whole days before now (elapsed time in days, truncated); later dates are recent too.
bool isRecent(const QDateTime& date, const QDateTime& now);
// Strictly above 100.
inline bool isMontantEleve(double amount) { return amount > kMontantEleve; }

// Search (decimal id, or the amount written as a real such as 1500.0, containing the lower-cased
// text), then the filter: the sale's date and total, the payment's createdAt (missing: the
// start of 1970) and amount.
QList<Vente> filterAccountVentes(
    const QList<Vente>& ventes, const QString& search, AccountFilter filter, const QDateTime& now = Clock::now());
QList<Payment> filterAccountPayments(
    const QList<Payment>& payments, const QString& search, AccountFilter filter, const QDateTime& now = Clock::now());

} // namespace velmora::sales
