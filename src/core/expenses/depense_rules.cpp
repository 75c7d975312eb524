/*
 * Turns stored expenses into rows for the expense list, and builds the list's filter, sorts,
 * figures, printed list and export from those rows. prepareDepenses runs once per load and caches
 * the shown texts, the millisecond times and a lower-cased search haystack. filterDepenses and the
 * sorts then work on indices into those rows, and depenseFigures, listeDepenses and exportDepenses
 * read the rows in the shown order. The form side checks the typed amount and description, and
 * builds the expense to save.
 */
#include "expenses/depense_rules.h"

#include "util/format.h"
#include "util/list_rules.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::depenses {

QList<DepenseRow> prepareDepenses(const QList<Depense>& depenses)
{
    // Many expenses share a day: its text is built once.
    QHash<QDate, QString> days;
    // The cache is keyed by calendar day, so the first time seen on a day sets the text for every
    // later time on that day.
    const auto dayText = [&days](const QDateTime& dt) {
        const QDate day = dt.date();
        auto it = days.constFind(day);
        if (it == days.constEnd())
            it = days.insert(day, format::date(dt));
        return *it;
    };

    QList<DepenseRow> rows;
    rows.reserve(depenses.size());
    for (const Depense& d : depenses) {
        DepenseRow row;
        row.depense = d;
        row.date = dayText(d.date);
        row.createdAt = dayText(d.createdAt);
        row.montant = format::amountF(d.montant);
        row.dateMs = d.date.toMSecsSinceEpoch();
        row.createdMs = d.createdAt.toMSecsSinceEpoch();
        const QString description = d.description.toLower();
        // Space is reserved up front for the description and the shorter id and amount texts.
        row.haystack.reserve(description.size() + 48);
        if (d.id)
            row.haystack.add(*d.id);
        else
            row.haystack.add(QStringView());
        // The amount goes in as format::shortestReal's text of it, and a typed search is matched
        // against that text.
        row.haystack.add(format::shortestReal(d.montant));
        row.haystack.add(description);
        rows.append(std::move(row));
    }
    return rows;
}

bool DepenseFilter::isActive() const
{
    return !search.isEmpty() || !minAmount.isEmpty() || !maxAmount.isEmpty() || start.isValid() || end.isValid();
}

QList<int> filterDepenses(const QList<DepenseRow>& rows, const DepenseFilter& filter, const QList<int>& order)
{
    // The needle is lower-cased, as the haystack's description is.
    const QString needle = filter.search.toLower();
    const catalogue::AmountBounds bounds = catalogue::AmountBounds::read(filter.minAmount, filter.maxAmount);
    // A calendar range: from 00:00 of its first day to the end of its last day; an end not chosen
    // leaves that side open.
    const qint64 from
        = filter.start.isValid() ? filter.start.startOfDay().toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    // For example, a range from 01/12 to 15/12 keeps times from 01/12 00:00 up to, but not
    // including, 16/12 00:00. An unset side takes the qint64 limit, which every time passes.
    const qint64 until
        = filter.end.isValid() ? filter.end.addDays(1).startOfDay().toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    return catalogue::keptRows(rows.size(), order, [&](int i) {
        const DepenseRow& row = rows.at(i);
        // The text test comes first. The amount bounds are whatever AmountBounds::read made of the
        // two box texts.
        return row.haystack.contains(needle) && bounds.contains(row.depense.montant) && row.dateMs >= from && row.dateMs < until;
    });
}

namespace {
using Sort = catalogue::SortDef<DepenseSort, DepenseRow>;
// Each entry pairs a sort with its saved key and a strict less-than. sortFromKey, keyOfSort,
// sortRows and sortedRows all read this one table.
constexpr Sort kSorts[] = {
    { DepenseSort::CreatedAt, "createdAt", [](const DepenseRow& a, const DepenseRow& b) { return a.createdMs < b.createdMs; } },
    { DepenseSort::Date, "date", [](const DepenseRow& a, const DepenseRow& b) { return a.dateMs < b.dateMs; } },
    { DepenseSort::Id, "id",
        [](const DepenseRow& a, const DepenseRow& b) { return a.depense.id.value_or(0) < b.depense.id.value_or(0); } },
    { DepenseSort::Montant, "montant",
        [](const DepenseRow& a, const DepenseRow& b) { return a.depense.montant < b.depense.montant; } },
    { DepenseSort::Description, "description",
        [](const DepenseRow& a, const DepenseRow& b) {
            // Descriptions are compared by UTF-16 code units, not in locale order. The database
            // register stores codeUnitKey of the description for this same sort.
            return catalogue::codeUnitLess(a.depense.description, b.depense.description);
        } },
};
} // namespace

DepenseSort depenseSortFromKey(const QString& key) { return catalogue::sortFromKey(kSorts, key); }

QString depenseSortKey(DepenseSort sort) { return catalogue::keyOfSort(kSorts, sort); }

