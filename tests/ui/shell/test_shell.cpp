/*
 * Drives the whole application window through its shell: login, the role-filtered sidebar, the
 * header, logout, stored sessions and the startup error and reset screens. Each test slot gets a
 * fresh test environment and a freshly started `MyApp`, then logs in through the real login page
 * and inspects the resulting `AdminModule`. The private helpers chain together: `startApp` builds
 * and shows the window and restores any session, `loginAs` submits credentials on the visible
 * login page, and `loginAsRole` first creates a user of the wanted role. Tests that exercise
 * startup tear the app down, alter the database file or stored settings, then rebuild the app
 * themselves.
 */
#include "accounts/auth_provider.h"
#include "accounts/auth_service.h"
#include "database/database_service.h"
#include "database/sql.h"
#include "sales/payment_db.h"
#include "sales/vente_db.h"
#include "shell/menu.h"
#include "shell/startup.h"
#include "support/failing_preferences.h"
#include "support/modal_driver.h"
#include "support/shell_driver.h"
#include "support/test_env.h"
#include "ui/accounts/login_page.h"
#include "ui/components/elided_label.h"
#include "ui/components/kpi_card.h"
#include "ui/components/toast.h"
#include "ui/reporting/dashboard_page.h"
#include "ui/reporting/statistiques_page.h"
#include "ui/sales/paiement_management.h"
#include "ui/shell/admin_module.h"
#include "ui/shell/auth_wrapper.h"
#include "ui/shell/header_component.h"
#include "ui/shell/main_module.h"
#include "ui/shell/my_app.h"
#include "ui/shell/screens.h"
#include "ui/shell/sidebar_component.h"
#include "ui/ui_setup.h"
#include "util/clock.h"
#include "util/paths.h"
#include "util/settings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace velmora;
using namespace velmora::ui;

class TestShell : public QObject {
    Q_OBJECT
private:
    // Created in `init` before the app and destroyed in `cleanup` after it, so the database and
    // settings the window uses outlive every widget.
    std::unique_ptr<test::TestEnv> m_env;
    // Rebuilt by several tests mid-slot to simulate closing and reopening the program.
    std::unique_ptr<MyApp> m_app;

    // The size is set before showing so the layout is first computed at 1366x768.
    // `initializeSession` runs after `show`, which is the order the startup tests repeat by hand.
    void startApp()
    {
        m_app = std::make_unique<MyApp>();
        m_app->resize(1366, 768);
        m_app->show();
        m_app->initializeSession();
    }

    // Returns null when no login page is shown, for example when a stored session already opened
    // the main module or an error screen is up. Otherwise it returns whatever `adminModule` finds
    // after the submit, which the callers check with `QVERIFY`.
    AdminModule* loginAs(const QString& username, const QString& password)
    {
        LoginPage* page = m_app->wrapper()->loginPage();
        if (!page)
            return nullptr;
        test::submitLogin(page, username, password);
        return test::adminModule(*m_app);
    }

    // Creates a user named after the role plus a trailing "1" with a fixed password, then logs in
    // as that user. A test can therefore call it only once per role before cleanup.
    AdminModule* loginAsRole(UserRole role, const QString& nomComplet = {})
    {
        const QString name = roleName(role) + QStringLiteral("1");
        test::addUser(name, QStringLiteral("motdepasse"), role, nomComplet);
        return loginAs(name, QStringLiteral("motdepasse"));
    }

private Q_SLOTS:
    // Runs once for the whole test run, before any `init`, so every window shares the same
    // application-wide setup.
    void initTestCase() { setupApplication(*qobject_cast<QApplication*>(qApp)); }

    // `AuthService` is reset and then reinitialized against the new environment before the window
    // exists, so the session the app restores is read from this test's store.
    void init()
    {
        m_env = std::make_unique<test::TestEnv>();
        AuthService::resetForTests();
        AuthService::initialize();
        startApp();
    }

    // The window is destroyed first, then the auth state, then the environment, the reverse of
    // `init`. This keeps widgets from outliving the store they read.
    void cleanup()
    {
        m_app.reset();
        AuthService::resetForTests();
        m_env.reset();
    }

