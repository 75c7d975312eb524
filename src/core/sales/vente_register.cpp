/*
 * Texts and lookups for the sales register. setData builds one Row per sale, holding the values
 * that filters and sorts read: the paid amount, the local day, the client's index and rank, and
 * the search haystack. filter then walks a sort order taken from sorted(), which is computed once
 * per sort and direction and cached in m_sorted until the next setData. figures, statuses and
 * chips read the same data without touching the cache.
 */
#include "sales/vente_register.h"

#include "util/format.h"

#include <algorithm>
#include <map>

namespace velmora::sales {

QString venteStatusText(double total, double paid)
{
    // The comparison is exact, through isPaidExactly, so an overpaid sale is not "Terminée".
    return isPaidExactly(total, paid) ? QStringLiteral("Terminée") : QStringLiteral("En cours");
}

QString venteDeletionMessage(const std::optional<double>& paid)
{
    QString message = QStringLiteral("Voulez-vous vraiment supprimer cette vente ?");
    // The payments sentence is added only when a paid sum is given, even when that sum is 0.
    if (paid)
        message += QStringLiteral("\n\nLes paiements de cette vente (%1) resteront enregistrés.").arg(format::groupedFcfa(*paid));
    return message;
}

QString venteStatusBadge(double total, double paid)
{
    return isPaidExactly(total, paid) ? QStringLiteral("PAYÉE") : QStringLiteral("EN ATTENTE");
}

QList<RegisterChipText> registerChips(const RegisterFilter& filter, const QList<Client>& clients)
{
    QList<RegisterChipText> chips;
    if (filter.start)
        chips.append({ RegisterChip::Start, QStringLiteral("Du %1").arg(format::date(QDateTime(*filter.start, QTime(0, 0)))) });
    if (filter.end)
        chips.append({ RegisterChip::End, QStringLiteral("Au %1").arg(format::date(QDateTime(*filter.end, QTime(0, 0)))) });
    if (filter.clientId) {
        QString nom = QStringLiteral("Inconnu");
        // The first client with a matching id gives the name; with no match, the chip reads
        // "Client: Inconnu".
        for (const Client& c : clients)
            if (c.id == filter.clientId) {
                nom = c.nom;
                break;
            }
        chips.append({ RegisterChip::Client, QStringLiteral("Client: %1").arg(nom) });
    }
    if (filter.status != VenteStatusFilter::All)
        chips.append({ RegisterChip::Status,
            QStringLiteral("Statut: %1")
                .arg(filter.status == VenteStatusFilter::Completed ? QStringLiteral("Payées") : QStringLiteral("En attente")) });
    return chips;
}

namespace {
// dd/MM/yyyy without going through a date formatter (built for every sale at each read).
void appendDay(QString& out, const QDate& day)
{
    const auto two = [&out](int n) {
        out += QChar(u'0' + n / 10);
        out += QChar(u'0' + n % 10);
    };
    // Day and month are padded to two digits, while the year is written unpadded. Example: day 5,
    // month 3 gives "05/03/" followed by the year.
    two(day.day());
    out += QLatin1Char('/');
    two(day.month());
    out += QLatin1Char('/');
    out += QString::number(day.year());
}
} // namespace

catalogue::Haystack venteHaystack(const Vente& v, const QString& loweredClientName)
{
    catalogue::Haystack haystack;
    haystack.reserve(64);
    // A sale without an id still adds an empty text, so every haystack holds the same four texts
    // in the same order.
    if (v.id)
        haystack.add(*v.id);
    else
        haystack.add(QLatin1StringView());
    haystack.add(loweredClientName);
    // The day is taken in local time, so a sale stored in another time spec is searched by its
    // local date, the same day setData keeps for the date filters.
    const QDate day = v.date.timeSpec() == Qt::LocalTime ? v.date.date() : v.date.toLocalTime().date();
    QString text;
    text.reserve(10);
    if (day.isValid())
        appendDay(text, day);
    else
        text = QStringLiteral("-");
    haystack.add(text);
    haystack.add(format::shortestReal(v.total));
    return haystack;
}

QByteArray clientSortKey(const QString& name) { return catalogue::codeUnitKey(name); }

void VenteRegister::setData(QList<Vente> ventes, PaidAmounts paid, const QList<Client>& clients)
{
    m_ventes = std::move(ventes);
    m_paid = std::move(paid);
    m_clients = clients;
    // Cached sort orders refer to the previous rows, so they are dropped here.
    m_sorted.clear();

    // Client names ranked once in code-unit order; a sale sorts by its client's rank.
    QHash<qint64, int> clientIndex;
    clientIndex.reserve(m_clients.size());
    for (int i = 0; i < m_clients.size(); ++i)
        if (m_clients.at(i).id && !clientIndex.contains(*m_clients.at(i).id))
            clientIndex.insert(*m_clients.at(i).id, i);
    // The map's key order ranks the names, and emplace ignores a name already present. Example:
    // clients "Bah", "Ade", "Bah" give {"":0, "Ade":1, "Bah":2}, with both "Bah" clients sharing
    // rank 2 so they sort together.
    std::map<QString, int, bool (*)(const QString&, const QString&)> ranks(&catalogue::codeUnitLess);
    // The empty name is ranked like any client name. A sale whose client is not listed also takes
    // rank 0, as the Row's clientRank field describes.
    ranks.emplace(QString(), 0);
    for (const Client& c : m_clients)
        ranks.emplace(c.nom, 0);
    int rank = 0;
    for (auto& [name, r] : ranks)
        r = rank++;
    QHash<int, QString> lowered; // client index -> lowered name
    std::vector<int> clientRank(size_t(m_clients.size()));
    for (int i = 0; i < m_clients.size(); ++i)
        clientRank[size_t(i)] = ranks.at(m_clients.at(i).nom);

    m_rows.clear();
    m_rows.resize(size_t(m_ventes.size()));
    for (int i = 0; i < m_ventes.size(); ++i) {
        const Vente& v = m_ventes.at(i);
        Row& row = m_rows[size_t(i)];
        row.id = v.id.value_or(0);
        row.clientId = v.clientId;
        // An invalid date sorts as 0 ms. The figures skip such a row, because its day is invalid.
        row.dateMs = v.date.isValid() ? v.date.toMSecsSinceEpoch() : 0;
        row.day = v.date.timeSpec() == Qt::LocalTime ? v.date.date() : v.date.toLocalTime().date();
        row.paid = v.id ? paidOf(m_paid, *v.id) : 0.0;
        row.paidExactly = isPaidExactly(v.total, row.paid);
        row.clientIndex = clientIndex.value(v.clientId, -1);
        row.clientRank = row.clientIndex >= 0 ? clientRank[size_t(row.clientIndex)] : 0;
        // Each client's lowered name is built once and reused for all of its sales. An unlisted
        // client maps to key -1, and its name stays a null string.
        QString& name = lowered[row.clientIndex];
        if (name.isNull() && row.clientIndex >= 0)
            name = m_clients.at(row.clientIndex).nom.toLower();
        row.haystack = venteHaystack(v, name);
    }
}

const Client* VenteRegister::client(int index) const
{
    const int c = m_rows[size_t(index)].clientIndex;
    return c >= 0 ? &m_clients.at(c) : nullptr;
}

RegisterFigures VenteRegister::figures(const QDateTime& now) const
{
    RegisterFigures f;
    const QDate today = now.toLocalTime().date();
    const qint64 nowMs = now.toMSecsSinceEpoch();
    // The windows are rolling, not calendar weeks or months. With an invalid day skipped first, a
    // sale exactly 7 days old falls outside the week because the test is strictly greater.
    const qint64 weekStart = nowMs - 7LL * 24 * 3600 * 1000;
    const qint64 monthStart = nowMs - 30LL * 24 * 3600 * 1000;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        if (!row.day.isValid())
            continue;
        // Each total is truncated before summing, so 1500.9 adds 1500.
        const qint64 whole = format::truncWhole(m_ventes.at(qsizetype(i)).total);
        if (row.dateMs > weekStart)
            f.semaine += whole;
        if (row.dateMs > monthStart)
            f.mois += whole;
        if (row.day == today)
            f.jour += whole;
    }
    return f;
}