void sortDepenses(const QList<DepenseRow>& rows, QList<int>& shown, DepenseSort sort, bool ascending)
{
    catalogue::sortRows(kSorts, rows, shown, sort, ascending);
}

QList<int> depenseOrder(const QList<DepenseRow>& rows, DepenseSort sort, bool ascending)
{
    return catalogue::sortedRows(kSorts, rows, sort, ascending);
}

DepenseFigures depenseFigures(const QList<DepenseRow>& rows, const QList<int>& shown)
{
    DepenseFigures f;
    for (int i : shown) {
        const double montant = rows.at(i).depense.montant;
        // The first amount seeds the maximum even when it is negative. For amounts -5 and -3,
        // plusElevee is -3, not 0.
        if (f.count == 0 || montant > f.plusElevee)
            f.plusElevee = montant;
        f.total += montant;
        ++f.count;
    }
    // When nothing is shown, the average stays 0 instead of dividing by zero.
    if (f.count > 0)
        f.moyenne = f.total / f.count;
    return f;
}

std::optional<double> readMontant(const QString& text)
{
    // Finite only: a non-finite amount would be stored as NULL or infinity and break every later read.
    return format::parseAmount(text);
}

QString montantError(const QString& text)
{
    // An empty box and an unreadable one get different messages. A box holding only spaces is not
    // empty here, so it goes on to readMontant.
    if (text.isEmpty())
        return QStringLiteral("Le montant est requis");
    if (!readMontant(text))
        return QStringLiteral("Montant invalide");
    return {};
}

QString descriptionError(const QString& text)
{
    // Only an empty text fails. This check does not trim.
    if (text.isEmpty())
        return QStringLiteral("La description est requise");
    return {};
}

std::optional<Depense> buildDepense(const DepenseForm& form, const std::optional<Depense>& existing, const QDateTime& now)
{
    const std::optional<double> montant = readMontant(form.montant);
    // No expense is built without a readable amount. The description is not checked here.
    if (!montant)
        return std::nullopt;
    Depense d;
    d.montant = *montant;
    d.description = form.description.trimmed();
    d.date = form.date;
    // Editing keeps the stored id and creation time, so the update reaches the same row and the
    // creation date survives every edit.
    if (existing) {
        d.id = existing->id;
        d.createdAt = existing->createdAt;
        d.updatedAt = now;
    } else {
        d.createdAt = now;
    }
    return d;
}

QString filtresTexte(const DepenseFilter& filter)
{
    QStringList parts;
    // The search is quoted as typed, while the amount texts are trimmed.
    if (!filter.search.isEmpty())
        parts << QStringLiteral("Recherche « %1 »").arg(filter.search);
    if (!filter.minAmount.isEmpty())
        parts << QStringLiteral("Montant min : %1").arg(filter.minAmount.trimmed());
    if (!filter.maxAmount.isEmpty())
        parts << QStringLiteral("Montant max : %1").arg(filter.maxAmount.trimmed());
    // When both dates are set they form one "Du … au …" part. A single date reads as a start or an
    // end.
    if (filter.start.isValid() && filter.end.isValid())
        parts
            << QStringLiteral("Du %1 au %2").arg(format::date(filter.start.startOfDay()), format::date(filter.end.startOfDay()));
    else if (filter.start.isValid())
        parts << QStringLiteral("À partir du %1").arg(format::date(filter.start.startOfDay()));
    else if (filter.end.isValid())
        parts << QStringLiteral("Jusqu'au %1").arg(format::date(filter.end.startOfDay()));
    return parts.isEmpty() ? QStringLiteral("Toutes les dépenses") : parts.join(QStringLiteral(" · "));
}

ListeDepenses listeDepenses(const QList<DepenseRow>& rows, const QList<int>& shown, const DepenseFilter& filter)
{
    ListeDepenses l;
    l.filtres = filtresTexte(filter);
    const DepenseFigures f = depenseFigures(rows, shown);
    l.total = f.total;
    l.nombre = f.count;
    l.moyenne = f.moyenne;
    l.plusElevee = f.plusElevee;
    l.lignes.reserve(shown.size());
    for (int i : shown) {
        const DepenseRow& r = rows.at(i);
        l.lignes.append(
            { QStringLiteral("#%1").arg(r.depense.id.value_or(0)), r.date, r.depense.description, r.montant, r.createdAt });
    }
    return l;
}

ExportTable exportDepenses(const QList<DepenseRow>& rows, const QList<int>& shown)
{
    ExportTable t;
    t.columns = { QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Description"), QStringLiteral("Montant (FCFA)"),
        QStringLiteral("Créé le") };
    t.rows.reserve(shown.size());
    for (int i : shown) {
        const DepenseRow& r = rows.at(i);
        // The export keeps the id and the amount as values, and a missing id leaves the cell null.
        // The two date columns take the formatted day texts.
        t.rows.append({ r.depense.id ? QVariant(*r.depense.id) : QVariant(), r.date, r.depense.description, r.depense.montant,
            r.createdAt });
    }
    return t;
}

} // namespace velmora::depenses
