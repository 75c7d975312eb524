/*
 * Holds the payments screen's data and answers its filtered, sorted lists. setData takes payments,
 * sales and clients together and derives lookups by sale and, for each payment, a client-name
 * index, the amount, a still-owes flag and a lower-cased searchable text. All the texts are
 * concatenated in m_text, with m_textStarts marking where each one begins. filter combines a
 * substring search over that text with the client, unpaid and amount bounds, in an order taken
 * from sorted, which caches each sort. A search that extends the previous one reuses its rows
 * through the m_searches stack, which is cleared by setData or by a change of any other filter
 * setting. The rows returned are indices into the payments passed to setData.
 */
#include "sales/payment_register.h"

#include "util/format.h"

#include <QStringMatcher>
#include <QStringTokenizer>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace velmora::sales {

namespace {
// The same separator as catalogue::Haystack, so m_text has the field layout that paymentHaystack
// builds.
constexpr QChar kSeparator = QChar(catalogue::Haystack::kSeparator);

// Appends text lower-cased: plain ASCII in place, anything else through QString::toLower.
void appendLowered(QString& out, QStringView text)
{
    // A single non-ASCII character sends the whole text through toLower. Otherwise only A–Z are
    // shifted by 32 in place.
    for (const QChar c : text)
        if (c.unicode() >= 0x80) {
            out += text.toString().toLower();
            return;
        }
    const qsizetype at = out.size();
    out += text;
    for (QChar* c = out.data() + at; c != out.data() + out.size(); ++c)
        if (*c >= u'A' && *c <= u'Z')
            *c = QChar(c->unicode() + 32);
}

void appendNumber(QString& out, qint64 number)
{
    // 24 chars hold any qint64 in decimal, sign included.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, number);
    out += QLatin1StringView(buf, res.ptr);
}

// format::shortestReal(value): a whole amount written directly, others formatted once per
// value (by its bits) and kept in texts.
void appendReal(QString& out, double value, QHash<quint64, QString>& texts)
{
    // A whole, non-zero amount below 1e15 is written as its digits plus ".0", so 1500 becomes
    // "1500.0". Other values are cached by their bits, which keeps 0.0 and -0.0 apart.
    if (value != 0 && std::abs(value) < 1e15 && value == std::trunc(value)) {
        appendNumber(out, qint64(value));
        out += QLatin1StringView(".0");
        return;
    }
    const quint64 bits = std::bit_cast<quint64>(value);
    auto it = texts.find(bits);
    if (it == texts.end())
        it = texts.insert(bits, format::shortestReal(value));
    out += it.value();
}
} // namespace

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

    // Per sale, looked up once: its client's name (by index) and whether it still owes; a
    // later duplicate sale id wins, as in the maps above.
    struct Sale {
        int name = 0;
        bool pending = false;
    };
    // Index 0 is "Client inconnu". It is used for a sale whose client has no name and for a
    // payment whose sale is missing. A client actually named so shares index 0, because nameIndex
    // is seeded with it.
    m_names = { QStringLiteral("Client inconnu") };
    QStringList lowered { m_names.constFirst().toLower() };
    QHash<QString, int> nameIndex { { m_names.constFirst(), 0 } };
    QHash<qint64, int> clientNameIndex; // client id -> index in m_names
    // Clients with equal names share one index, so filtering by a name keeps the payments of all
    // of them.
    for (auto c = m_clientNames.cbegin(); c != m_clientNames.cend(); ++c) {
        auto n = nameIndex.find(c.value());
        if (n == nameIndex.end()) {
            n = nameIndex.insert(c.value(), int(m_names.size()));
            m_names.append(c.value());
            lowered.append(c.value().toLower());
        }
        clientNameIndex.insert(c.key(), n.value());
    }
    QHash<qint64, Sale> sales;
    sales.reserve(m_ventes.size());
    for (const Vente& v : m_ventes)
        if (v.id)
            sales.insert(*v.id, Sale { clientNameIndex.value(v.clientId, 0), remaining(v.total, paidOf(m_paid, *v.id)) > 0 });
    // A payment whose sale is gone: unknown client, a total of 0.
    const auto saleOf = [&](qint64 venteId) {
        const auto it = sales.constFind(venteId);
        return it != sales.cend() ? it.value() : Sale { 0, saleRemaining(venteId) > 0 };
    };

    const size_t count = size_t(m_payments.size());
    m_nameOf.assign(count, 0);
    m_amounts.assign(count, 0.0);
    m_pending.assign(count, 0);
    m_textStarts.assign(count + 1, 0);
    m_text.clear();
    // About 48 characters are reserved per payment; the buffer grows past that if needed.
    m_text.reserve(qsizetype(count) * 48);
    QHash<quint64, QString> amountTexts;

    for (size_t i = 0; i < count; ++i) {
        const Payment& p = m_payments.at(qsizetype(i));
        const Sale sale = saleOf(p.venteId);
        m_nameOf[i] = sale.name;
        m_amounts[i] = p.amount;
        m_pending[i] = sale.pending ? 1 : 0;
        // Each row holds its id, amount, lower-cased note, lower-cased client name and sale id,
        // each followed by the separator. A missing id or note leaves an empty field.
        m_textStarts[i] = m_text.size();
        if (p.id)
            appendNumber(m_text, *p.id);
        m_text += kSeparator;
        appendReal(m_text, p.amount, amountTexts);
        m_text += kSeparator;
        if (p.note)
            appendLowered(m_text, *p.note);
        m_text += kSeparator;
        m_text += lowered.at(sale.name);
        m_text += kSeparator;
        appendNumber(m_text, p.venteId);
        m_text += kSeparator; // ends the payment
    }
    // This sentinel makes row i's text [m_textStarts[i], m_textStarts[i + 1]) for every i, the
    // last row included.
    m_textStarts[count] = m_text.size();
}