QString VenteRegister::clientName(int index) const
{
    const Client* c = client(index);
    return c ? c->nom : QStringLiteral("Client inconnu");
}

const std::vector<int>& VenteRegister::sorted(VenteSort sort, bool ascending) const
{
    // Each sort and direction has its own cache slot. Example: Date (2) descending gives key 4,
    // and ascending gives key 5.
    const int key = int(sort) * 2 + (ascending ? 1 : 0);
    auto it = m_sorted.find(key);
    if (it != m_sorted.end())
        return it.value();
    std::vector<int> order(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    const auto less = [this, sort](int a, int b) {
        const Row& x = m_rows[size_t(a)];
        const Row& y = m_rows[size_t(b)];
        switch (sort) {
        case VenteSort::Id:
            return x.id < y.id;
        case VenteSort::Client:
            return x.clientRank < y.clientRank;
        case VenteSort::Date:
            return x.dateMs < y.dateMs;
        case VenteSort::Total:
            return m_ventes.at(a).total < m_ventes.at(b).total;
        }
        return false;
    };
    if (ascending)
        std::stable_sort(order.begin(), order.end(), less);
    else
        std::stable_sort(order.begin(), order.end(), [&less](int a, int b) { return less(b, a); });
    return m_sorted.insert(key, std::move(order)).value();
}

QList<int> VenteRegister::filter(const RegisterFilter& f, VenteSort sort, bool ascending) const
{
    // The search is lowered to match the lowered client names in the haystack. An empty needle is
    // passed to row.haystack.contains like any other.
    const QString needle = f.search.toLower();
    QList<int> out;
    out.reserve(qsizetype(m_rows.size()));
    for (const int i : sorted(sort, ascending)) {
        const Row& row = m_rows[size_t(i)];
        if (f.clientId && row.clientId != *f.clientId)
            continue;
        // With a start or end date set, a sale without a valid day is dropped.
        if (f.start && (!row.day.isValid() || row.day < *f.start))
            continue;
        // The whole end day is kept, up to its last millisecond.
        if (f.end && (!row.day.isValid() || row.day > *f.end))
            continue;
        if (f.status == VenteStatusFilter::Completed && !row.paidExactly)
            continue;
        if (f.status == VenteStatusFilter::Pending && row.paidExactly)
            continue;
        if (!row.haystack.contains(needle))
            continue;
        out.append(i);
    }
    return out;
}

} // namespace velmora::sales
