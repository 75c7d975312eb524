/*
 * Tests the profile page alone, built on its own AuthProvider, and in the full MyApp for the
 * initial-password banner and navigation. addAccount stores accounts with one fixed password and a
 * backdated creation time. openAs logs in through a fresh provider and builds the page on it.
 * Tests fill the three password fields, submit with the button or Return, then check field errors,
 * toast text, the provider's changed signal and the stored hash through verifyPassword.
 * Clock::advance shifts the application clock, which moves the login and modification times the
 * page shows.
 */
#include "accounts/auth_provider.h"
#include "accounts/auth_service.h"
#include "accounts/user_db.h"
#include "database/sql.h"
#include "support/failing_preferences.h"
#include "support/shell_driver.h"
#include "support/test_env.h"
#include "ui/accounts/login_page.h"
#include "ui/accounts/profile_page.h"
#include "ui/accounts/profile_password_form.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/components/kpi_card.h"
#include "ui/shell/admin_module.h"
#include "ui/shell/auth_wrapper.h"
#include "ui/shell/header_component.h"
#include "ui/shell/initial_password_banner.h"
#include "ui/shell/main_module.h"
#include "ui/shell/my_app.h"
#include "ui/ui_setup.h"
#include "util/clock.h"
#include "util/settings.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::kpiValue;
using velmora::test::labelText;
using velmora::test::shownMessage;
using velmora::test::toastText;