    // Checks the full 17-entry administrator menu, that entry 0 is both selected and shown, and
    // the user block in the sidebar and header.
    void adminSeesEverythingWithTheDashboardFirst()
    {
        AdminModule* admin = loginAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QVERIFY(admin);
        QCOMPARE(test::sidebarTitles(admin),
            QStringList({ "Dashboard", "Vente comptoir", "Ventes", "Demandes", "Paiements", "Dépenses", "Clôture de caisse",
                "Produits", "Stock", "Catégories", "Clients", "Fournisseurs", "Statistiques", "Rentabilité", "Utilisateurs",
                "Backups", "Paramètres" }));
        QVERIFY(admin->sidebar()->items().first()->isSelected());
        QCOMPARE(admin->header()->title(), QStringLiteral("Dashboard"));
        QVERIFY(admin->header()->isVisible());
        QCOMPARE(admin->currentScreen()->property("menuTitle").toString(), QStringLiteral("Dashboard"));
        QVERIFY(qobject_cast<DashboardPage*>(admin->currentScreen()));
        // User block and header name.
        QCOMPARE(admin->sidebar()->findChild<ElidedLabel*>(QStringLiteral("sidebarUserName"))->fullText(),
            QStringLiteral("Administrateur Principal"));
        QCOMPARE(
            admin->sidebar()->findChild<QLabel*>(QStringLiteral("sidebarUserRole"))->text(), QStringLiteral("Administrateur"));
        auto* userButton = admin->header()->findChild<QToolButton*>(QStringLiteral("userMenuButton"));
        QCOMPARE(userButton->property("userName").toString(), QStringLiteral("admin"));
        QCOMPARE(userButton->property("avatarLetter").toString(), QStringLiteral("A"));
        // Opening the header read the shop profile, which created the default row.
        QCOMPARE(sql::scalar(QStringLiteral("SELECT COUNT(*) FROM boutique")).toInt(), 1);
    }

