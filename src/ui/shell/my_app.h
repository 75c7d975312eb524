#pragma once

#include <QMainWindow>

#include <memory>

class QApplication;
class QTimer;

namespace velmora {
class AuthProvider;
class AutoBackup;
} // namespace velmora

namespace velmora::startup {
struct Outcome;
}

namespace velmora::ui {

class AuthWrapper;

// The application's window: title "Rododan de Stock", the teal theme, and the
// root that owns the session state and shows AuthWrapper. It also owns the automatic backups:
// a timer checks their daily time against the clock every 30 seconds, and closing the window
// makes the closing copy when the settings ask for one.
class MyApp : public QMainWindow {
    Q_OBJECT
public:
    explicit MyApp(QWidget* parent = nullptr);
    ~MyApp() override;

    AuthProvider& auth() { return *m_auth; }
    AuthWrapper* wrapper() const { return m_wrapper; }
    AutoBackup* autoBackup() const { return m_autoBackup; }
    QTimer* autoBackupTimer() const { return m_autoBackupTimer; }

    // Runs the session state's own initialisation (restoring a stored session); a
    // failure is shown with its message and the "Quitter" button.
    void initializeSession();

    // The first screen after the data store's preparation: its error screen when the store
    // is not ready, otherwise the session; after a reset, a message box then tells where the
    // old file was kept.
    void start(const startup::Outcome& outcome);

    // The light theme: style::apply (palette, font and the shared style sheet).
    static void applyTheme(QApplication& app);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<AuthProvider> m_auth;
    AuthWrapper* m_wrapper = nullptr;
    AutoBackup* m_autoBackup = nullptr;
    QTimer* m_autoBackupTimer = nullptr;
    bool m_closingCopyDone = false;
};

} // namespace velmora::ui
