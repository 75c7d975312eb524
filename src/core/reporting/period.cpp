/*
 * Turns a chosen kind of period into concrete calendar ranges and formats how a figure changed
 * against the range before it. A Period becomes a half-open span of milliseconds from local
 * midnights; periodOf picks the range seen from today, and previousPeriod picks the one to compare
 * it with. variation and evolution turn two amounts into a percent text and a good-news flag,
 * while evolutionTaux does the same for rates in points. Both texts go through signedOneDecimal,
 * so they round and sign alike.
 */
#include "reporting/period.h"

#include "util/format.h"

#include <cmath>

namespace velmora::reporting {

qint64 Period::startMs() const { return first.startOfDay().toMSecsSinceEpoch(); }

// The local midnight of the next day is used rather than adding 24 hours to startMs, so a day that
// a clock change makes shorter or longer still ends at the next midnight.
qint64 Period::endMs() const { return last.addDays(1).startOfDay().toMSecsSinceEpoch(); }

Period Period::day(const QDate& day) { return { day, day }; }

Period Period::week(const QDate& day)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Thursday (4) steps back 3 days and a
    // Monday stays put.
    const QDate monday = day.addDays(-(day.dayOfWeek() - 1));
    return { monday, monday.addDays(6) };
}

Period Period::month(const QDate& day)
{
    const QDate first(day.year(), day.month(), 1);
    // The day before the next month's 1st is the last day, so a leap February ends on the 29th.
    return { first, first.addMonths(1).addDays(-1) };
}

Period Period::year(const QDate& day) { return { QDate(day.year(), 1, 1), QDate(day.year(), 12, 31) }; }

const QList<PeriodKind>& periodKinds()
{
    static const QList<PeriodKind> kinds { PeriodKind::Jour, PeriodKind::Semaine, PeriodKind::Mois, PeriodKind::Annee,
        PeriodKind::MoisPrecedent, PeriodKind::AnneePrecedente, PeriodKind::Personnalisee };
    return kinds;
}

QString periodKindLabel(PeriodKind kind)
{
    switch (kind) {
    case PeriodKind::Jour:
        return QStringLiteral("Aujourd'hui");
    case PeriodKind::Semaine:
        return QStringLiteral("Cette semaine");
    case PeriodKind::Mois:
        return QStringLiteral("Ce mois");
    case PeriodKind::Annee:
        return QStringLiteral("Cette année");
    case PeriodKind::MoisPrecedent:
        return QStringLiteral("Mois précédent");
    case PeriodKind::AnneePrecedente:
        return QStringLiteral("Année précédente");
    case PeriodKind::Personnalisee:
        break;
    }
    // Personnalisee breaks out of the switch to reach this return, which also answers any value
    // the switch does not list.
    return QStringLiteral("Période personnalisée…");
}

Period periodOf(PeriodKind kind, const QDate& today, const Period& custom)
{
    switch (kind) {
    case PeriodKind::Jour:
        return Period::day(today);
    case PeriodKind::Semaine:
        return Period::week(today);
    case PeriodKind::Mois:
        return Period::month(today);
    case PeriodKind::Annee:
        return Period::year(today);
    case PeriodKind::MoisPrecedent:
        // Stepping back from the 1st keeps the result in the month before: 15 Jan 2026 gives 1 Dec
        // 2025, hence December 2025.
        return Period::month(QDate(today.year(), today.month(), 1).addMonths(-1));
    case PeriodKind::AnneePrecedente:
        return Period::year(today.addYears(-1));
    case PeriodKind::Personnalisee:
        break;
    }
    // An invalid custom range (a missing date, or last before first) falls back to today.
    return custom.isValid() ? custom : Period::day(today);
}

Period previousPeriod(PeriodKind kind, const Period& p)
{
    switch (kind) {
    case PeriodKind::Jour:
        return Period::day(p.first.addDays(-1));
    case PeriodKind::Semaine:
        // p.first of a week is its Monday, so seven days back is the Monday of the week before.
        return Period::week(p.first.addDays(-7));
    case PeriodKind::Mois:
    case PeriodKind::MoisPrecedent:
        return Period::month(p.first.addMonths(-1));
    case PeriodKind::Annee:
    case PeriodKind::AnneePrecedente:
        return Period::year(p.first.addYears(-1));
    case PeriodKind::Personnalisee:
        break;
    }
    // A custom range gets a run of the same length ending the day before it: 10–16 March (7 days)
    // compares with 3–9 March.
    return { p.first.addDays(-p.days()), p.first.addDays(-1) };
}

QString periodText(const Period& p)
{
    const QString first = p.first.toString(QStringLiteral("dd/MM/yyyy"));
    if (p.first == p.last)
        return first;
    return first + QStringLiteral(" - ") + p.last.toString(QStringLiteral("dd/MM/yyyy"));
}

std::optional<double> variation(double current, double previous)
{
    if (previous == 0 || !std::isfinite(previous) || !std::isfinite(current))
        return std::nullopt;
    // Dividing by the size keeps the sign meaningful: from -50 to -25 gives +50%, an improvement.
    return (current - previous) / std::abs(previous) * 100;
}

namespace {
// One decimal with its sign; a change that rounds to nothing is written without one.
QString signedOneDecimal(double value)
{
    // Rounding to one decimal happens first: 0.04 and -0.04 both become 0, and the early return
    // keeps a "-0.0" from appearing.
    const double rounded = std::round(value * 10) / 10;
    if (rounded == 0)
        return QStringLiteral("0.0");
    return (rounded > 0 ? QStringLiteral("+") : QString()) + QString::number(rounded, 'f', 1);
}
} // namespace

QString variationText(const std::optional<double>& change)
{
    if (!change)
        return QStringLiteral("—");
    return signedOneDecimal(*change) + QLatin1Char('%');
}

QString pointsText(double current, double previous, bool previousHasRate)
{
    if (!previousHasRate)
        return QStringLiteral("—");
    const QString text = signedOneDecimal(current - previous);
    // Only the zero change takes the singular unit.
    return text + (text == QLatin1String("0.0") ? QStringLiteral(" pt") : QStringLiteral(" pts"));
}

std::optional<bool> variationFavorable(const std::optional<double>& change, Sens good)
{
    // The same rounding as the text, so a change shown as "0.0%" carries no good or bad flag.
    if (!change || std::round(*change * 10) == 0)
        return std::nullopt;
    // A rise is good news only when Hausse is the good direction: +5% on a cost (Baisse) gives
    // false.
    return (*change > 0) == (good == Sens::Hausse);
}

Evolution evolution(double current, double previous, Sens good)
{
    const std::optional<double> change = variation(current, previous);
    return { variationText(change), variationFavorable(change, good) };
}

Evolution evolutionTaux(double current, double previous, bool previousHasRate, Sens good)
{
    if (!previousHasRate)
        return {};
    // The difference in points stands in as the change: 32.1 against 30.0 gives "+2.1 pts",
    // favorable when rises are good. No previous rate gives the default "—" with no flag.
    return { pointsText(current, previous, true), variationFavorable(current - previous, good) };
}

} // namespace velmora::reporting