    // An empty title list means "every entry": the manager row expects the same 17 entries the
    // administrator sees.
    void eachRoleSeesItsEntries_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("comptable") << int(UserRole::comptable)
                                   << QStringList({ "Paiements", "Dépenses", "Statistiques", "Rentabilité" });
        QTest::newRow("superviseur") << int(UserRole::superviseur)
                                     << QStringList({ "Dashboard", "Produits", "Stock", "Catégories", "Fournisseurs",
                                            "Statistiques", "Rentabilité", "Backups" });
        QTest::newRow("manager") << int(UserRole::manager) << QStringList();
    }
    // The role arrives as an int because the data table stores it that way; it is cast back to
    // `UserRole` before logging in.
    void eachRoleSeesItsEntries()
    {
        QFETCH(int, role);
        QFETCH(QStringList, titles);
        AdminModule* admin = loginAsRole(UserRole(role));
        QVERIFY(admin);
        const QStringList shown = test::sidebarTitles(admin);
        if (titles.isEmpty())
            QCOMPARE(shown.size(), 17);
        else
            QCOMPARE(shown, titles);
        // The first entry the role may see is shown first, with its title in the header.
        QCOMPARE(admin->currentScreen()->property("menuTitle").toString(), shown.first());
        QCOMPARE(admin->header()->title(), shown.first());
    }

    // For the comptable the visible list is Paiements (0), Dépenses (1), Statistiques (2), so
    // selecting Statistiques must give index 2. The header hides there and comes back on
    // Rentabilité.
    void statisticsHidesTheHeader()
    {
        AdminModule* admin = loginAsRole(UserRole::comptable);
        QVERIFY(admin);
        QVERIFY(test::selectEntry(admin, QStringLiteral("Statistiques")));
        QCOMPARE(admin->selectedIndex(), 2);
        QVERIFY(!admin->header()->isVisible());
        QCOMPARE(admin->currentScreen()->property("menuTitle").toString(), QStringLiteral("Statistiques"));
        QVERIFY(test::selectEntry(admin, QStringLiteral("Rentabilité")));
        QVERIFY(admin->header()->isVisible());
        QCOMPARE(admin->header()->title(), QStringLiteral("Rentabilité"));
    }

    // "Créances clients" on the dashboard and the statistics opens the payments of the sales still
    // owed, from the mouse or the keyboard; for a role that does not reach the payments it is no link.
    void creancesOpenTheUnpaidSales()
    {
        // Worked numbers: the 10000 sale receives 3000, leaving 7000 owed, and the 2000 sale is
        // paid in full. The dashboard card must therefore read "7000 F", and the unpaid filter
        // must list exactly one sale.
        VenteDB ventes;
        const qint64 owed = ventes.createVente(Vente { std::nullopt, 1, Clock::now(), 10000, std::nullopt, std::nullopt });
        const qint64 settled = ventes.createVente(Vente { std::nullopt, 1, Clock::now(), 2000, std::nullopt, std::nullopt });
        for (const auto& [venteId, amount] : { std::pair { owed, 3000.0 }, std::pair { settled, 2000.0 } }) {
            Payment p;
            p.venteId = venteId;
            p.amount = amount;
            PaymentDB().create(p);
        }
        // The check succeeds only when the payments screen is current and loaded, the selected
        // sidebar entry is Paiements, one row is shown and the sale filter is set to "nonSoldees".
        // Loading is awaited for up to 5 seconds.
        const auto unpaidShown = [](AdminModule* admin) {
            auto* payments = qobject_cast<PaiementManagement*>(admin->currentScreen());
            if (!payments || !QTest::qWaitFor([payments] { return payments->isLoaded(); }, 5000))
                return false;
            return admin->sidebar()->items().at(admin->selectedIndex())->onglet().title == QLatin1String("Paiements")
                && payments->shownCount() == 1
                && payments->filterPanel()->value(QStringLiteral("venteFilter")).toString() == QLatin1String("nonSoldees");
        };

        AdminModule* admin = loginAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QVERIFY(admin);
        auto* dashboard = qobject_cast<DashboardPage*>(admin->currentScreen());
        QVERIFY(dashboard);
        // The card value is read only after the dashboard reports it has loaded, since the total
        // is computed after the screen appears.
        QVERIFY(QTest::qWaitFor([dashboard] { return dashboard->isLoaded(); }, 5000));
        QCOMPARE(dashboard->creancesCard()->value(), QStringLiteral("7000 F"));
        QVERIFY(dashboard->creancesCard()->isLink());
        QTest::mouseClick(dashboard->creancesCard(), Qt::LeftButton);
        QVERIFY(unpaidShown(admin));

        QVERIFY(test::selectEntry(admin, QStringLiteral("Statistiques")));
        auto* stats = qobject_cast<StatistiquesPage*>(admin->currentScreen());
        QVERIFY(stats);
        QVERIFY(QTest::qWaitFor([stats] { return stats->isLoaded(); }, 5000));
        // The card must actually hold keyboard focus before Return is sent, so the wait confirms
        // it. This checks that the keyboard path opens the same filtered payments as the mouse
        // click.
        stats->creancesCard()->setFocus();
        QTRY_VERIFY(stats->creancesCard()->hasFocus());
        QTest::keyClick(stats->creancesCard(), Qt::Key_Return);
        QVERIFY(unpaidShown(admin));

        QTest::mouseClick(admin->header()->findChild<QPushButton*>(QStringLiteral("logoutButton")), Qt::LeftButton);
        QCOMPARE(m_app->wrapper()->shown(), AuthWrapper::Shown::Login);
        // The superviseur's menu has no Paiements entry, so the card must not be a link, and a
        // click must leave the dashboard as the current screen.
        AdminModule* superviseur = loginAsRole(UserRole::superviseur);
        QVERIFY(superviseur);
        dashboard = qobject_cast<DashboardPage*>(superviseur->currentScreen());
        QVERIFY(dashboard);
        QVERIFY(!dashboard->creancesCard()->isLink());
        QTest::mouseClick(dashboard->creancesCard(), Qt::LeftButton);
        QCOMPARE(superviseur->currentScreen(), static_cast<QWidget*>(dashboard));
    }

    void eachSelectionCreatesAFreshScreen()
    {
        // `QPointer` clears itself when the widget it tracks is deleted. A null `first` after
        // going to Stock and back to Produits proves the original Produits screen was destroyed
        // rather than reused. The wait allows for deletion that happens after the selection call
        // returns.
        AdminModule* admin = loginAsRole(UserRole::stockiste);
        QPointer<QWidget> first = admin->currentScreen();
        QVERIFY(test::selectEntry(admin, QStringLiteral("Stock")));
        QVERIFY(test::selectEntry(admin, QStringLiteral("Produits")));
        QTRY_VERIFY(!first);
        QCOMPARE(admin->currentScreen()->property("menuTitle").toString(), QStringLiteral("Produits"));
    }

    // Admin indices run Dashboard (0), Vente comptoir (1), Ventes (2). After the toggle, width
    // goes from 250 to 70 through a 300 ms animation, so `QTRY_COMPARE` waits for the end value.
    // The selection must still be index 2, with brand and user name hidden.
    void collapsingKeepsTheSelection()
    {
        AdminModule* admin = loginAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QVERIFY(test::selectEntry(admin, QStringLiteral("Ventes")));
        SidebarComponent* sidebar = admin->sidebar();
        QCOMPARE(sidebar->width(), 250);
        QTest::mouseClick(sidebar->findChild<QToolButton*>(QStringLiteral("sidebarToggle")), Qt::LeftButton);
        QVERIFY(sidebar->isCollapsed());
        QCOMPARE(sidebar->widthAnimation()->duration(), 300);
        QTRY_COMPARE(sidebar->width(), 70);
        QCOMPARE(admin->selectedIndex(), 2);
        QVERIFY(sidebar->items().at(2)->isSelected());
        QVERIFY(!sidebar->findChild<QLabel*>(QStringLiteral("sidebarBrand"))->isVisible());
        QVERIFY(!sidebar->findChild<QLabel*>(QStringLiteral("sidebarUserName"))->isVisible());
        QCOMPARE(admin->header()->title(), QStringLiteral("Ventes"));
        QTest::mouseClick(sidebar->findChild<QToolButton*>(QStringLiteral("sidebarToggle")), Qt::LeftButton);
        QTRY_COMPARE(sidebar->width(), 250);
        QVERIFY(sidebar->findChild<QLabel*>(QStringLiteral("sidebarBrand"))->isVisible());
    }

    void sidebarShowsTheSelectedEntry_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("scrolls");
        // The 768 px row is the default window height and must not scroll; the 560 px row is short
        // enough that the scroll bar appears.
        QTest::newRow("768 px: every entry shows") << 768 << false;
        QTest::newRow("560 px: the list scrolls") << 560 << true;
    }
    void sidebarShowsTheSelectedEntry()
    {
        // every entry of the administrator inside the visible list at 768 px; on a shorter window
        // the list scrolls (its bar shows) and the selected entry, the last one, stays in view above
        // the user block
        QFETCH(int, height);
        // The height is applied before login so the sidebar is laid out at that size from the
        // start.
        QFETCH(bool, scrolls);
        m_app->resize(1366, height);
        AdminModule* admin = loginAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QVERIFY(admin);
        // Paramètres is the last administrator entry, so it is the one that would fall off-screen
        // on a short window.
        QVERIFY(test::selectEntry(admin, QStringLiteral("Paramètres")));
        SidebarComponent* sidebar = admin->sidebar();
        auto* scroll = sidebar->findChild<QScrollArea*>(QStringLiteral("sidebarScroll"));
        QVERIFY(scroll);
        QTRY_COMPARE(scroll->verticalScrollBar()->isVisible(), scrolls);
        const QRect visible = scroll->viewport()->rect();
        const QWidget* userBlock = sidebar->findChild<QWidget*>(QStringLiteral("sidebarUser"));
        for (SidebarItem* item : sidebar->items()) {
            const QRect box(item->mapTo(scroll->viewport(), QPoint(0, 0)), item->size());
            // Every item keeps at least the compact height, whether or not the list scrolls.
            QVERIFY2(item->height() >= SidebarComponent::kCompactHeight, qPrintable(item->onglet().title));
            // When scrolling, only the selected item is required to lie fully inside the viewport.
            // When not scrolling, every item must.
            if (!scrolls || item->isSelected())
                QVERIFY2(visible.contains(box), qPrintable(item->onglet().title));
            // The item's bottom edge, in sidebar coordinates, must lie above the top of the user
            // block, so the block never covers it.
            if (item->isSelected() || !scrolls) {
                const QRect onSidebar(item->mapTo(sidebar, QPoint(0, 0)), item->size());
                QVERIFY2(onSidebar.bottom() < userBlock->mapTo(sidebar, QPoint(0, 0)).y(), qPrintable(item->onglet().title));
            }
        }
    }

    void logoutReturnsToTheLoginScreen_data()
    {
        QTest::addColumn<bool>("fromMenu");
        // Both rows reach the same logout: one through the user menu's action, the other through
        // the header button.
        QTest::newRow("user menu") << true;
        QTest::newRow("red button") << false;
    }
    void logoutReturnsToTheLoginScreen()
    {
        QFETCH(bool, fromMenu);
        AdminModule* admin = loginAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QVERIFY(admin);
        QVERIFY(test::selectEntry(admin, QStringLiteral("Clients")));
        // A 60-second error toast is left up so the test can check that logout replaces it instead
        // of stacking on it.
        Toast::error(admin, QStringLiteral("ancien message"), 60000);
        HeaderComponent* header = admin->header();
        if (fromMenu) {
            QAction* logout = header->userMenu()->findChild<QAction*>(QStringLiteral("logoutAction"));
            QVERIFY(logout);
            QCOMPARE(logout->text(), QStringLiteral("Se déconnecter"));
            logout->trigger();
        } else {
            auto* button = header->findChild<QPushButton*>(QStringLiteral("logoutButton"));
            QCOMPARE(button->text(), QStringLiteral("Se déconnecter"));
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(m_app->wrapper()->shown(), AuthWrapper::Shown::Login);
        QVERIFY(m_app->wrapper()->loginPage()->isVisible());
        Toast* toast = Toast::current(m_app.get());
        QVERIFY(toast);
        QCOMPARE(toast->text(), QStringLiteral("Déconnexion réussie"));
        QCOMPARE(toast->kind(), Toast::Kind::Success);
        QCOMPARE(toast->duration(), 4000);
        // Exactly one toast remains under the window, the success message, so the old error toast
        // was removed.
        QCOMPARE(m_app->findChildren<Toast*>(QStringLiteral("toast")).size(), 1);
        QVERIFY(!AuthService::isLoggedIn());
        // The main module may be torn down after the login page is shown, so its disappearance is
        // awaited.
        QTRY_VERIFY(!m_app->wrapper()->mainModule());

        // A new login shows the first allowed entry again.
        AdminModule* again = loginAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QVERIFY(again);
        // Index 0 after logging in again shows the selection is not carried over from the previous
        // session's Clients screen.
        QCOMPARE(again->selectedIndex(), 0);
        QCOMPARE(again->header()->title(), QStringLiteral("Dashboard"));
    }

    // A logout that cannot remove the stored session is reported, and the next start shows
    // the login screen.
    void failedLogoutIsReportedAndNotRestored()
    {
        // The failing preferences are created before login so the session is stored normally.
        // Writes fail only from the logout onward.
        test::FailingPreferences prefs;
        AdminModule* admin = loginAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QVERIFY(admin);
        prefs.setWritesFail(true);
        QTest::mouseClick(admin->header()->findChild<QPushButton*>(QStringLiteral("logoutButton")), Qt::LeftButton);
        QCOMPARE(m_app->wrapper()->shown(), AuthWrapper::Shown::Login);
        Toast* toast = Toast::current(m_app.get());
        QVERIFY(toast);
        QCOMPARE(toast->kind(), Toast::Kind::Error);
        QVERIFY2(toast->text().startsWith(QStringLiteral("Erreur lors de la déconnexion: ")), qPrintable(toast->text()));

        // After the app is closed, `restart` on the preferences, the write switch turned off again
        // and the auth reset make the next `startApp` read only what was stored. No main module
        // may appear, so the failed logout did not leave a session that gets restored.
        m_app.reset(); // the program is closed
        prefs.restart();
        prefs.setWritesFail(false);
        AuthService::resetForTests();
        startApp();
        QCOMPARE(m_app->wrapper()->shown(), AuthWrapper::Shown::Login);
        QVERIFY(!test::adminModule(*m_app));
    }

    // The data store is not ready (here: locked by another program): the error screen says
    // why, and the screen left behind does not reach the file.
    void unreadyStoreShowsTheStartupError()
    {
        // The window, auth state and the environment's own connection are all closed first, so the
        // only open handle on the file is the one the test adds.
        m_app.reset();
        AuthService::resetForTests();
        m_env->closeDatabase();
        const QString holder = QStringLiteral("other_program");
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
            other.setDatabaseName(m_env->databasePath());
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        }
        // The outcome is captured while the lock is held. The lock is then rolled back and the
        // connection closed, so the file is free again before the window starts.
        const startup::Outcome outcome = startup::prepareDataStore();
        {
            QSqlDatabase other = QSqlDatabase::database(holder, false);
            QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
            other.close();
        }
        // The scoped blocks let each `QSqlDatabase` handle go out of scope before
        // `removeDatabase`, which Qt expects of a connection being removed.
        QSqlDatabase::removeDatabase(holder);

        m_app = std::make_unique<MyApp>();
        m_app->resize(1366, 768);
        // `start` is fed the prepared outcome instead of calling `initializeSession`, so the
        // window shows the error that preparation recorded.
        m_app->start(outcome);
        m_app->show();
        QCOMPARE(m_app->wrapper()->shown(), AuthWrapper::Shown::Error);
        auto* text = m_app->findChild<QLabel*>(QStringLiteral("startupErrorText"));
        QVERIFY(text && text->isVisible());
        QVERIFY2(text->text().startsWith(QStringLiteral("La base de données est utilisée par un autre programme")),
            qPrintable(text->text()));
        QVERIFY(m_app->findChild<QPushButton*>(QStringLiteral("quitButton"))->isVisible());
        // Requiring the label's height to reach `heightForWidth` at its current width means the
        // wrapped message is fully laid out, not cut to one line.
        QTRY_VERIFY(text->height() >= text->heightForWidth(text->width())); // the whole message, not its first line
        // After the event loop has run, the database must still be closed and the error screen
        // still shown, so nothing queued behind the error reopened the file.
        QTest::qWait(50); // the event loop runs: nothing opens the file behind the error
        QVERIFY(!DatabaseService::isOpen());
        QCOMPARE(m_app->wrapper()->shown(), AuthWrapper::Shown::Error);
    }

    // After a reset, the first screen tells where the old file was kept.
    void resetIsToldOnTheFirstScreen()
    {
        m_app.reset();
        AuthService::resetForTests();
        m_env->closeDatabase();
        {
            // 4096 bytes of 'x' overwrite the database file so it is no longer a readable store,
            // which makes `prepareDataStore` report a reset.
            QFile garbage(m_env->databasePath());
            QVERIFY(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate));
            garbage.write(QByteArray(4096, 'x'));
        }
        const startup::Outcome outcome = startup::prepareDataStore();
        QVERIFY(outcome.reset);
        // Auth is initialized only after preparation created the new store, so it works on the
        // fresh database.
        AuthService::initialize();

        m_app = std::make_unique<MyApp>();
        m_app->resize(1366, 768);
        m_app->show();
        QString told;
        bool loginBehind = false;
        // The handler is registered before `start` because the message box is modal and appears
        // during that call. It records the message and whether the login screen is already behind
        // the box, then presses OK so `start` can return.
        test::onNextModal([&](QWidget* box) {
            told = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            loginBehind = m_app->wrapper()->shown() == AuthWrapper::Shown::Login;
            QVERIFY(test::clickButton(box, QStringLiteral("OK")));
        });
        m_app->start(outcome);
        // The expected text ends with the native-separator path of the kept file: the database
        // path with a timestamped ".bak-" suffix.
        QCOMPARE(told,
            QStringLiteral("La base de données était endommagée : une nouvelle base de données a été créée. L'ancien "
                           "fichier a été conservé ici : ")
                + QDir::toNativeSeparators(m_env->databasePath() + QStringLiteral(".bak-20261215-101500")));
        QVERIFY(loginBehind);
        QVERIFY(m_app->wrapper()->loginPage()->isVisible());
    }

    void userMenuHasItsThreeEntries()
    {
        AdminModule* admin = loginAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QStringList texts;
        // Separators are skipped so only the three labelled actions are compared, in menu order.
        for (QAction* a : admin->header()->userMenu()->actions())
            if (!a->isSeparator())
                texts << a->text();
        QCOMPARE(texts, QStringList({ "Rechercher les mises à jour", "Mon Profil", "Se déconnecter" }));
    }

    // What this version cannot do yet says so, where it is asked for.
    void everyEntryAndHeaderFunctionIsBuilt()
    {
        AdminModule* admin = loginAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QVERIFY(admin);
        // Every menu entry has its screen now.
        for (const Onglet& entry : menu::entries())
            QVERIFY2(ui::screens::has(entry.title), qPrintable(entry.title));

        // The toasts are cleared, then the action runs, and the current toast's text is returned,
        // or an empty string if none appeared. An empty result means the action raised no "not
        // available" message.
        const auto toastAfter = [&](const std::function<void()>& action) {
            Toast::clearAll(m_app.get());
            action();
            Toast* toast = Toast::current(m_app.get());
            return toast ? toast->text() : QString();
        };
        // "Mon Profil" has its screen, above the layout.
        QCOMPARE(
            toastAfter([&] { admin->header()->userMenu()->findChild<QAction*>(QStringLiteral("profileAction"))->trigger(); }),
            QString());
        // The profile page is pushed on top of the main layout rather than replacing the selected
        // screen.
        QCOMPARE(m_app->wrapper()->mainModule()->topPage()->objectName(), QStringLiteral("profilePage"));
        // The update entry starts a real check (followed to its end by the update flow's tests).
        QCOMPARE(toastAfter([&] { admin->header()->userMenu()->findChild<QAction*>(QStringLiteral("updateAction"))->trigger(); }),
            QString());
        // The update action leaves a check running on the header while the admin module stays in
        // place.
        QVERIFY(admin->header()->isCheckingForUpdates());
        QVERIFY(test::adminModule(*m_app)); // still on the main layout
    }

    void storedSessionOpensTheMainModuleWithoutLogin()
    {
        const qint64 id = test::addUser(
            QStringLiteral("awa"), QStringLiteral("motdepasse"), UserRole::comptable, QStringLiteral("Awa Traoré"));
        // The login goes straight through `AuthService`, not the UI, so the session is stored
        // without a window. The app is then closed without logging out, and the auth reset drops
        // the in-memory state so the restart must rely on the stored session.
        QVERIFY(AuthService::login(QStringLiteral("awa"), QStringLiteral("motdepasse")));
        m_app.reset(); // the program is closed without logging out
        AuthService::resetForTests();
        startApp();
        AdminModule* admin = test::adminModule(*m_app);
        QVERIFY(admin);
        QVERIFY(!m_app->wrapper()->loginPage());
        QCOMPARE(m_app->auth().currentUser()->id, std::optional<qint64>(id));
        // Paiements is the comptable's first allowed entry, so a restored session opens on it just
        // as a fresh login would.
        QCOMPARE(admin->currentScreen()->property("menuTitle").toString(), QStringLiteral("Paiements"));
        QCOMPARE(admin->sidebar()->findChild<ElidedLabel*>(QStringLiteral("sidebarUserName"))->fullText(),
            QStringLiteral("Awa Traoré"));
    }

    void unreadableStoredAccountShowsThePlaceholder()
    {
        m_app.reset();
        // A malformed `current_user` value with `is_logged_in` set to true simulates a stored
        // account that cannot be parsed.
        QSettings settings;
        settings.setValue(QStringLiteral("current_user"), QStringLiteral("{pas du json"));
        settings.setValue(QStringLiteral("is_logged_in"), true);
        settings.sync();
        AuthService::resetForTests();
        startApp();
        AdminModule* admin = test::adminModule(*m_app);
        QVERIFY(admin);
        // The main module still opens, but with no sidebar entries, a hidden user block, the "Page
        // non trouvée" placeholder, a "Not Found" header and the default avatar letter "U".
        QVERIFY(admin->sidebar()->items().isEmpty());
        QVERIFY(!admin->sidebar()->findChild<QWidget*>(QStringLiteral("sidebarUser"))->isVisible());
        auto* notFound = qobject_cast<QLabel*>(admin->currentScreen());
        QVERIFY(notFound);
        QCOMPARE(notFound->text(), QStringLiteral("Page non trouvée"));
        QCOMPARE(admin->header()->title(), QStringLiteral("Not Found"));
        QCOMPARE(admin->header()->findChild<QToolButton*>(QStringLiteral("userMenuButton"))->property("avatarLetter").toString(),
            QStringLiteral("U"));
    }

    void failedInitializationShowsTheErrorAndQuitter()
    {
        m_app.reset();
        AuthService::resetForTests();
        m_env->closeDatabase();
        // A folder where the database file should be: the file cannot be opened.
        QFile::remove(m_env->databasePath());
        QVERIFY(QDir().mkpath(m_env->databasePath()));
        startApp();
        QCOMPARE(m_app->wrapper()->shown(), AuthWrapper::Shown::Error);
        auto* text = m_app->findChild<QLabel*>(QStringLiteral("startupErrorText"));
        QVERIFY(text && text->isVisible());
        QVERIFY(!text->text().isEmpty());
        auto* quit = m_app->findChild<QPushButton*>(QStringLiteral("quitButton"));
        QCOMPARE(quit->text(), QStringLiteral("Quitter"));
        // The Quitter button must emit `quitRequested` exactly once per click. The spy observes
        // the signal instead of letting the test application quit.
        QSignalSpy spy(m_app->wrapper(), &AuthWrapper::quitRequested);
        QTest::mouseClick(quit, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_MAIN(TestShell)
#include "test_shell.moc"
