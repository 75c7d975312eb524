#pragma once

#include <QWidget>

class QStackedLayout;

namespace velmora {
class AuthProvider;
}

namespace velmora::ui {

class AdminModule;

// The screen of an open session: the main layout, with room for a page opened
// above it (the profile) that closes by deleting itself.
class MainModule : public QWidget {
    Q_OBJECT
public:
    explicit MainModule(AuthProvider& auth, QWidget* parent = nullptr);

    AdminModule* adminModule() const { return m_admin; }
    void pushPage(QWidget* page);
    QWidget* topPage() const;

    // "Mon Profil" above the layout; with focusPassword, the keyboard in its password change.
    void openProfile(bool focusPassword = false);

private:
    AuthProvider& m_auth;
    AdminModule* m_admin = nullptr;
    QStackedLayout* m_stack = nullptr;
};

} // namespace velmora::ui
