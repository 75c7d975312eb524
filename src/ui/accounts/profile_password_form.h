#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {
class AuthProvider;
}

namespace velmora::ui {

// "Sécurité du compte": the current password, the new one and its confirmation, each with an
// eye that shows or hides it, and "Changer le mot de passe", which checks the fields and asks
// the session to change the password. Enter in a field changes it too.
class ProfilePasswordForm : public QWidget {
    Q_OBJECT
public:
    explicit ProfilePasswordForm(AuthProvider& auth, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    QPushButton* submitButton() const { return m_submit; }
    // The keyboard in the first field.
    void focusFirstField();
    void submit();

private:
    QLineEdit* addField(const QString& label, const QString& key);
    void setBusy(bool busy);
    void setError(const QString& key, const QString& message);

    AuthProvider& m_auth;
    QLineEdit* m_current = nullptr;
    QLineEdit* m_next = nullptr;
    QLineEdit* m_confirmation = nullptr;
    QPushButton* m_submit = nullptr;
    bool m_busy = false;
};

} // namespace velmora::ui
