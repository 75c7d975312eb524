#include "sales/payment_register.h"

#include "util/format.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::sales {

void PaymentRegister::setData(QList<Payment> payments, QList<Vente> ventes, const QList<Client>& clients)
{
    m_payments = std::move(payments);
    m_ventes = std::move(ventes);
    m_clients = clients;
    m_clientNames.clear();
    for (const Client& c : m_clients)
        if (c.id)
            m_clientNames.insert(*c.id, c.nom); // a later duplicate id wins, as a map built in order does
    m_totals.clear();
    m_venteClients.clear();
    m_totals.reserve(m_ventes.size());
    m_venteClients.reserve(m_ventes.size());
    for (const Vente& v : m_ventes)
        if (v.id) {
            m_totals.insert(*v.id, v.total);
            m_venteClients.insert(*v.id, v.clientId);
        }
    m_paid = paidAmounts(m_payments);
    m_sorted.clear();
    m_searches.clear();

    QHash<qint64, QString> lowered;
    m_rows.clear();
    m_rows.resize(size_t(m_payments.size()));
    for (int i = 0; i < m_payments.size(); ++i) {
        const Payment& p = m_payments.at(i);
        Row& row = m_rows[size_t(i)];
        row.clientName = clientName(p.venteId);
        auto it = lowered.find(p.venteId);
        if (it == lowered.end())
            it = lowered.insert(p.venteId, row.clientName.toLower());
        row.clientLower = it.value();
        row.pending = saleRemaining(p.venteId) > 0;
        row.haystack.reserve(64);
        if (p.id)
            row.haystack.add(*p.id);
        else
            row.haystack.add(QLatin1StringView());
        row.haystack.add(format::shortestReal(p.amount));
        row.haystack.add(p.note.value_or(QString()).toLower());
        row.haystack.add(row.clientLower);
        row.haystack.add(p.venteId);
    }
}

QString PaymentRegister::clientName(qint64 venteId) const
{
    const auto sale = m_venteClients.find(venteId);
    if (sale != m_venteClients.end()) {
        const auto name = m_clientNames.find(sale.value());
        if (name != m_clientNames.end())
            return name.value();
    }
    return QStringLiteral("Client inconnu");
}

namespace {
// A bound as the amount fields read it: no number gives the fallback.
double bound(const QString& text, double fallback)
{
    double value = 0;
    return format::parseReal(text.trimmed(), &value) ? value : fallback;
}
} // namespace

