#pragma once

#include "accounts/user.h"

#include <QObject>

#include <functional>
#include <optional>

namespace velmora {

// The session state the screens observe. Every operation raises isLoading (changed) at its
// start and lowers it (changed) at its end.
class AuthProvider : public QObject {
    Q_OBJECT
public:
    explicit AuthProvider(QObject* parent = nullptr);

    const std::optional<User>& currentUser() const { return m_currentUser; }
    bool isLoggedIn() const { return m_isLoggedIn; }
    bool isLoading() const { return m_isLoading; }

    // AuthService::initialize, then the stored session. Throws DatabaseError when the
    // initialisation fails; isLoading then stays raised.
    void initialize();
    // Throws what AuthService::login throws (isLoading is lowered first).
    bool login(const QString& username, const QString& password);
    // Ends the session on screen; false when the stored session could not be removed.
    bool logout();
    // Throws what AuthService::changePassword throws (isLoading is lowered first).
    bool changePassword(const QString& current, const QString& next);
    // An account was written by a screen: when it is the session's own, the session follows it.
    void accountSaved(const User& saved);

Q_SIGNALS:
    void changed();

private:
    void loadSession();
    void setLoading(bool loading);
    // Runs action while loading; the session is read again when it succeeds. What it throws
    // passes through, loading lowered.
    bool reloadAfter(const std::function<bool()>& action);

    std::optional<User> m_currentUser;
    bool m_isLoggedIn = false;
    bool m_isLoading = false;
};

} // namespace velmora
