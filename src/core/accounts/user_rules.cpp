/*
 * Turns the account list into what the users screen shows, and decides what the acting account may
 * do with each account. filterUsers, userFigures and printedList work on plain lists, while
 * rowActions, editRefusal, deleteRefusal and saveRefusal ask AuthService about the current
 * session. rowActions, editRefusal and deleteRefusal test the main administrator before any
 * permission. A form goes through validateUserForm, then saveRefusal decides whether its role may
 * be given, and buildUser makes the account to write.
 */
#include "accounts/user_rules.h"

#include "accounts/auth_service.h"
#include "util/format.h"
#include "util/text_search.h"

#include <algorithm>

namespace velmora::users {

namespace {
const QString kMainAdminNotModified = QStringLiteral("L'administrateur principal ne peut pas être modifié");
const QString kMainAdminNotDeleted = QStringLiteral("L'administrateur principal ne peut pas être supprimé");
const QString kNoDeletePermission = QStringLiteral("Vous n'avez pas les permissions pour supprimer cet utilisateur");
const QString kNoEditPermission = QStringLiteral("Vous n'avez pas les permissions pour modifier cet utilisateur");
const QString kRoleRefused = QStringLiteral("Vous ne pouvez pas attribuer ce rôle à cet utilisateur");

// needle is already lower-cased by the caller. The id matches as a substring of its decimal text,
// so "2" finds ids 2, 12 and 20.
bool matchesSearch(const User& u, const QString& needle)
{
    if (needle.isEmpty())
        return true;
    return u.username.toLower().contains(needle) || u.nomComplet.toLower().contains(needle) || u.email.toLower().contains(needle)
        || (u.id && QString::number(*u.id).contains(needle));
}
} // namespace

QList<User> filterUsers(const QList<User>& users, const UserFilter& filter)
{
    const QString needle = filter.search.toLower();
    QList<User> out;
    for (const User& u : users) {
        // The role and status filters drop accounts before the search is tried.
        if (filter.role && u.role != *filter.role)
            continue;
        if (filter.active && u.isActive != *filter.active)
            continue;
        if (matchesSearch(u, needle))
            out.append(u);
    }
    // stable_sort keeps accounts with equal user names in their input order, and the comparison is
    // by character code, so "Zoe" sorts before "alice".
    std::stable_sort(
        out.begin(), out.end(), [](const User& a, const User& b) { return catalogue::codeUnitLess(a.username, b.username); });
    return out;
}

UserFigures userFigures(const QList<User>& shown, const QDateTime& now)
{
    // Only accounts created strictly after now minus kRecentSeconds count as recent.
    const QDateTime recentLimit = now.addSecs(-kRecentSeconds);
    UserFigures f;
    f.total = int(shown.size());
    for (const User& u : shown) {
        if (u.createdAt > recentLimit)
            ++f.recents;
        if (u.isActive)
            ++f.actifs;
    }
    // inactifs is derived, so actifs and inactifs always add up to total.
    f.inactifs = f.total - f.actifs;
    return f;
}

// An unsaved account shows as id 0.
QString paddedId(const User& user) { return QStringLiteral("#") + format::padded(user.id.value_or(0), 3); }

QString identityText(const User& user)
{
    const QString at = QStringLiteral("@") + user.username;
    return user.nomComplet.isEmpty() ? at : user.nomComplet + QLatin1Char('\n') + at;
}

QString displayName(const User& user) { return user.nomComplet.isEmpty() ? user.username : user.nomComplet; }

PrintedList printedList(const QList<User>& shown, const QString& search, const QDateTime& now)
{
    PrintedList list;
    list.headers = { QStringLiteral("ID"), QStringLiteral("Nom d'utilisateur"), QStringLiteral("Date création"),
        QStringLiteral("Dernière modification"), QStringLiteral("Statut") };
    list.rows.reserve(shown.size());
    for (const User& u : shown) {
        // A missing id prints "N/A" and a missing modification prints "Non modifié"; the status
        // follows updatedAt through status().
        list.rows << QStringList { u.id ? QString::number(*u.id) : QStringLiteral("N/A"), u.username, format::date(u.createdAt),
            u.updatedAt ? format::date(*u.updatedAt) : QStringLiteral("Non modifié"), activityStatusText(status(u, now)) };
    }
    // The title quotes the search as typed, not lower-cased.
    list.title = search.isEmpty() ? QStringLiteral("Liste complète des utilisateurs")
                                  : QStringLiteral("Résultats filtrés pour: \"%1\"").arg(search);
    return list;
}

UserActions rowActions(const User& target)
{
    UserActions a;
    // canBeModified is tested first, so the main administrator offers neither action whatever
    // AuthService says.
    a.edit = target.canBeModified() && AuthService::canModifyUser(target);
    a.remove = target.canBeModified() && AuthService::canDeleteUser(target);
    return a;
}

QString editRefusal(const User& target)
{
    // This order gives the main-administrator message priority over the permission message.
    if (!target.canBeModified())
        return kMainAdminNotModified;
    if (!AuthService::canModifyUser(target))
        return kNoEditPermission;
    return {};
}

QString deleteRefusal(const User& target, bool hasCurrentUser)
{
    if (!target.canBeModified())
        return kMainAdminNotDeleted;
    // Without a session the permission message is given without asking AuthService.
    if (!hasCurrentUser || !AuthService::canDeleteUser(target))
        return kNoDeletePermission;
    return {};
}

UserFormErrors validateUserForm(const UserForm& form, bool editing)
{
    UserFormErrors e;
    // A name of blanks would be stored empty: the rules apply to the name as it will be stored.
    const QString username = form.username.trimmed();
    if (username.isEmpty())
        e.username = QStringLiteral("Le nom d'utilisateur est requis");
    else if (!User::isValidUsername(username))
        e.username = QStringLiteral("Le nom d'utilisateur doit contenir au moins 3 caractères");
    // The full name only needs to be non-blank, and the e-mail is checked as typed, without
    // trimming.
    if (form.nomComplet.trimmed().isEmpty())
        e.nomComplet = QStringLiteral("Le nom complet est requis");
    if (form.email.isEmpty())
        e.email = QStringLiteral("L'email est requis");
    else if (!User::isValidEmail(form.email))
        e.email = QStringLiteral("Veuillez entrer un email valide");

    const QString tooShort = QStringLiteral("Le mot de passe doit contenir au moins 6 caractères");
    // When editing, an empty password keeps the old one and the confirmation is not compared.
    if (editing) {
        if (!form.password.isEmpty() && !User::isValidPassword(form.password))
            e.password = tooShort;
        return e;
    }
    if (form.password.isEmpty())
        e.password = QStringLiteral("Le mot de passe est requis");
    else if (!User::isValidPassword(form.password))
        e.password = tooShort;
    // Compared even when the password has already failed, so both messages can show at once.
    if (form.confirmation != form.password)
        e.confirmation = QStringLiteral("Les mots de passe ne correspondent pas");
    return e;
}

QString saveRefusal(UserRole role, const std::optional<User>& editing)
{
    if (editing) {
        const QString refusal = editRefusal(*editing);
        if (!refusal.isEmpty())
            return refusal;
        // Keeping the account's own role needs no role permission.
        if (role == editing->role)
            return {};
    }
    // A new account, with editing empty, always goes through canChangeRole with no account.
    return AuthService::canChangeRole(role, editing) ? QString() : kRoleRefused;
}

User buildUser(const UserForm& form, const std::optional<User>& existing, const QDateTime& now)
{
    if (!existing) {
        User u = User::createUser(
            form.email.trimmed(), form.nomComplet.trimmed(), form.password, form.role, form.username.trimmed());
        // createUser stamped the clock; now replaces that so createdAt follows the caller's time.
        u.createdAt = now;
        return u;
    }
    User u = *existing;
    u.username = form.username.trimmed();
    u.email = form.email.trimmed();
    u.nomComplet = form.nomComplet.trimmed();
    u.role = form.role;
    // An empty password keeps the stored digest; hashPassword may throw std::runtime_error, and
    // then no account is built.
    if (!form.password.isEmpty())
        u.password = User::hashPassword(form.password);
    u.updatedAt = now;
    return u;
}

} // namespace velmora::users
