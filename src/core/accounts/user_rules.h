#pragma once

#include "accounts/user.h"
#include "util/activity.h"
#include "util/clock.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::users {

// The search and the two filters of the users list.
struct UserFilter {
    QString search;
    std::optional<UserRole> role; // none: every role
    std::optional<bool> active; // none: every status
    bool hasRoleOrStatus() const { return role.has_value() || active.has_value(); }
    bool isSet() const { return !search.isEmpty() || hasRoleOrStatus(); }
};

// The accounts whose user name, full name or e-mail (lower-cased) or plain decimal id contains
// the lower-cased search, of the filtered role and status, by user name in character-code order.
QList<User> filterUsers(const QList<User>& users, const UserFilter& filter);

struct UserFigures {
    int total = 0;
    int recents = 0; // created within 30 days
    int actifs = 0; // isActive
    int inactifs = 0; // total - actifs
};
UserFigures userFigures(const QList<User>& shown, const QDateTime& now = Clock::now());

// "#007".
QString paddedId(const User& user);
// The full name, a line break and "@username"; only "@username" without a full name.
QString identityText(const User& user);
// The full name, or the user name when there is none.
QString displayName(const User& user);
// "Récent", "Actif" or "Inactif", from the last modification.
inline ActivityStatus status(const User& user, const QDateTime& now = Clock::now())
{
    return activityStatus(user.updatedAt, now);
}

// The printed list of the accounts shown: headings, one row per account in order, and title.
struct PrintedList {
    QStringList headers;
    QList<QStringList> rows;
    QString title;
};
PrintedList printedList(const QList<User>& shown, const QString& search, const QDateTime& now = Clock::now());

// What a row offers to the acting account (AuthService's current user).
struct UserActions {
    bool details = true;
    bool edit = false;
    bool remove = false;
};
UserActions rowActions(const User& target);

// Why the acting account may not open the edit form of target (empty: it may).
QString editRefusal(const User& target);
// Why it may not delete target (empty: it may); hasCurrentUser: the session holds an account.
QString deleteRefusal(const User& target, bool hasCurrentUser);

// The create and edit form.
struct UserForm {
    QString username;
    QString nomComplet;
    QString email;
    UserRole role = UserRole::agent;
    QString password; // create: required; edit: the optional new password
    QString confirmation; // create only
};

struct UserFormErrors {
    QString username;
    QString nomComplet;
    QString email;
    QString password;
    QString confirmation;
    bool isEmpty() const
    {
        return username.isEmpty() && nomComplet.isEmpty() && email.isEmpty() && password.isEmpty() && confirmation.isEmpty();
    }
};
// The messages under the fields; editing: the password may stay empty and has no confirmation.
UserFormErrors validateUserForm(const UserForm& form, bool editing);

// The role preset in the form: the account's (edit) or agent (create).
inline UserRole initialRole(const std::optional<User>& editing) { return editing ? editing->role : UserRole::agent; }

// Why the form may not be saved with that role for that account (empty: it may). An edit that
// keeps the account's role gives no role to anyone and is only subject to editRefusal.
QString saveRefusal(UserRole role, const std::optional<User>& editing);

// The account to write: a new active one (password hashed), or the edited one with the same
// id, active flag, creation and last login, the new password's digest when one was typed (the
// old digest otherwise) and updatedAt = now. Texts other than passwords are trimmed.
User buildUser(const UserForm& form, const std::optional<User>& existing, const QDateTime& now = Clock::now());

} // namespace velmora::users
