#pragma once

#include "accounts/user.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora {

// Log in and out, the stored session (QSettings keys "current_user" and "is_logged_in"),
// password change and the permission questions of the users administration.
// The stored session holds the account's map without its digest, plus a proof over its id, name
// and digest keyed by the secret SessionKey; on loading, the account itself is read again from
// the database.
class AuthService {
public:
    static constexpr const char* kCurrentUserKey = "current_user";
    static constexpr const char* kIsLoggedInKey = "is_logged_in";

    // Migration check, then the default administrator on an empty users table. Throws.
    static void initialize();
    // True when logged in, false for a refused login (unknown name, wrong password, inactive
    // account, or a name that must still wait, see loginDelaySeconds). A failure to read the
    // accounts or to store the session is thrown, so that it is not taken for a wrong password.
    static bool login(const QString& username, const QString& password);
    // Seconds before a login for username is heard again, after repeated failures (LoginThrottle).
    static int loginDelaySeconds(const QString& username);
    // False when the stored session could not be removed; it then no longer verifies (its key
    // is discarded), so the next start does not restore it.
    static bool logout();
    static bool isLoggedIn();
    // The account of the stored session, as the database holds it now; none when absent,
    // unreadable or no longer valid (a vanished, renamed or inactive account also ends the session).
    static std::optional<User> getCurrentUser();
    // False when there is no session or the current password is wrong. Any other failure (the
    // database, or the new session that cannot be stored too) is thrown, the password unchanged.
    static bool changePassword(const QString& currentPassword, const QString& newPassword);
    // After an account was written elsewhere (the users screen): when it is the acting account,
    // the session follows it at once (name, digest and role as now stored) and true is returned.
    // An account that is gone or inactive ends the session.
    static bool accountSaved(const User& saved);

    // The path of the kept copy when the database was recreated (see UserDB).
    static std::optional<QString> verifyTableStructure();
    static void forceMigration();
    static QString deleteAndRecreateDatabase();

    // Questions about the acting account (currentUser()).
    static bool canDeleteUser(const User& target);
    static bool canModifyUser(const User& target);
    static QList<UserRole> getCreatableRoles();
    static bool canChangeRole(UserRole role, const std::optional<User>& target);

    static const std::optional<User>& currentUser();
    // The acting account's id, noted on the sales and payments it records.
    static std::optional<qint64> currentUserId();
    static void resetForTests();

private:
    // getCurrentUser; a failure to read the account is thrown when throwOnError, else it reads as none.
    static std::optional<User> readSession(bool throwOnError);
    static bool storeSession(const User& user);
    static void clearSession();
};

} // namespace velmora
