#pragma once

#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace velmora {
class AuthProvider;
}

namespace velmora::ui {

// The bar above the selected screen: its title, the quick backup button, the
// user menu
// ("Rechercher les mises à jour", "Mon Profil", "Se déconnecter") and the red
// logout button. Opening it reads the shop profile once (creating the default
// one if needed).
class HeaderComponent : public QWidget {
    Q_OBJECT
public:
    HeaderComponent(AuthProvider& auth, const QString& title, const QString& fallbackName, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    void refreshUser(const QString& fallbackName);
    QMenu* userMenu() const { return m_menu; }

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
};

} // namespace velmora::ui
