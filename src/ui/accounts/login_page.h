/*
 * Declares the login screen widget, which holds a reference to an AuthProvider and keeps its own
 * busy flag, password-visibility flag and error text, each readable through a getter. It also
 * exposes its particle painter and error box. It reacts to being painted, shown and hidden, and
 * keeps pointers to its fields, labels, buttons and animation groups.
 */
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QSequentialAnimationGroup;
class QParallelAnimationGroup;
class QVariantAnimation;

namespace velmora {
class AuthProvider;
}

namespace velmora::ui {

class EnhancedParticlePainter;
class LoginButton;
class LoginErrorBox;
class ScaleLabel;
class TransformEffect;

// The login screen: the card with the two fields, validated on submission only,
// over the animated background. Enter in a field does not submit; only the
// button does.
class LoginPage : public QWidget {
    Q_OBJECT
public:
    explicit LoginPage(AuthProvider& auth, QWidget* parent = nullptr);
    // Declared here and defined out of line because EnhancedParticlePainter is only
    // forward-declared, and std::unique_ptr needs the complete type where it is destroyed.
    ~LoginPage() override;

    QString errorText() const { return m_errorText; }
    bool isBusy() const { return m_isLoading; }
    bool isPasswordHidden() const { return m_passwordHidden; }
    // Dereferences m_painter unchecked, so it must not be called while m_painter is empty.
    const EnhancedParticlePainter& particlePainter() const { return *m_painter; }
    LoginErrorBox* errorBox() const { return m_errorBox; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void startEntrance();
    void handleLogin();
    bool validate();
    void setErrorText(const QString& text);
    void playErrorAnimation();
    void togglePassword();
    void updateButton();
    void showHelp();

    // Held by reference: the AuthProvider must outlive the page.
    AuthProvider& m_auth;
    bool m_passwordHidden = true;
    bool m_isLoading = false;
    QString m_errorText;

    QLineEdit* m_username = nullptr;
    QLineEdit* m_password = nullptr;
    QAction* m_eye = nullptr;
    QLabel* m_usernameError = nullptr;
    QLabel* m_passwordError = nullptr;
    LoginErrorBox* m_errorBox = nullptr;
    QWidget* m_errorGap = nullptr;
    LoginButton* m_button = nullptr;
    QPushButton* m_help = nullptr;

    ScaleLabel* m_title = nullptr;
    TransformEffect* m_cardEffect = nullptr;
    QParallelAnimationGroup* m_entrance = nullptr;
    QSequentialAnimationGroup* m_errorAnimation = nullptr;
    QVariantAnimation* m_background = nullptr;
    std::unique_ptr<EnhancedParticlePainter> m_painter;
};

} // namespace velmora::ui