const std::vector<int>& PaymentRegister::sorted(PaymentSort sort, bool ascending) const
{
    const int key = int(sort) * 2 + (ascending ? 1 : 0);
    auto it = m_sorted.find(key);
    if (it != m_sorted.end())
        return it.value();
    std::vector<int> order(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    const auto less = [this, sort](int a, int b) {
        const Payment& x = m_payments.at(a);
        const Payment& y = m_payments.at(b);
        switch (sort) {
        case PaymentSort::Id:
            return x.id.value_or(0) < y.id.value_or(0);
        case PaymentSort::Amount:
            return x.amount < y.amount;
        case PaymentSort::VenteId:
            return x.venteId < y.venteId;
        case PaymentSort::CreatedAt:
            return x.createdAt.value_or(0) < y.createdAt.value_or(0);
        case PaymentSort::Client:
            return catalogue::codeUnitLess(m_rows[size_t(a)].clientName, m_rows[size_t(b)].clientName);
        }
        return false;
    };
    if (ascending)
        std::stable_sort(order.begin(), order.end(), less);
    else
        std::stable_sort(order.begin(), order.end(), [&less](int a, int b) { return less(b, a); });
    return m_sorted.insert(key, std::move(order)).value();
}

QList<int> PaymentRegister::filter(const PaymentFilter& f, PaymentSort sort, bool ascending) const
{
    const QString needle = f.search.toLower();
    const bool byClient = f.client != QLatin1String("Tous");
    const bool hasMin = !f.minimum.isEmpty();
    const bool hasMax = !f.maximum.isEmpty();
    const double minimum = hasMin ? bound(f.minimum, 0) : 0;
    const double maximum = hasMax ? bound(f.maximum, std::numeric_limits<double>::infinity()) : 0;

    const QString key = QStringLiteral("%1|%2|%3|%4|%5").arg(int(sort)).arg(ascending).arg(f.client, f.minimum, f.maximum);
    if (key != m_searchKey) {
        m_searchKey = key;
        m_searches.clear();
    }
    while (!m_searches.isEmpty() && !needle.startsWith(m_searches.constLast().needle))
        m_searches.removeLast();
    if (!m_searches.isEmpty() && m_searches.constLast().needle == needle)
        return m_searches.constLast().rows;

    const auto keeps = [&](int i) {
        const Payment& p = m_payments.at(i);
        const Row& row = m_rows[size_t(i)];
        if (byClient && row.clientName != f.client)
            return false;
        if (hasMin && !(p.amount >= minimum))
            return false;
        if (hasMax && !(p.amount <= maximum))
            return false;
        return row.haystack.contains(needle);
    };
    QList<int> out;
    if (m_searches.isEmpty()) {
        out.reserve(m_payments.size());
        for (const int i : sorted(sort, ascending))
            if (keeps(i))
                out.append(i);
    } else {
        // A longer text: only what the shorter one kept can match.
        for (const int i : m_searches.constLast().rows)
            if (keeps(i))
                out.append(i);
    }
    m_searches.append({ needle, out });
    return out;
}

PaymentFigures PaymentRegister::figures(const QList<int>& shown) const
{
    PaymentFigures f;
    f.count = int(shown.size());
    if (f.count == 0)
        return f;
    for (const int i : shown)
        f.total += m_payments.at(i).amount;
    f.average = f.total / f.count;
    return f;
}

int PaymentRegister::pendingCount(const QList<int>& shown) const
{
    int n = 0;
    for (const int i : shown)
        if (m_rows[size_t(i)].pending)
            ++n;
    return n;
}

QList<int> PaymentRegister::eligibleVentes() const
{
    QList<int> out;
    for (int i = 0; i < m_ventes.size(); ++i) {
        const Vente& v = m_ventes.at(i);
        if (remaining(v.total, v.id ? salePaid(*v.id) : 0.0) > 0)
            out.append(i);
    }
    return out;
}

QList<int> PaymentRegister::searchEligible(const QString& query) const
{
    const QString needle = query.toLower();
    QList<int> out;
    for (const int i : eligibleVentes()) {
        const Vente& v = m_ventes.at(i);
        const qint64 id = v.id.value_or(0);
        if (needle.isEmpty() || QString::number(id).contains(needle) || clientName(id).toLower().contains(needle))
            out.append(i);
    }
    return out;
}

QString paymentCountText(int count) { return QStringLiteral("%1 paiement(s) trouvé(s)").arg(count); }

QString validatePaymentAmount(const QString& text, std::optional<double> limit)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Le montant est requis");
    double amount = 0;
    if (!format::parseReal(trimmed, &amount) || !(amount > 0))
        return QStringLiteral("Le montant doit être un nombre positif");
    if (limit && amount > *limit)
        return QStringLiteral("Le montant ne peut pas dépasser le reste à payer (%1 FCFA)").arg(format::whole(*limit));
    return {};
}

namespace {
double amountOf(const QString& text)
{
    double amount = 0;
    format::parseReal(text.trimmed(), &amount);
    return amount;
}
std::optional<QString> noteOf(const QString& note)
{
    const QString trimmed = note.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}
} // namespace

Payment buildNewPayment(qint64 venteId, const QString& amount, const QString& note, qint64 nowMs)
{
    return Payment { std::nullopt, venteId, amountOf(amount), nowMs, std::nullopt, noteOf(note) };
}

Payment buildEditedPayment(const Payment& existing, const QString& amount, const QString& note, qint64 nowMs)
{
    Payment p = existing;
    p.amount = amountOf(amount);
    p.note = noteOf(note);
    p.updatedAt = nowMs;
    return p;
}

} // namespace velmora::sales
