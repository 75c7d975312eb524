#pragma once

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace velmora {
class AuthProvider;
}

namespace velmora::ui {

class LoginPage;
class MainModule;

// Chooses what the window shows on every change of the session state: the
// loading screen while an operation runs, the main module when a session is
// open, the login screen otherwise. The login screen is kept through a failed
// attempt (it shows the error); the screen that is left is discarded once
// control returns to the event loop.
class AuthWrapper : public QWidget {
    Q_OBJECT
public:
    explicit AuthWrapper(AuthProvider& auth, QWidget* parent = nullptr);

    enum class Shown { Loading, Login, Main, Error };
    Shown shown() const { return m_shown; }
    QWidget* currentScreen() const;
    LoginPage* loginPage() const;
    MainModule* mainModule() const;

    // Replaces everything by the start-up error and its "Quitter" button.
    void showError(const QString& message);
    void refresh();

Q_SIGNALS:
    void quitRequested();

private:
    void discard(QWidget* screen);

    AuthProvider& m_auth;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_error = nullptr;
    QPointer<LoginPage> m_login;
    QPointer<MainModule> m_main;
    Shown m_shown = Shown::Loading;
};

} // namespace velmora::ui
