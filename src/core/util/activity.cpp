/*
 * Derives French activity labels by comparing timestamps with a reference now that defaults to
 * Clock::now(). Status buckets compare against fixed second thresholds. The text helpers divide
 * millisecond differences into whole days, hours or minutes, truncating toward zero.
 */
#include "util/activity.h"

namespace velmora {

namespace {
// "s" is added from 2 on, so 0 and 1 stay singular.
QString plural(qint64 n, const QString& word) { return n >= 2 ? word + QLatin1Char('s') : word; }
} // namespace

ActivityStatus activityStatus(const std::optional<QDateTime>& updatedAt, const QDateTime& now)
{
    // The comparisons are strict: a change exactly 30 days old is already Actif, not Récent.
    if (updatedAt && *updatedAt > now.addSecs(-kRecentSeconds))
        return ActivityStatus::Recent;
    if (updatedAt && *updatedAt > now.addSecs(-kActiveSeconds))
        return ActivityStatus::Actif;
    return ActivityStatus::Inactif;
}

QString activityStatusText(ActivityStatus status)
{
    switch (status) {
    case ActivityStatus::Recent:
        return QStringLiteral("Récent");
    case ActivityStatus::Actif:
        return QStringLiteral("Actif");
    case ActivityStatus::Inactif:
        break;
    }
    return QStringLiteral("Inactif");
}

qint64 wholeDaysBetween(const QDateTime& then, const QDateTime& now)
{
    return (now.toMSecsSinceEpoch() - then.toMSecsSinceEpoch()) / 86400000;
}

QString lastActivity(const std::optional<QDateTime>& updatedAt, const QDateTime& now)
{
    if (!updatedAt)
        return QStringLiteral("Aucune activité");
    const qint64 elapsed = now.toMSecsSinceEpoch() - updatedAt->toMSecsSinceEpoch();
    const qint64 days = elapsed / 86400000;
    // Beyond 30 days the count is at least 31, so the noun is plural without calling plural().
    if (days > 30)
        return QStringLiteral("Il y a %1 jours").arg(days);
    if (days >= 1)
        return QStringLiteral("Il y a %1 %2").arg(days).arg(plural(days, QStringLiteral("jour")));
    const qint64 hours = elapsed / 3600000;
    if (hours >= 1)
        return QStringLiteral("Il y a %1 %2").arg(hours).arg(plural(hours, QStringLiteral("heure")));
    const qint64 minutes = elapsed / 60000;
    // Under a minute reads as "À l'instant". So does any future timestamp, since its negative
    // counts fail each test above.
    if (minutes < 1)
        return QStringLiteral("À l'instant");
    return QStringLiteral("Il y a %1 %2").arg(minutes).arg(plural(minutes, QStringLiteral("minute")));
}

QString accountAge(const QDateTime& createdAt, const QDateTime& now)
{
    const qint64 days = wholeDaysBetween(createdAt, now);
    // 366 days gives "1 an" and 730 gives "2 ans". Months are 30-day blocks, so 31 days gives "1
    // mois" and 365 gives "12 mois".
    if (days >= 366) {
        const qint64 years = days / 365;
        return QStringLiteral("%1 %2").arg(years).arg(plural(years, QStringLiteral("an")));
    }
    if (days >= 31)
        return QStringLiteral("%1 mois").arg(days / 30);
    if (days < 1)
        return QStringLiteral("Aujourd'hui");
    return QStringLiteral("%1 %2").arg(days).arg(plural(days, QStringLiteral("jour")));
}

} // namespace velmora
