#pragma once

#include "util/format.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

// Pieces shared by the list screens' rules: amount bounds, the rows kept in a given order, and
// the sorts (key and order) of a list.
namespace velmora::catalogue {

// The amount bounds typed in a filter: an unreadable minimum counts as 0, an unreadable
// maximum as no bound.
struct AmountBounds {
    std::optional<double> minimum;
    std::optional<double> maximum;

    static AmountBounds read(const QString& minAmount, const QString& maxAmount)
    {
        AmountBounds b;
        double v = 0;
        if (!minAmount.isEmpty())
            b.minimum = format::parseReal(minAmount.trimmed(), &v) ? v : 0.0;
        if (!maxAmount.isEmpty() && format::parseReal(maxAmount.trimmed(), &v))
            b.maximum = v;
        return b;
    }
    bool contains(double amount) const { return !(minimum && !(amount >= *minimum)) && !(maximum && !(amount <= *maximum)); }
};

// The positions of the rows that keep accepts, in the order given (row order when it is empty).
template <typename Keep> QList<int> keptRows(qsizetype rowCount, const QList<int>& order, Keep keep)
{
    const bool inRowOrder = order.isEmpty();
    const qsizetype n = inRowOrder ? rowCount : order.size();
    QList<int> shown;
    shown.reserve(n);
    for (qsizetype k = 0; k < n; ++k) {
        const int i = inRowOrder ? int(k) : order.at(k);
        if (keep(i))
            shown.append(i);
    }
    return shown;
}

// One sort of a list: the key that names it in the saved settings and how it orders two rows.
// The first of a table is the default.
template <typename Sort, typename Row> struct SortDef {
    Sort sort;
    const char* key;
    bool (*less)(const Row& a, const Row& b);
};

template <typename Sort, typename Row, std::size_t N>
const SortDef<Sort, Row>& sortDef(const SortDef<Sort, Row> (&sorts)[N], Sort sort)
{
    for (const auto& s : sorts)
        if (s.sort == sort)
            return s;
    return sorts[0];
}

template <typename Sort, typename Row, std::size_t N> Sort sortFromKey(const SortDef<Sort, Row> (&sorts)[N], const QString& key)
{
    for (const auto& s : sorts)
        if (key == QLatin1String(s.key))
            return s.sort;
    return sorts[0].sort;
}

template <typename Sort, typename Row, std::size_t N> QString keyOfSort(const SortDef<Sort, Row> (&sorts)[N], Sort sort)
{
    return QString::fromLatin1(sortDef(sorts, sort).key);
}

// Sorts row positions by their rows' order, descending when not ascending; ties keep their order.
template <typename Sort, typename Row, std::size_t N>
void sortRows(const SortDef<Sort, Row> (&sorts)[N], const QList<Row>& rows, QList<int>& shown, Sort sort, bool ascending)
{
    const auto less = sortDef(sorts, sort).less;
    if (ascending)
        std::stable_sort(shown.begin(), shown.end(), [&](int a, int b) { return less(rows.at(a), rows.at(b)); });
    else
        std::stable_sort(shown.begin(), shown.end(), [&](int a, int b) { return less(rows.at(b), rows.at(a)); });
}

// Every row position, sorted as sortRows does.
template <typename Sort, typename Row, std::size_t N>
QList<int> sortedRows(const SortDef<Sort, Row> (&sorts)[N], const QList<Row>& rows, Sort sort, bool ascending)
{
    QList<int> order(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        order[i] = i;
    sortRows(sorts, rows, order, sort, ascending);
    return order;
}

} // namespace velmora::catalogue
