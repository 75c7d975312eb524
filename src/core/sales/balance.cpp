/*
 * Sums payments per sale, then combines sales with those sums into account totals and into what is
 * still owed. paidAmounts sorts the payments by sale and then by payment id, so each sale's sum is
 * added in id order whatever order the list came in. accountTotals and creances read those sums
 * through paidOf, which gives 0.0 for a sale that has no payments.
 */
#include "sales/balance.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace velmora::sales {

PaidAmounts paidAmounts(const QList<Payment>& payments)
{
    // Ordered copies of (venteId, id, amount): the list may come in any order.
    struct Entry {
        qint64 venteId;
        qint64 id;
        double amount;
    };
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(payments.size()));
    for (const Payment& p : payments)
        entries.push_back({ p.venteId, p.id.value_or(0), p.amount });
    std::stable_sort(entries.begin(), entries.end(),
        [](const Entry& a, const Entry& b) { return a.venteId != b.venteId ? a.venteId < b.venteId : a.id < b.id; });
    PaidAmounts out;
    out.reserve(static_cast<qsizetype>(entries.size()));
    // The outer loop never advances i itself: the inner loop moves i past one sale's run. For
    // example, (5,2,10), (5,1,3), (7,1,4) sorts to (5,1,3), (5,2,10), (7,1,4), which gives {5: 13,
    // 7: 4}.
    for (size_t i = 0; i < entries.size();) {
        const qint64 venteId = entries[i].venteId;
        double sum = 0.0;
        for (; i < entries.size() && entries[i].venteId == venteId; ++i)
            sum += entries[i].amount;
        out.insert(venteId, sum);
    }
    return out;
}

AccountTotals accountTotals(const QList<Vente>& ventes, const PaidAmounts& paid)
{
    AccountTotals t;
    for (const Vente& v : ventes) {
        // A sale without an id counts as unpaid, so its whole total goes to the balance.
        const double p = v.id ? paidOf(paid, *v.id) : 0.0;
        t.facture += v.total;
        t.paye += p;
        t.solde += remaining(v.total, p);
    }
    return t;
}

Creances creances(const QList<VenteDue>& ventes, const PaidAmounts& paid)
{
    Creances c;
    QSet<qint64> clients;
    for (const VenteDue& v : ventes) {
        const double p = paidOf(paid, v.id);
        // Exactly paid and overpaid sales are skipped. For example, total 100 with 100 paid leaves
        // 0, which is not above 0.
        if (isSettled(v.total, p))
            continue;
        c.montant += remaining(v.total, p);
        ++c.ventes;
        clients.insert(v.clientId);
    }
    // The set holds distinct client ids, so a client owing on three sales counts once.
    c.clients = clients.size();
    return c;
}

Creances creances(const QList<Vente>& ventes, const PaidAmounts& paid)
{
    QList<VenteDue> due;
    due.reserve(ventes.size());
    for (const Vente& v : ventes)
        if (v.id)
            due.append({ *v.id, v.clientId, v.total });
    return creances(due, paid);
}

} // namespace velmora::sales
