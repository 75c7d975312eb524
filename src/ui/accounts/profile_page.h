#pragma once

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace velmora {
class AuthProvider;
}

namespace velmora::ui {

class ProfilePasswordForm;

// "Mon Profil", shown above the main layout: the logged-in account (header, account
// information, security and access, statistics) and the change of its password. It shows the
// session's account again whenever the session changes; the back arrow or Escape closes it.
class ProfilePage : public QWidget {
    Q_OBJECT
public:
    explicit ProfilePage(AuthProvider& auth, QWidget* parent = nullptr);

    ProfilePasswordForm* passwordForm() const { return m_form; }
    // Scrolls to the password change and puts the keyboard in its first field.
    void focusPasswordForm();
    void goBack();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void clear(QVBoxLayout* layout);
    QWidget* card(const QString& title, const QString& icon, QVBoxLayout** content);
    void buildHeader(QVBoxLayout* into);
    void buildAccount(QVBoxLayout* into);
    void buildAccess(QVBoxLayout* into);
    void buildStatistics(QVBoxLayout* into);

    AuthProvider& m_auth;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_empty = nullptr;
    QVBoxLayout* m_top = nullptr; // header and account information, rebuilt
    QWidget* m_security = nullptr; // the password form's card, kept with what is typed
    ProfilePasswordForm* m_form = nullptr;
    QVBoxLayout* m_bottom = nullptr; // security and access, statistics, rebuilt
};

} // namespace velmora::ui