// Returns "Client inconnu" when either the sale or its client's name is not found.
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

// Text that does not read gives the fallback: filter passes 0 for the minimum and infinity for the
// maximum.
double amountBound(const QString& text, double fallback)
{
    double value = 0;
    return format::parseReal(text.trimmed(), &value) ? value : fallback;
}

// Lays out one payment with the same fields, in the same order, as a row of m_text.
QString paymentHaystack(const Payment& p, const QString& loweredClientName)
{
    catalogue::Haystack haystack;
    haystack.reserve(48);
    if (p.id)
        haystack.add(*p.id);
    else
        haystack.add(QLatin1StringView());
    haystack.add(format::shortestReal(p.amount));
    haystack.add(p.note ? p.note->toLower() : QString());
    haystack.add(loweredClientName);
    haystack.add(p.venteId);
    return haystack.text();
}

const std::vector<int>& PaymentRegister::sorted(PaymentSort sort, bool ascending) const
{
    // Each sort has two cache entries, one per direction.
    const int key = int(sort) * 2 + (ascending ? 1 : 0);
    auto it = m_sorted.find(key);
    if (it != m_sorted.end())
        return it.value();
    // Sorting starts from payment order and both comparators are strict, so ties stay in payment
    // order in either direction.
    std::vector<int> order(m_amounts.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // The keys copied side by side first: the comparisons then stay in the cache.
    const auto sortBy = [&](const auto& keys) {
        if (ascending)
            std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
        else
            std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[size_t(b)] < keys[size_t(a)]; });
    };
    const auto byPayment = [&](auto key) {
        std::vector<qint64> keys(order.size());
        for (size_t i = 0; i < keys.size(); ++i)
            keys[i] = key(m_payments.at(qsizetype(i)));
        sortBy(keys);
    };
    switch (sort) {
    case PaymentSort::Id:
        // A missing id or createdAt sorts as 0.
        byPayment([](const Payment& p) { return p.id.value_or(0); });
        break;
    case PaymentSort::Amount:
        sortBy(m_amounts);
        break;
    case PaymentSort::VenteId:
        byPayment([](const Payment& p) { return p.venteId; });
        break;
    case PaymentSort::CreatedAt:
        byPayment([](const Payment& p) { return p.createdAt.value_or(0); });
        break;
    case PaymentSort::Client: {
        // Names ranked once in code-unit order; equal names share a rank.
        std::vector<int> byName(size_t(m_names.size()));
        for (size_t i = 0; i < byName.size(); ++i)
            byName[i] = int(i);
        std::sort(
            byName.begin(), byName.end(), [this](int a, int b) { return catalogue::codeUnitLess(m_names.at(a), m_names.at(b)); });
        std::vector<int> rank(byName.size());
        for (size_t r = 0; r < byName.size(); ++r)
            rank[size_t(byName[r])]
                = r > 0 && m_names.at(byName[r]) == m_names.at(byName[r - 1]) ? rank[size_t(byName[r - 1])] : int(r);
        std::vector<int> keys(order.size());
        for (size_t i = 0; i < keys.size(); ++i)
            keys[i] = rank[size_t(m_nameOf[i])];
        sortBy(keys);
        break;
    }
    }
    // The order stays cached until setData clears m_sorted.
    return m_sorted.insert(key, std::move(order)).value();
}

