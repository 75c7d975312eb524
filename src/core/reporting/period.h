#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::reporting {

// Share of a sale price taken as the purchase cost of what was sold when no purchase price is
// known.
inline constexpr double kCoefficientCout = 0.6;

// A calendar period of whole local days: it holds every instant from 00:00:00.000 of its first
// day to 23:59:59.999 of its last day, and nothing else.
struct Period {
    QDate first;
    QDate last;

    bool isValid() const { return first.isValid() && last.isValid() && first <= last; }
    qint64 startMs() const; // 00:00 of the first day, inclusive
    qint64 endMs() const; // 00:00 of the day after the last one, exclusive
    qint64 days() const { return first.daysTo(last) + 1; }
    bool contains(qint64 ms) const { return ms >= startMs() && ms < endMs(); }
    bool contains(const QDateTime& date) const { return date.isValid() && contains(date.toMSecsSinceEpoch()); }
    bool operator==(const Period&) const = default;

    static Period day(const QDate& day);
    static Period week(const QDate& day); // Monday to Sunday
    static Period month(const QDate& day);
    static Period year(const QDate& day);
};

// Half-open bounds in milliseconds, computed once for a loop over many records.
struct PeriodMs {
    qint64 start = 0;
    qint64 end = 0;
    explicit PeriodMs(const Period& p)
        : start(p.startMs())
        , end(p.endMs())
    {
    }
    bool contains(qint64 ms) const { return ms >= start && ms < end; }
};

// The periods an owner picks on the report screens, in the order of their selector.
enum class PeriodKind { Jour, Semaine, Mois, Annee, MoisPrecedent, AnneePrecedente, Personnalisee };

const QList<PeriodKind>& periodKinds();
// "Aujourd'hui", "Cette semaine", "Ce mois", "Cette année", "Mois précédent", "Année précédente",
// "Période personnalisée…".
QString periodKindLabel(PeriodKind kind);

// The chosen period seen from today; custom is the range a custom choice stands for.
Period periodOf(PeriodKind kind, const QDate& today, const Period& custom = {});
// The period an owner compares it with: the day, week, month or year before (the month before
// the previous month, the year before the previous year); a custom range: as many days just
// before it.
Period previousPeriod(PeriodKind kind, const Period& period);

// "15/12/2026" for a single day, "01/12/2026 - 31/12/2026" otherwise.
QString periodText(const Period& period);

// Change of a figure against the previous period, in percent of the previous value's size:
// (current - previous) / |previous| x 100. None when the previous period has nothing (0).
std::optional<double> variation(double current, double previous);
// "+12.5%", "-5.2%", "0.0%"; "—" for none.
QString variationText(const std::optional<double>& change);
// Change of a rate in percentage points: "+2.3 pts", "-0.8 pts", "0.0 pt"; "—" when the previous
// period had no rate (no sales).
QString pointsText(double current, double previous, bool previousHasRate);

// Whether a change reads as good news: up for sales, margins and profits, down for costs and
// expenses. None for no change or no comparison.
enum class Sens { Hausse, Baisse };
std::optional<bool> variationFavorable(const std::optional<double>& change, Sens good);

// A figure's change as shown beside it: the text and whether it is good news (none: neither).
struct Evolution {
    QString texte = QStringLiteral("—");
    std::optional<bool> favorable;
};
// An amount's change in percent.
Evolution evolution(double current, double previous, Sens good = Sens::Hausse);
// A rate's change in points; a rate exists only for a period with sales.
Evolution evolutionTaux(double current, double previous, bool previousHasRate, Sens good = Sens::Hausse);

} // namespace velmora::reporting
