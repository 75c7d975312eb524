#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace velmora {
class AuthProvider;
class UpdateService;
struct UpdateInfo;
} // namespace velmora

namespace velmora::ui {

// The bar above the selected screen: its title, the quick backup button, the user menu
// ("Rechercher les mises à jour", "Mon Profil", "Se déconnecter") and the red logout button.
// Opening it reads the shop profile once (creating the default one if needed). It owns the
// update client and runs the update flow: check, offer, download, digest check, installer
// launch and the program's exit.
class HeaderComponent : public QWidget {
    Q_OBJECT
public:
    HeaderComponent(AuthProvider& auth, const QString& title, const QString& fallbackName, QWidget* parent = nullptr);
    ~HeaderComponent() override;

    void setTitle(const QString& title);
    QString title() const;
    void refreshUser(const QString& fallbackName);
    QMenu* userMenu() const { return m_menu; }

    // Looks for a newer build (ignored while a check runs) and offers it.
    void checkForUpdates();
    bool isCheckingForUpdates() const { return m_checkingForUpdates; }
    // Offers an update that a check found: "Plus tard" or "Mettre à jour".
    void offerUpdate(const UpdateInfo& info);
    // Downloads, checks and starts the installer, then ends the program; on Linux hands the
    // package to the system's package installer and shows how to install it by hand instead.
    void downloadAndInstall(const UpdateInfo& info);
    // The checked package of a Linux update: where it is and the command that installs it by
    // hand; opened: whether the system's package installer was started on it.
    void showPackageReady(const UpdateInfo& info, const QString& package, bool opened);
    UpdateService* updateService() const { return m_updates; }

    // What ends the program once the installer runs (default: leave the event loop with the
    // code). Tests put their own; an empty handler restores the default.
    using ExitHandler = std::function<void(int)>;
    static void setExitHandler(ExitHandler handler);

Q_SIGNALS:
    void profileRequested();
    void updateCheckRequested();
    void backupCreated();

private:
    void logout();

    AuthProvider& m_auth;
    QLabel* m_title = nullptr;
    QToolButton* m_userButton = nullptr;
    QMenu* m_menu = nullptr;
    QPushButton* m_logout = nullptr;
    UpdateService* m_updates = nullptr;
    bool m_checkingForUpdates = false;
};

} // namespace velmora::ui