void PaymentRegister::markMatches(const QString& needle, const QList<int>* candidates, std::vector<quint8>& hits) const
{
    const size_t count = m_amounts.size();
    hits.assign(count, 0);
    // An empty needle marks every payment.
    if (needle.isEmpty()) {
        hits.assign(count, 1);
        return;
    }
    // A needle holding the separator is searched within each field and never across a field
    // boundary.
    const bool acrossFields = needle.contains(kSeparator);
    const auto rowContains = [&](int i) {
        const QStringView text = searchedText(i);
        if (!acrossFields)
            return text.contains(needle, Qt::CaseSensitive);
        // A needle holding the separator itself is looked for field by field.
        for (const auto field : QStringTokenizer(text, kSeparator))
            if (field.contains(needle, Qt::CaseSensitive))
                return true;
        return false;
    };
    // Per-row checks are used when the candidates are fewer than an eighth of the payments;
    // otherwise one scan of m_text is cheaper. With 8000 payments, 900 candidates are checked row
    // by row, and 1100 lead to the single scan. Rows outside the candidates stay 0.
    if (acrossFields || (candidates && size_t(candidates->size()) < count / 8)) {
        if (candidates) {
            for (const int i : *candidates)
                hits[size_t(i)] = rowContains(i) ? 1 : 0;
        } else {
            for (size_t i = 0; i < count; ++i)
                hits[i] = rowContains(int(i)) ? 1 : 0;
        }
        return;
    }
    // One scan of every text; after a hit the search goes on at the next payment. The needle
    // holds no separator, so a hit never spans two fields.
    const QStringView text(m_text);
    const QStringMatcher matcher(needle, Qt::CaseSensitive);
    size_t row = 0;
    qsizetype from = 0;
    while (row < count) {
        const qsizetype at = needle.size() == 1 ? text.indexOf(needle.front(), from) : matcher.indexIn(text, from);
        if (at < 0)
            break;
        // The hit belongs to the last row starting at or before it. With starts [0, 20, 45] and a
        // hit at 30, upper_bound gives index 2, so the row is 1.
        row = size_t(std::upper_bound(m_textStarts.begin() + qsizetype(row), m_textStarts.end(), at) - m_textStarts.begin()) - 1;
        hits[row] = 1;
        // The search jumps to the next row's start. When the last row is hit, row reaches count,
        // the sentinel is read and the loop ends.
        from = m_textStarts[++row];
    }
}

