/*
 * Wraps the static AuthService for the screens. It keeps a copy of the current user and the
 * logged-in and loading flags, and emits changed() after every update. Login and password change
 * go through reloadAfter, which reads the stored session again only on success. Logout clears the
 * copy whatever the service reports.
 */
#include "accounts/auth_provider.h"

#include "accounts/auth_service.h"

namespace velmora {

AuthProvider::AuthProvider(QObject* parent)
    : QObject(parent)
{
}

void AuthProvider::initialize()
{
    setLoading(true);
    AuthService::initialize();
    loadSession();
    setLoading(false);
}

bool AuthProvider::login(const QString& username, const QString& password)
{
    return reloadAfter([&] { return AuthService::login(username, password); });
}

bool AuthProvider::logout()
{
    setLoading(true);
    const bool ok = AuthService::logout();
    // The on-screen session ends even when logout returns false, because the service then discards
    // the key so the stored session no longer verifies.
    m_currentUser.reset();
    m_isLoggedIn = false;
    setLoading(false);
    Q_EMIT changed();
    return ok;
}

bool AuthProvider::changePassword(const QString& current, const QString& next)
{
    return reloadAfter([&] { return AuthService::changePassword(current, next); });
}

bool AuthProvider::reloadAfter(const std::function<bool()>& action)
{
    setLoading(true);
    bool ok = false;
    try {
        ok = action();
    } catch (...) {
        setLoading(false);
        throw;
    }
    // A refused login or wrong current password leaves the previous session copy untouched.
    if (ok)
        loadSession();
    setLoading(false);
    return ok;
}

void AuthProvider::accountSaved(const User& saved)
{
    if (!AuthService::accountSaved(saved))
        return;
    // The service holds the account as now stored; the preferences are not read back, so a
    // session that could not be written keeps going until the program ends.
    m_currentUser = AuthService::currentUser();
    m_isLoggedIn = m_currentUser.has_value();
    Q_EMIT changed();
}

void AuthProvider::loadSession()
{
    // Read in this order because getCurrentUser clears the stored session when it fails to verify,
    // and isLoggedIn then sees that clearing.
    m_currentUser = AuthService::getCurrentUser();
    m_isLoggedIn = AuthService::isLoggedIn();
    Q_EMIT changed();
}

void AuthProvider::setLoading(bool loading)
{
    m_isLoading = loading;
    Q_EMIT changed();
}

} // namespace velmora
