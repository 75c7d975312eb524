/*
 * Helpers for the profile screen: the account age text, the rows of account information, and the
 * messages of the password change form. The last helper tells whether the main administrator still
 * matches the configured initial password, keeping its last answer in a static between calls.
 */
#include "accounts/profile_rules.h"

#include "util/activity.h"
#include "util/format.h"
#include "util/settings.h"

namespace velmora::users {

QString profileAccountAge(const QDateTime& createdAt, const QDateTime& now)
{
    const qint64 days = wholeDaysBetween(createdAt, now);
    // Years of 365 days and months of 30 days: 400 days gives "1 an", 59 days "1 mois", 29 days
    // "29 jours".
    const qint64 years = days / 365;
    if (years >= 1)
        return QStringLiteral("%1 an%2").arg(years).arg(years >= 2 ? QStringLiteral("s") : QString());
    const qint64 months = days / 30;
    if (months < 1)
        return QStringLiteral("%1 jour%2").arg(days).arg(days >= 2 ? QStringLiteral("s") : QString());
    return QStringLiteral("%1 mois").arg(months);
}

QList<InfoRow> accountRows(const User& user)
{
    QList<InfoRow> rows {
        { QStringLiteral("usernameValue"), QStringLiteral("account_circle"), QStringLiteral("Nom d'utilisateur"), user.username },
        { QStringLiteral("nomCompletValue"), QStringLiteral("badge"), QStringLiteral("Nom complet"),
            user.nomComplet.isEmpty() ? QStringLiteral("Non renseigné") : user.nomComplet },
        { QStringLiteral("emailValue"), QStringLiteral("email"), QStringLiteral("Email"), user.email },
        { QStringLiteral("roleValue"), roleIconName(user.role), QStringLiteral("Rôle"), roleLabel(user.role) },
        { QStringLiteral("createdAtValue"), QStringLiteral("calendar_today"), QStringLiteral("Date de création"),
            format::dateTimeAt(user.createdAt) },
    };
    if (user.updatedAt)
        rows << InfoRow { QStringLiteral("updatedAtValue"), QStringLiteral("update"), QStringLiteral("Dernière modification"),
            format::dateTimeAt(*user.updatedAt) };
    if (user.lastLoginAt)
        rows << InfoRow { QStringLiteral("lastLoginAtValue"), QStringLiteral("login"), QStringLiteral("Dernière connexion"),
            format::dateTimeAt(*user.lastLoginAt) };
    return rows;
}

PasswordChangeErrors validatePasswordChange(const QString& current, const QString& next, const QString& confirmation)
{
    PasswordChangeErrors e;
    // Each field is checked on its own, so all three messages can appear at once.
    if (current.isEmpty())
        e.current = QStringLiteral("Le mot de passe actuel est requis");
    if (next.isEmpty())
        e.next = QStringLiteral("Le nouveau mot de passe est requis");
    else if (!User::isValidPassword(next))
        e.next = QStringLiteral("Le mot de passe doit contenir au moins 6 caractères");
    // Compared even when next is empty, so an empty confirmation matching an empty next adds no
    // message.
    if (confirmation != next)
        e.confirmation = QStringLiteral("Les mots de passe ne correspondent pas");
    return e;
}

bool usesInitialPassword(const std::optional<User>& user)
{
    if (!user || !user->isMainAdmin())
        return false;
    // A digest is slow to check on purpose, and the answer is asked after every session change:
    // the last answer is kept for the digest and initial password it was given for.
    struct Answer {
        QString digest;
        QString initial;
        bool uses = false;
    };
    static Answer last;
    const QString initial = Settings::defaultAdminPassword();
    // Recomputed only when the stored digest changes (a password change or another account) or the
    // configured initial password changes; otherwise the slow check is skipped.
    if (last.digest != user->password || last.initial != initial)
        last = Answer { user->password, initial, user->verifyPassword(initial) };
    return last.uses;
}

} // namespace velmora::users
