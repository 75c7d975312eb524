/*
 * Keeps, in the preferences store, the times the automatic backups last succeeded and last failed,
 * as milliseconds since the epoch, and builds the dashboard line from them. Success and failure
 * use separate keys, so a later success leaves an older failure stored; line() compares the two
 * instants to decide whether that failure still counts. It then picks a headline: no backup yet, a
 * copy at least kAlertDays old, a recent copy followed by a failure, or a normal line.
 */
#include "backups/backup_status.h"

#include "util/settings.h"

#include <algorithm>

namespace velmora {

namespace {
const QString kSuccess = QStringLiteral("auto_backup/last_success_ms");
const QString kWhere = QStringLiteral("auto_backup/last_success_where");
const QString kFailure = QStringLiteral("auto_backup/last_failure_ms");
const QString kReason = QStringLiteral("auto_backup/last_failure_reason");

std::optional<QDateTime> instant(const QString& key)
{
    // A missing, non-numeric, zero or negative value counts as nothing recorded, so no instant is
    // returned.
    bool ok = false;
    const qint64 ms = Settings::value(key).toLongLong(&ok);
    if (!ok || ms <= 0)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ms);
}

QString shown(const QDateTime& at) { return at.toLocalTime().toString(QStringLiteral("dd/MM/yyyy 'à' HH:mm")); }

QString daysText(qint64 days) { return days == 1 ? QStringLiteral("1 jour") : QStringLiteral("%1 jours").arg(days); }
} // namespace

void BackupStatus::recordSuccess(const QDateTime& at, const QString& where)
{
    Settings::setValue(kSuccess, at.toMSecsSinceEpoch());
    Settings::setValue(kWhere, where);
}

void BackupStatus::recordFailure(const QDateTime& at, const QString& reason)
{
    Settings::setValue(kFailure, at.toMSecsSinceEpoch());
    Settings::setValue(kReason, reason);
}

std::optional<QDateTime> BackupStatus::lastSuccess() { return instant(kSuccess); }
QString BackupStatus::lastWhere() { return Settings::value(kWhere).toString(); }
std::optional<QDateTime> BackupStatus::lastFailure() { return instant(kFailure); }
QString BackupStatus::lastFailureReason() { return Settings::value(kReason).toString(); }

BackupStatus::Line BackupStatus::line(const QDateTime& now)
{
    const std::optional<QDateTime> success = lastSuccess();
    const std::optional<QDateTime> failure = lastFailure();
    // A failure recorded with the same time as a success belongs to the same run: it still counts.
    const bool failed = failure && (!success || *failure >= *success);
    const QString last = success ? QStringLiteral("Dernière sauvegarde : %1 (%2)").arg(shown(*success), lastWhere()) : QString();
    // Whole days since the success, rounded down; a success stamped in the future gives 0.
    // Example: 7 days and 3 hours ago gives 7.
    const qint64 days = success ? std::max<qint64>(0, success->msecsTo(now) / 86400000) : 0;

    Line l;
    if (!success) {
        l.alert = true;
        l.headline = QStringLiteral("Aucune sauvegarde pour l'instant");
    } else if (days >= kAlertDays && success->msecsTo(now) > qint64(kAlertDays) * 86400000) {
        l.alert = true;
        l.headline = QStringLiteral("Aucune sauvegarde depuis %1").arg(daysText(days));
        l.detail = last;
    } else if (failed) {
        l.alert = true;
        // A failure less than a day after the last good copy keeps the usual text as the headline,
        // only shown in red.
        l.headline = days >= 1 ? QStringLiteral("Aucune sauvegarde depuis %1").arg(daysText(days)) : last;
        l.detail = days >= 1 ? last : QString();
    } else {
        l.headline = last;
    }
    // The failure's reason is added under every branch, including the one with no success at all,
    // on its own line after any detail already set.
    if (failed) {
        const QString reason
            = QStringLiteral("Échec de la dernière tentative (%1) : %2").arg(shown(*failure), lastFailureReason());
        l.detail = l.detail.isEmpty() ? reason : l.detail + QLatin1Char('\n') + reason;
    }
    return l;
}

} // namespace velmora