QList<int> PaymentRegister::filter(const PaymentFilter& f, PaymentSort sort, bool ascending) const
{
    // Lower-cased to match the lower-cased notes and names in the texts.
    const QString needle = f.search.toLower();
    // "Tous" means any client. A name that is not in m_names gives -1, which no payment's index
    // equals, so nothing is kept.
    const bool byClient = f.client != QLatin1String("Tous");
    const int client = byClient ? int(m_names.indexOf(f.client)) : -1;
    const bool hasMin = !f.minimum.isEmpty();
    const bool hasMax = !f.maximum.isEmpty();
    const double minimum = hasMin ? amountBound(f.minimum, 0) : 0;
    // A bound applies only when typed. The maximum's placeholder 0 is never compared while hasMax
    // is false.
    const double maximum = hasMax ? amountBound(f.maximum, std::numeric_limits<double>::infinity()) : 0;

    // The key covers every setting except the search text. Any change to it drops the cached
    // searches.
    const QString key
        = QStringLiteral("%1|%2|%3|%4|%5|%6").arg(int(sort)).arg(ascending).arg(f.nonSoldees).arg(f.client, f.minimum, f.maximum);
    if (key != m_searchKey) {
        m_searchKey = key;
        m_searches.clear();
    }
    // The stack holds needles, each a prefix of the next. With "a", "ab", "abc" cached, typing
    // "ab" pops "abc" and returns the rows of "ab". Typing "abd" also pops "abc" and narrows the
    // rows of "ab".
    while (!m_searches.isEmpty() && !needle.startsWith(m_searches.constLast().needle))
        m_searches.removeLast();
    if (!m_searches.isEmpty() && m_searches.constLast().needle == needle)
        return m_searches.constLast().rows;

    // A longer text: only what the shorter one kept can match.
    const QList<int>* previous = m_searches.isEmpty() ? nullptr : &m_searches.constLast().rows;
    std::vector<quint8> hits;
    markMatches(needle, previous, hits);
    const auto keeps = [&](int i) {
        if (!hits[size_t(i)])
            return false;
        if (byClient && m_nameOf[size_t(i)] != client)
            return false;
        if (f.nonSoldees && !m_pending[size_t(i)])
            return false;
        const double amount = m_amounts[size_t(i)];
        // Written as negations so that a NaN amount fails any bound that is set.
        if (hasMin && !(amount >= minimum))
            return false;
        if (hasMax && !(amount <= maximum))
            return false;
        return true;
    };
    QList<int> out;
    if (!previous) {
        const std::vector<int>& order = sorted(sort, ascending);
        out.reserve(qsizetype(order.size()));
        for (const int i : order)
            if (keeps(i))
                out.append(i);
    } else {
        out.reserve(previous->size());
        for (const int i : *previous)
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
    // An empty selection keeps a total and average of 0 and skips the division.
    if (f.count == 0)
        return f;
    for (const int i : shown)
        f.total += m_amounts[size_t(i)];
    f.average = f.total / f.count;
    return f;
}

int PaymentRegister::pendingCount(const QList<int>& shown) const
{
    int n = 0;
    for (const int i : shown)
        n += m_pending[size_t(i)];
    return n;
}

Creances PaymentRegister::creances() const { return sales::creances(m_ventes, m_paid); }

QList<int> PaymentRegister::eligibleVentes() const
{
    QList<int> out;
    for (int i = 0; i < m_ventes.size(); ++i) {
        const Vente& v = m_ventes.at(i);
        // A sale without an id counts as nothing paid.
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
        // Matches the sale id's digits or the lower-cased client name. An empty query keeps every
        // eligible sale.
        if (needle.isEmpty() || QString::number(id).contains(needle) || clientName(id).toLower().contains(needle))
            out.append(i);
    }
    return out;
}

QString paymentCountText(int count) { return QStringLiteral("%1 paiement(s) trouvé(s)").arg(count); }

// Checks run in order: blank, then unreadable or not above 0, then above the limit. With a limit
// of 5000, "6000" is refused with the limit shown as format::whole gives it.
QString validatePaymentAmount(const QString& text, std::optional<double> limit)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Le montant est requis");
    const std::optional<double> amount = format::parseAmount(trimmed);
    if (!amount || !(*amount > 0))
        return QStringLiteral("Le montant doit être un nombre positif");
    if (limit && *amount > *limit)
        return QStringLiteral("Le montant ne peut pas dépasser le reste à payer (%1 FCFA)").arg(format::whole(*limit));
    return {};
}

namespace {
// An amount that does not read becomes 0.
double amountOf(const QString& text) { return format::parseAmount(text).value_or(0.0); }
std::optional<QString> noteOf(const QString& note)
{
    const QString trimmed = note.trimmed();
    // A note that is blank after trimming is stored as none rather than as empty text.
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}
} // namespace

Payment buildNewPayment(qint64 venteId, const QString& amount, const QString& note, qint64 nowMs)
{
    // A new payment has createdAt set to nowMs and no updatedAt.
    return Payment { std::nullopt, venteId, amountOf(amount), nowMs, std::nullopt, noteOf(note) };
}

Payment buildEditedPayment(const Payment& existing, const QString& amount, const QString& note, qint64 nowMs)
{
    // The id, venteId and createdAt are kept from the existing payment; only the amount, note and
    // updatedAt change.
    Payment p = existing;
    p.amount = amountOf(amount);
    p.note = noteOf(note);
    p.updatedAt = nowMs;
    return p;
}

} // namespace velmora::sales
