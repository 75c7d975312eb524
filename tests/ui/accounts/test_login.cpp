/*
 * Drives the login screen of the full application window with Qt Test. Before each test, init
 * builds a fresh environment and a reset auth service, then a shown MyApp whose session starts on
 * the login page. Tests type into fields and click buttons found by object name, then check error
 * labels, the error box, the busy state and which screen the wrapper shows. Log lines containing
 * "Tentative de connexion" mark a login attempt that really ran, so their absence proves
 * validation or the wait stopped a submission. Clock::advance moves the application clock in
 * milliseconds to time the wait after repeated failures.
 */
#include "accounts/auth_provider.h"
#include "accounts/auth_service.h"
#include "database/sql.h"
#include "support/modal_driver.h"
#include "support/shell_driver.h"
#include "support/test_env.h"
#include "ui/accounts/login_button.h"
#include "ui/accounts/login_error_box.h"
#include "ui/accounts/login_page.h"
#include "ui/shell/admin_module.h"
#include "ui/shell/auth_wrapper.h"
#include "ui/shell/my_app.h"
#include "ui/ui_setup.h"
#include "util/clock.h"
#include "util/settings.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace velmora;
using namespace velmora::ui;

class TestLogin : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::TestEnv> m_env;
    std::unique_ptr<MyApp> m_app;

    // Fetched anew on each call because the wrapper discards the login page after a successful
    // login; from then on this returns null.
    LoginPage* page() const { return m_app->wrapper()->loginPage(); }
    // Returns an empty string both for a missing label and for one hidden within the page, so a
    // test can compare "no message shown" against QString().
    QString labelText(const char* name) const
    {
        auto* l = page()->findChild<QLabel*>(QLatin1String(name));
        return l && l->isVisibleTo(page()) ? l->text() : QString();
    }

