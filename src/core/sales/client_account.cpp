/*
 * Loads one client's account or debt from the client, sale, product and payment registers, and
 * filters the account's sales and payments for display. loadClientAccount stops after the client
 * lookup when no client has the id. Otherwise it reads the payments once and groups them by sale,
 * so account.payments follows the order of account.ventes. Both filter functions apply the same
 * search first, then the same date-or-amount filter.
 */
#include "sales/client_account.h"

#include "catalogue/produit_db.h"
#include "sales/client_db.h"
#include "sales/payment_db.h"
#include "sales/vente_db.h"
#include "util/format.h"

namespace velmora::sales {

// A sale without an id counts as unpaid, so its remaining is its whole total.
double ClientAccount::remainingOf(const Vente& vente) const { return remaining(vente.total, vente.id ? paidOf(*vente.id) : 0.0); }

ClientAccount loadClientAccount(qint64 clientId)
{
    ClientAccount account;
    account.client = ClientDB().getClientById(clientId);
    if (!account.client)
        return account;
    account.ventes = VenteDB().getVentesByClientId(clientId);
    account.produits = ProduitDB().getAllProduits();

    const QList<Payment> payments = PaymentDB().getPaymentsByClientId(clientId);
    account.paid = paidAmounts(payments);
    // Grouping by venteId keeps each sale's payments in the order the query returned them.
    QHash<qint64, QList<Payment>> byVente;
    for (const Payment& p : payments)
        byVente[p.venteId].append(p);
    account.payments.reserve(payments.size());
    // Payments whose sale is not among these sales are not listed, though paid above still
    // includes them. Sales without an id get no payments.
    for (const Vente& v : account.ventes)
        if (v.id)
            account.payments.append(byVente.value(*v.id));
    account.totals = accountTotals(account.ventes, account.paid);
    return account;
}

Debt loadClientDebt(qint64 clientId)
{
    const QList<Vente> ventes = VenteDB().getVentesByClientId(clientId);
    // The client's existence is not checked. With no sales the debt is zero and the payments query
    // is skipped.
    if (ventes.isEmpty())
        return {};
    return creances(ventes, paidAmounts(PaymentDB().getPaymentsByClientId(clientId)));
}

const QStringList& accountFilterLabels()
{
    static const QStringList labels { QStringLiteral("Tous"), QStringLiteral("Récents"), QStringLiteral("Montant élevé") };
    return labels;
}

bool isRecent(const QDateTime& date, const QDateTime& now)
{
    // Integer division truncates, so 7 days and 23 hours counts as 7 days and is recent. A future
    // date gives a negative count and is recent too.
    const qint64 days = (now.toMSecsSinceEpoch() - date.toMSecsSinceEpoch()) / 86400000;
    return days <= kRecentDays;
}

namespace {

bool kept(AccountFilter filter, const QDateTime& date, double amount, const QDateTime& now)
{
    switch (filter) {
    case AccountFilter::Recents:
        return isRecent(date, now);
    case AccountFilter::MontantEleve:
        return isMontantEleve(amount);
    case AccountFilter::Tous:
        break;
    }
    return true;
}

bool found(std::optional<qint64> id, double amount, const QString& query)
{
    if (query.isEmpty())
        return true;
    // The query arrives already lower-cased. A match anywhere in the text counts: id 42 matches
    // the search "4".
    return (id && QString::number(*id).contains(query)) || format::shortestReal(amount).contains(query);
}

} // namespace

QList<Vente> filterAccountVentes(const QList<Vente>& ventes, const QString& search, AccountFilter filter, const QDateTime& now)
{
    const QString query = search.toLower();
    QList<Vente> out;
    for (const Vente& v : ventes)
        if (found(v.id, v.total, query) && kept(filter, v.date, v.total, now))
            out.append(v);
    return out;
}

QList<Payment> filterAccountPayments(
    const QList<Payment>& payments, const QString& search, AccountFilter filter, const QDateTime& now)
{
    const QString query = search.toLower();
    QList<Payment> out;
    for (const Payment& p : payments)
        if (found(p.id, p.amount, query) && kept(filter, QDateTime::fromMSecsSinceEpoch(p.createdAt.value_or(0)), p.amount, now))
            out.append(p);
    return out;
}

} // namespace velmora::sales