namespace {
// Seconds in a day, used with addSecs to backdate creation times.
constexpr qint64 kDay = 86400;
// Every account made by addAccount has this password, and openAs uses it by default.
const QString kPassword = QStringLiteral("ancien1");

// The email is the username followed by @shop.bf. createdAt is moved back by createdDaysAgo days
// from Clock::now; the default of 3 gives -259200 seconds. Returns the id assigned by create. An
// empty nomComplet makes the page show "Non renseigné" and use the username as the display name.
qint64 addAccount(const QString& username, UserRole role, const QString& nomComplet = {}, qint64 createdDaysAgo = 3)
{
    User u = User::createUser(username + QStringLiteral("@shop.bf"), nomComplet, kPassword, role, username);
    u.createdAt = Clock::now().addSecs(-createdDaysAgo * kDay);
    return UserDB().create(u);
}

QLineEdit* field(QWidget* root, const char* name) { return root->findChild<QLineEdit*>(QString::fromLatin1(name)); }

// Each field is cleared before typing, so a second call replaces the text instead of appending.
// keyClicks types like a user, so the fields' edit handlers run.
void fillPasswords(QWidget* page, const QString& current, const QString& next, const QString& confirmation)
{
    for (const auto& [name, text] : { std::pair { "currentPasswordField", current }, { "newPasswordField", next },
             { "confirmPasswordField", confirmation } }) {
        QLineEdit* edit = field(page, name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
}

// False when the widget is missing. Otherwise, visibility is judged relative to root, so a widget
// hidden inside a shown root counts as not shown.
bool shown(QWidget* root, const QString& name)
{
    auto* w = root->findChild<QWidget*>(name);
    return w && w->isVisibleTo(root);
}
} // namespace

class TestProfilePage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::TestEnv> m_env;
    std::unique_ptr<AuthProvider> m_auth;
    std::unique_ptr<ProfilePage> m_page;

    // Returns null when the login fails, without building a page. Each call replaces m_auth, so a
    // caller with a page already open resets m_page first, as showsTheSessionsAccount does before
    // reopening.
    ProfilePage* openAs(const QString& username, const QString& password = kPassword)
    {
        m_auth = std::make_unique<AuthProvider>();
        if (!m_auth->login(username, password))
            return nullptr;
        m_page = std::make_unique<ProfilePage>(*m_auth);
        m_page->resize(1366, 768);
        m_page->show();
        return m_page.get();
    }

private Q_SLOTS:
    void initTestCase() { setupApplication(*qApp); }
    void init()
    {
        m_env = std::make_unique<test::TestEnv>();
        AuthService::resetForTests();
        AuthService::initialize();
    }
    // The page is destroyed before the provider it was built on, then the auth service and
    // environment.
    void cleanup()
    {
        m_page.reset();
        m_auth.reset();
        AuthService::resetForTests();
        m_env.reset();
    }

    void showsTheSessionsAccount()
    {
        addAccount(QStringLiteral("awa"), UserRole::stockiste);
        ProfilePage* page = openAs(QStringLiteral("awa"));
        QVERIFY(page);
        QCOMPARE(labelText(page, QStringLiteral("profileName")), QStringLiteral("awa"));
        QCOMPARE(labelText(page, QStringLiteral("profileUsername")), QStringLiteral("@awa"));
        QCOMPARE(labelText(page, QStringLiteral("profileRoleChip")), QStringLiteral("Stockiste"));
        QCOMPARE(labelText(page, QStringLiteral("nomCompletValue")), QStringLiteral("Non renseigné"));
        QCOMPARE(labelText(page, QStringLiteral("emailValue")), QStringLiteral("awa@shop.bf"));
        QCOMPARE(labelText(page, QStringLiteral("createdAtValue")), QStringLiteral("12/12/2026 à 10:15"));
        // First login, never modified: neither optional row.
        QVERIFY(!page->findChild<QLabel*>(QStringLiteral("updatedAtValue")));
        QVERIFY(!page->findChild<QLabel*>(QStringLiteral("lastLoginAtValue")));
        QCOMPARE(labelText(page, QStringLiteral("permissionsText")), QStringLiteral("Rôle: Stockiste"));
        QCOMPARE(kpiValue(page, QStringLiteral("kpiStatut")), QStringLiteral("Actif"));
        QVERIFY(!shown(page, QStringLiteral("noUser")));

        // The next login shows the previous one.
        Clock::advance(2 * 3600 * 1000);
        m_page.reset();
        page = openAs(QStringLiteral("awa"));
        QCOMPARE(labelText(page, QStringLiteral("lastLoginAtValue")), QStringLiteral("15/12/2026 à 10:15"));
    }

    // Each row gives how many days ago the account was created and the age the card shows: 400
    // days read as "1 an", 45 as "1 mois" and 0 as "0 jour".
    void accountAgeCard_data()
    {
        QTest::addColumn<qint64>("createdDaysAgo");
        QTest::addColumn<QString>("age");
        QTest::newRow("400 days") << qint64(400) << "1 an";
        QTest::newRow("45 days") << qint64(45) << "1 mois";
        QTest::newRow("0 days") << qint64(0) << "0 jour";
    }
    void accountAgeCard()
    {
        QFETCH(qint64, createdDaysAgo);
        QFETCH(QString, age);
        addAccount(QStringLiteral("awa"), UserRole::agent, QStringLiteral("Awa S"), createdDaysAgo);
        ProfilePage* page = openAs(QStringLiteral("awa"));
        QVERIFY(page);
        QCOMPARE(kpiValue(page, QStringLiteral("kpiAge")), age);
        QCOMPARE(labelText(page, QStringLiteral("profileName")), QStringLiteral("Awa S"));
    }

    // typed and messages follow the same order: current, new, confirmation. An empty message means
    // that field's error is hidden.
    void invalidFieldsCallNothing_data()
    {
        QTest::addColumn<QStringList>("typed"); // current, new, confirmation
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("empty") << QStringList { "", "", "" }
                               << QStringList { "Le mot de passe actuel est requis", "Le nouveau mot de passe est requis", "" };
        QTest::newRow("five characters") << QStringList { "ancien1", "12345", "12345" }
                                         << QStringList { "", "Le mot de passe doit contenir au moins 6 caractères", "" };
        QTest::newRow("confirmation one character off") << QStringList { "ancien1", "nouveau1", "nouveau2" }
                                                        << QStringList { "", "", "Les mots de passe ne correspondent pas" };
    }
    // The spy proves that a refused form never reaches the provider: no changed signal, no toast,
    // and the stored password is still kPassword.
    void invalidFieldsCallNothing()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, messages);
        const qint64 id = addAccount(QStringLiteral("awa"), UserRole::agent);
        ProfilePage* page = openAs(QStringLiteral("awa"));
        QVERIFY(page);
        QSignalSpy changes(m_auth.get(), &AuthProvider::changed);
        fillPasswords(page, typed[0], typed[1], typed[2]);
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("changePasswordButton")), Qt::LeftButton);
        QCOMPARE((QStringList { shownMessage(page, QStringLiteral("currentPasswordError")),
                     shownMessage(page, QStringLiteral("newPasswordError")),
                     shownMessage(page, QStringLiteral("confirmPasswordError")) }),
            messages);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(toastText(page), QString());
        QVERIFY(UserDB().getUserById(id)->verifyPassword(kPassword));
    }

    // Here Return in the confirmation field does submit. A wrong current password gives only a
    // toast, keeps every field's text and leaves the button usable.
    void wrongCurrentPasswordChangesNothing()
    {
        const qint64 id = addAccount(QStringLiteral("awa"), UserRole::agent);
        ProfilePage* page = openAs(QStringLiteral("awa"));
        QVERIFY(page);
        fillPasswords(page, QStringLiteral("mauvais"), QStringLiteral("nouveau1"), QStringLiteral("nouveau1"));
        QTest::keyClick(field(page, "confirmPasswordField"), Qt::Key_Return);
        QCOMPARE(toastText(page), QStringLiteral("Mot de passe actuel incorrect"));
        QVERIFY(UserDB().getUserById(id)->verifyPassword(kPassword));
        QCOMPARE(field(page, "currentPasswordField")->text(), QStringLiteral("mauvais"));
        QCOMPARE(field(page, "newPasswordField")->text(), QStringLiteral("nouveau1"));
        QVERIFY(page->passwordForm()->submitButton()->isEnabled());
    }

    // A change that fails for another reason than the current password says so, with the error;
    // the fields keep their text and the password stays as it was.
    void failedChangeShowsItsError_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("error");
        QTest::newRow("preferences not written") << "preferences"
                                                 << "préférences non enregistrées, mot de passe inchangé";
        QTest::newRow("accounts table gone") << "table"
                                             << "no such table: users";
    }
    // The failure is set up only after openAs, so the login itself succeeds. The renamed table is
    // restored before the final check, because UserDB needs it to read the password back.
    void failedChangeShowsItsError()
    {
        QFETCH(QString, failure);
        QFETCH(QString, error);
        test::FailingPreferences prefs;
        const qint64 id = addAccount(QStringLiteral("awa"), UserRole::agent);
        ProfilePage* page = openAs(QStringLiteral("awa"));
        QVERIFY(page);
        if (failure == QLatin1String("preferences"))
            prefs.setWritesFail(true);
        else
            sql::exec(QStringLiteral("ALTER TABLE users RENAME TO comptes"));
        fillPasswords(page, kPassword, QStringLiteral("nouveau1"), QStringLiteral("nouveau1"));
        QTest::mouseClick(page->passwordForm()->submitButton(), Qt::LeftButton);
        QCOMPARE(toastText(page), QStringLiteral("Erreur lors du changement de mot de passe: %1").arg(error));
        QCOMPARE(field(page, "newPasswordField")->text(), QStringLiteral("nouveau1"));
        QVERIFY(page->passwordForm()->submitButton()->isEnabled());
        if (failure == QLatin1String("table"))
            sql::exec(QStringLiteral("ALTER TABLE comptes RENAME TO users"));
        QVERIFY(UserDB().getUserById(id)->verifyPassword(kPassword));
    }

    // While loading, the handler records the button's text and enabled state; arg of a bool writes
    // 0 for false. The first record must show the busy text with the button disabled.
    void passwordChangeIsBusyThenSucceeds()
    {
        const qint64 id = addAccount(QStringLiteral("awa"), UserRole::agent);
        ProfilePage* page = openAs(QStringLiteral("awa"));
        QVERIFY(page);
        QPushButton* button = page->passwordForm()->submitButton();
        QStringList whileWorking;
        connect(m_auth.get(), &AuthProvider::changed, this, [&] {
            if (m_auth->isLoading())
                whileWorking << QStringLiteral("%1 %2").arg(button->text()).arg(button->isEnabled());
        });
        // Eyes show and hide what is typed.
        fillPasswords(page, kPassword, QStringLiteral("nouveau1"), QStringLiteral("nouveau1"));
        QCOMPARE(field(page, "newPasswordField")->echoMode(), QLineEdit::Password);
        page->findChild<QAction*>(QStringLiteral("newPasswordEye"))->trigger();
        QCOMPARE(field(page, "newPasswordField")->echoMode(), QLineEdit::Normal);
        page->findChild<QAction*>(QStringLiteral("newPasswordEye"))->trigger();
        QCOMPARE(field(page, "newPasswordField")->echoMode(), QLineEdit::Password);

        // Advancing 60 s makes the modification time read one minute after the clock's starting
        // time. The label is polled because the page refreshes it from the session afterwards.
        Clock::advance(60 * 1000);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(whileWorking.first(), QStringLiteral("Modification... 0"));
        QCOMPARE(button->text(), QStringLiteral("Changer le mot de passe"));
        QVERIFY(button->isEnabled());
        QCOMPARE(toastText(page), QStringLiteral("Mot de passe modifié avec succès"));
        QVERIFY(field(page, "currentPasswordField")->text().isEmpty());
        QVERIFY(field(page, "confirmPasswordField")->text().isEmpty());
        QVERIFY(UserDB().getUserById(id)->verifyPassword(QStringLiteral("nouveau1")));
        // Shown again from the session: now modified.
        QTRY_COMPARE(labelText(page, QStringLiteral("updatedAtValue")), QStringLiteral("15/12/2026 à 10:16"));
    }

    // The seeded main administrator is account 1 and can change the configured password like any
    // other.
    void mainAdministratorChangesHisOwnPassword()
    {
        ProfilePage* page = openAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QVERIFY(page);
        fillPasswords(page, Settings::defaultAdminPassword(), QStringLiteral("Tulip-2027"), QStringLiteral("Tulip-2027"));
        QTest::mouseClick(page->passwordForm()->submitButton(), Qt::LeftButton);
        QCOMPARE(toastText(page), QStringLiteral("Mot de passe modifié avec succès"));
        QVERIFY(UserDB().getUserById(1)->verifyPassword(QStringLiteral("Tulip-2027")));
    }

    // A provider with no login makes the page show only its noUser notice, with profileScroll
    // hidden.
    void noAccountShowsTheNotice()
    {
        m_auth = std::make_unique<AuthProvider>();
        ProfilePage page(*m_auth);
        page.show();
        QVERIFY(shown(&page, QStringLiteral("noUser")));
        QVERIFY(!shown(&page, QStringLiteral("profileScroll")));
    }

    // The notice of the initial password, in the whole window.
    void initialPasswordNoticeUntilChanged()
    {
        auto app = std::make_unique<MyApp>();
        app->resize(1366, 768);
        app->show();
        app->initializeSession();
        test::submitLogin(app->wrapper()->loginPage(), QStringLiteral("admin"), QStringLiteral("tulip408"));
        AdminModule* admin = test::adminModule(*app);
        QVERIFY(admin);
        QVERIFY(admin->initialPasswordBanner()->isVisible());

        // A restart with the stored session keeps it.
        app.reset();
        AuthService::resetForTests();
        app = std::make_unique<MyApp>();
        app->resize(1366, 768);
        app->show();
        app->initializeSession();
        admin = test::adminModule(*app);
        QVERIFY(admin);
        QVERIFY(admin->initialPasswordBanner()->isVisible());

        // Its button opens the profile with the keyboard in the password change.
        QTest::mouseClick(admin->initialPasswordBanner()->button(), Qt::LeftButton);
        // The banner's button stacks the profile on top of the main module, and focus is polled
        // until it lands in the current-password field. A successful change hides the banner at
        // once while the profile stays on top.
        MainModule* main = app->wrapper()->mainModule();
        auto* profile = qobject_cast<ProfilePage*>(main->topPage());
        QVERIFY(profile);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field(profile, "currentPasswordField")));
        fillPasswords(profile, QStringLiteral("tulip408"), QStringLiteral("nouveau-secret"), QStringLiteral("nouveau-secret"));
        QTest::mouseClick(profile->passwordForm()->submitButton(), Qt::LeftButton);
        QCOMPARE(toastText(profile), QStringLiteral("Mot de passe modifié avec succès"));
        QCOMPARE(main->topPage(), profile); // the profile stays above
        QVERIFY(!admin->initialPasswordBanner()->isVisibleTo(admin));

        // The back arrow goes back to the layout, without the notice.
        QTest::mouseClick(profile->findChild<QToolButton*>(QStringLiteral("backButton")), Qt::LeftButton);
        QTRY_COMPARE(main->topPage(), static_cast<QWidget*>(admin));
        QVERIFY(!admin->initialPasswordBanner()->isVisible());
    }

    // The second account gets the configured password's hash by updating id 2, the one just added
    // after the seeded admin. It therefore logs in with the main administrator's password yet gets
    // no banner.
    void noticeOnlyForTheMainAdministrator()
    {
        addAccount(QStringLiteral("ali"), UserRole::admin);
        UserDB().updatePassword(2, User::hashPassword(Settings::defaultAdminPassword()));
        MyApp app;
        app.resize(1366, 768);
        app.show();
        app.initializeSession();
        test::submitLogin(app.wrapper()->loginPage(), QStringLiteral("ali"), Settings::defaultAdminPassword());
        AdminModule* admin = test::adminModule(app);
        QVERIFY(admin);
        QVERIFY(!admin->initialPasswordBanner()->isVisible());

        // "Mon Profil" of the header opens his profile; Escape closes it.
        QAction* profileAction = admin->header()->userMenu()->findChild<QAction*>(QStringLiteral("profileAction"));
        profileAction->trigger();
        auto* profile = qobject_cast<ProfilePage*>(app.wrapper()->mainModule()->topPage());
        QVERIFY(profile);
        QCOMPARE(labelText(profile, QStringLiteral("profileUsername")), QStringLiteral("@ali"));
        QTest::keyClick(profile, Qt::Key_Escape);
        QTRY_COMPARE(app.wrapper()->mainModule()->topPage(), static_cast<QWidget*>(admin));
        // The window may close while the profile is open.
        profileAction->trigger();
        QVERIFY(qobject_cast<ProfilePage*>(app.wrapper()->mainModule()->topPage()));
    }
};

QTEST_MAIN(TestProfilePage)
#include "test_profile_page.moc"