private Q_SLOTS:
    void initTestCase() { setupApplication(*qobject_cast<QApplication*>(qApp)); }

    // The auth service is reset and then initialized before MyApp is built, so every test starts
    // with no session. initializeSession runs after show, and the checks confirm the login screen
    // is what appears.
    void init()
    {
        m_env = std::make_unique<test::TestEnv>();
        AuthService::resetForTests();
        AuthService::initialize();
        m_app = std::make_unique<MyApp>();
        m_app->resize(1366, 768);
        m_app->show();
        m_app->initializeSession();
        QVERIFY(page());
        QCOMPARE(m_app->wrapper()->shown(), AuthWrapper::Shown::Login);
    }

    // Tears down in reverse order of init, so the window goes before the auth service and
    // environment it was built on.
    void cleanup()
    {
        m_app.reset();
        AuthService::resetForTests();
        m_env.reset();
    }

    // Each row gives the typed name and password and the two messages expected after pressing the
    // button; an empty message means the label is hidden. The last row shows that blanks are not
    // trimmed: 3 spaces meet the name minimum of 3 and 6 spaces meet the password minimum of 6.
    void validationRunsOnSubmissionOnly_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("userMessage");
        QTest::addColumn<QString>("passMessage");
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "Le nom d'utilisateur est requis"
                                    << "Le mot de passe est requis";
        QTest::newRow("short name") << "ad"
                                    << "tulip408"
                                    << "Le nom d'utilisateur doit contenir au moins 3 caractères"
                                    << "";
        QTest::newRow("short password") << "admin"
                                        << "12345"
                                        << ""
                                        << "Le mot de passe doit contenir au moins 6 caractères";
        QTest::newRow("blanks are characters") << "   "
                                               << "      "
                                               << ""
                                               << "";
    }
    void validationRunsOnSubmissionOnly()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, userMessage);
        QFETCH(QString, passMessage);
        test::LogCapture log;
        auto* user = page()->findChild<QLineEdit*>(QStringLiteral("usernameField"));
        QTest::keyClicks(user, username);
        QTest::keyClicks(page()->findChild<QLineEdit*>(QStringLiteral("passwordField")), password);
        // Typing alone shows nothing.
        QCOMPARE(labelText("usernameError"), QString());
        QCOMPARE(labelText("passwordError"), QString());
        QTest::mouseClick(page()->findChild<QPushButton*>(QStringLiteral("loginButton")), Qt::LeftButton);
        QCOMPARE(labelText("usernameError"), userMessage);
        QCOMPARE(labelText("passwordError"), passMessage);
        // Only a row that passes validation reaches the login, which logs an attempt. Even then
        // the screen stays on Login, because none of these credentials match an account.
        const bool valid = userMessage.isEmpty() && passMessage.isEmpty();
        QCOMPARE(log.contains(QStringLiteral("Tentative de connexion")), valid);
        QCOMPARE(m_app->wrapper()->shown(), AuthWrapper::Shown::Login);
    }

    // The length rule runs before any account lookup, so a stored 2-character account is refused
    // with no attempt logged.
    void shortNameIsRefusedEvenWhenTheAccountExists()
    {
        test::addUser(QStringLiteral("ab"), QStringLiteral("secret1"), UserRole::vendeur);
        test::LogCapture log;
        test::submitLogin(page(), QStringLiteral("ab"), QStringLiteral("secret1"));
        QCOMPARE(labelText("usernameError"), QStringLiteral("Le nom d'utilisateur doit contenir au moins 3 caractères"));
        QVERIFY(!log.contains(QStringLiteral("Tentative de connexion")));
        QCOMPARE(m_app->wrapper()->shown(), AuthWrapper::Shown::Login);
    }

    void wrongPasswordShowsTheErrorThatPopsInAndShrinks()
    {
        // The page pointer is kept to prove that a failed login keeps the same page instance
        // rather than building a new one.
        LoginPage* before = page();
        test::submitLogin(page(), QStringLiteral("admin"), QStringLiteral("mauvais-mot"));
        QCOMPARE(page(), before); // the same screen, not a fresh one
        QCOMPARE(m_app->wrapper()->shown(), AuthWrapper::Shown::Login);
        QCOMPARE(page()->errorText(), QStringLiteral("Nom d'utilisateur ou mot de passe incorrect."));
        LoginErrorBox* box = page()->errorBox();
        QVERIFY(box->isVisible());
        QCOMPARE(box->text(), QStringLiteral("Nom d'utilisateur ou mot de passe incorrect."));
        QVERIFY(!page()->isBusy());
        QVERIFY(page()->findChild<QPushButton*>(QStringLiteral("loginButton"))->isEnabled());
        // The box grows in, then shrinks away while its text and space stay.
        QTRY_VERIFY(box->scale() > 0.5);
        QTRY_COMPARE(box->scale(), 0.0);
        QCOMPARE(box->text(), QStringLiteral("Nom d'utilisateur ou mot de passe incorrect."));
        QVERIFY(box->isVisible());
        QVERIFY(box->height() > 0);
        // Fields keep their contents.
        QCOMPARE(page()->findChild<QLineEdit*>(QStringLiteral("usernameField"))->text(), QStringLiteral("admin"));
        QCOMPARE(page()->findChild<QLineEdit*>(QStringLiteral("passwordField"))->text(), QStringLiteral("mauvais-mot"));
        // The next submission clears it first.
        test::submitLogin(page(), QString(), QString());
        QCOMPARE(page()->errorText(), QStringLiteral("Nom d'utilisateur ou mot de passe incorrect."));
        test::submitLogin(page(), QStringLiteral("admin"), QStringLiteral("encore-faux"));
        QCOMPARE(page()->errorText(), QStringLiteral("Nom d'utilisateur ou mot de passe incorrect."));
    }

    // Accounts that cannot be read: the error is told as it is, never as a wrong password.
    // Guessing slows down: after five wrong passwords for a name, the screen makes each attempt
    // for it wait, says how long, and does not even try the password meanwhile.
    void repeatedFailuresMakeTheNameWait()
    {
        // Five wrong passwords for "admin" are each refused normally. The waiting rule applies
        // only after this count.
        for (int i = 0; i < 5; ++i) {
            test::submitLogin(page(), QStringLiteral("admin"), QStringLiteral("devine-%1").arg(i));
            QCOMPARE(page()->errorText(), QStringLiteral("Nom d'utilisateur ou mot de passe incorrect."));
        }
        test::LogCapture log;
        // 500 ms after the fifth failure, even the correct password is refused with the wait
        // message, and no attempt is logged. After 1500 ms more, 2000 ms after the failures, the
        // same password reaches the main screen.
        Clock::advance(500);
        test::submitLogin(page(), QStringLiteral("admin"), Settings::defaultAdminPassword());
        QCOMPARE(m_app->wrapper()->shown(), AuthWrapper::Shown::Login);
        QCOMPARE(page()->errorText(), QStringLiteral("Trop de tentatives. Réessayez dans 2 s."));
        QVERIFY(page()->errorBox()->isVisible());
        QVERIFY(!log.contains(QStringLiteral("Tentative de connexion")));
        Clock::advance(1500);
        test::submitLogin(page(), QStringLiteral("admin"), Settings::defaultAdminPassword());
        QTRY_COMPARE(m_app->wrapper()->shown(), AuthWrapper::Shown::Main);
    }

    // Each row gives an SQL statement that damages the accounts data and the full error text
    // expected on the login page for it.
    void unreadableAccountsShowTheConnectionError_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("text");
        QTest::newRow("no users table") << "ALTER TABLE users RENAME TO comptes"
                                        << "Erreur de connexion: no such table: users";
        QTest::newRow("unreadable account") << "UPDATE users SET createdAt = NULL"
                                            << "Erreur de connexion: Valeur invalide pour « createdAt » : Null au lieu de int";
    }
    // The damage is applied before submitting the correct admin password. The error must appear in
    // the same page and in the box, and the loading state and button must recover as after any
    // failure.
    void unreadableAccountsShowTheConnectionError()
    {
        QFETCH(QString, damage);
        QFETCH(QString, text);
        sql::exec(damage);
        LoginPage* before = page();
        test::submitLogin(page(), QStringLiteral("admin"), Settings::defaultAdminPassword());
        QCOMPARE(page(), before);
        QCOMPARE(m_app->wrapper()->shown(), AuthWrapper::Shown::Login);
        QCOMPARE(page()->errorText(), text);
        QVERIFY(page()->errorBox()->isVisible());
        QCOMPARE(page()->errorBox()->text(), text);
        QVERIFY(!page()->isBusy());
        QVERIFY(!m_app->auth().isLoading());
        QVERIFY(page()->findChild<QPushButton*>(QStringLiteral("loginButton"))->isEnabled());
    }

    // Return in either field and Enter in the password field must not submit. processEvents lets
    // any queued handler run before the log is checked.
    void enterInAFieldDoesNotSubmit()
    {
        test::LogCapture log;
        auto* user = page()->findChild<QLineEdit*>(QStringLiteral("usernameField"));
        auto* pass = page()->findChild<QLineEdit*>(QStringLiteral("passwordField"));
        QTest::keyClicks(user, QStringLiteral("admin"));
        QTest::keyClick(user, Qt::Key_Return);
        QTest::keyClicks(pass, Settings::defaultAdminPassword());
        QTest::keyClick(pass, Qt::Key_Return);
        QTest::keyClick(pass, Qt::Key_Enter);
        QApplication::processEvents();
        QVERIFY(!log.contains(QStringLiteral("Tentative de connexion")));
        QCOMPARE(m_app->wrapper()->shown(), AuthWrapper::Shown::Login);
    }

    // Triggering the eye action switches between hidden and plain echo, and the typed text
    // survives both switches.
    void eyeTogglesThePasswordWithoutLosingIt()
    {
        auto* pass = page()->findChild<QLineEdit*>(QStringLiteral("passwordField"));
        QTest::keyClicks(pass, QStringLiteral("secret99"));
        QCOMPARE(pass->echoMode(), QLineEdit::Password);
        QAction* eye = page()->findChild<QAction*>(QStringLiteral("togglePassword"));
        eye->trigger();
        QCOMPARE(pass->echoMode(), QLineEdit::Normal);
        QVERIFY(!page()->isPasswordHidden());
        eye->trigger();
        QCOMPARE(pass->echoMode(), QLineEdit::Password);
        QCOMPARE(pass->text(), QStringLiteral("secret99"));
    }

    // While the login runs the button is disabled with its indicator, and a second press
    // starts nothing.
    void secondPressDuringALoginDoesNothing()
    {
        // The handler runs on the provider's first change that has loading set. It records whether
        // the button is then busy and disabled, and emits clicked directly because a mouse click
        // would not reach a disabled button. sawBusy makes it act only once, and exactly one
        // logged attempt then proves the second press started nothing.
        test::LogCapture log;
        auto* button = page()->findChild<LoginButton*>(QStringLiteral("loginButton"));
        bool sawBusy = false;
        connect(&m_app->auth(), &AuthProvider::changed, this, [&] {
            if (!m_app->auth().isLoading() || sawBusy)
                return;
            sawBusy = button->isBusy() && !button->isEnabled();
            Q_EMIT button->clicked(); // the press, past the disabled state
        });
        test::submitLogin(page(), QStringLiteral("admin"), QStringLiteral("mauvais-mot"));
        QVERIFY(sawBusy);
        int attempts = 0;
        for (const QString& line : log.lines())
            attempts += line.contains(QStringLiteral("Tentative de connexion pour: admin")) ? 1 : 0;
        QCOMPARE(attempts, 1);
        QVERIFY(!button->isBusy());
    }

    // After login the admin layout must show 17 sidebar entries with the first, Dashboard,
    // selected. The login page is discarded later, so its removal is polled with QTRY_VERIFY.
    void adminLogsInWithTheConfiguredPassword()
    {
        test::submitLogin(page(), QStringLiteral("admin"), Settings::defaultAdminPassword());
        QCOMPARE(m_app->wrapper()->shown(), AuthWrapper::Shown::Main);
        auto* admin = test::adminModule(*m_app);
        QVERIFY(admin);
        QCOMPARE(test::sidebarTitles(admin).size(), 17);
        QCOMPARE(admin->selectedIndex(), 0);
        QCOMPARE(admin->selectedEntry().title, QStringLiteral("Dashboard"));
        QTRY_VERIFY(!m_app->wrapper()->loginPage()); // the login screen is discarded
    }

    // The modal handler is registered before the click, because the dialog blocks until closed. It
    // collects every label text and closes through "Fermer", and closed confirms it ran. The
    // joined texts must not contain the configured password, and no modal may remain.
    void helpDialogShowsTheUserNameButNotThePassword()
    {
        QStringList texts;
        bool closed = false;
        test::onNextModal([&](QWidget* modal) {
            for (auto* l : modal->findChildren<QLabel*>())
                texts << l->text();
            closed = test::clickButton(modal, QStringLiteral("Fermer"));
        });
        QTest::mouseClick(page()->findChild<QPushButton*>(QStringLiteral("helpButton")), Qt::LeftButton);
        QVERIFY(closed);
        QVERIFY(texts.contains(QStringLiteral("Aide - Connexion")));
        QVERIFY(texts.contains(QStringLiteral("Informations de connexion par défaut :")));
        QVERIFY(texts.contains(QStringLiteral("Nom d'utilisateur : admin")));
        QVERIFY(texts.contains(QStringLiteral("Si vous avez oublié vos identifiants, vous pouvez :")));
        QVERIFY(texts.contains(QStringLiteral("Réinitialiser la base de données")));
        QVERIFY(texts.contains(QStringLiteral("Contacter l'administrateur")));
        QVERIFY(!texts.join(QLatin1Char(' ')).contains(Settings::defaultAdminPassword()));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestLogin)
#include "test_login.moc"
