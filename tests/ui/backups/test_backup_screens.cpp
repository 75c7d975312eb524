// The backup screens against a real velmora-server: the management page (login, list,
// statistics, create, restore, delete, sign-out, server down), the quick backup button in the
// header and the dashboard's statistics card.
#include "accounts/auth_provider.h"
#include "accounts/auth_service.h"
#include "backups/backup_config.h"
#include "backups/backup_extractor.h"
#include "backups/backup_service.h"
#include "backups/backup_texts.h"
#include "database/database_service.h"
#include "database/sql.h"
#include "devtools/demo_generator.h"
#include "support/async_wait.h"
#include "support/db_snapshot.h"
#include "support/modal_driver.h"
#include "support/server_process.h"
#include "support/shell_driver.h"
#include "support/test_env.h"
#include "ui/accounts/login_page.h"
#include "ui/backups/backup_login_dialog.h"
#include "ui/backups/backup_management_page.h"
#include "ui/backups/backup_stats_card.h"
#include "ui/backups/quick_backup_button.h"
#include "ui/components/dialogs.h"
#include "ui/components/loading_page.h"
#include "ui/components/toast.h"
#include "ui/shell/admin_module.h"
#include "ui/shell/auth_wrapper.h"
#include "ui/shell/header_component.h"
#include "ui/shell/main_module.h"
#include "ui/shell/my_app.h"
#include "ui/ui_setup.h"
#include "util/settings.h"

#include "ui/catalogue/catalogue_gui.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::ServerProcess;

namespace {

const QString kUser = QStringLiteral("alice");
const QString kPassword = QStringLiteral("alice-pass-1");

// The one account added to the shared server in initTestCase. signIn, and every test that logs in
// through the dialog, use these credentials.
bool signIn()
{
    // Signs in through BackupService directly rather than through the dialog, so a test can begin
    // already holding a token. Both an empty result from waitFor and an empty answer from
    // authenticateUser turn into false.
    return test::waitFor<std::optional<QJsonObject>>(
        [](QObject* c, auto done) { BackupService::authenticateUser(kUser, kPassword, c, std::move(done)); })
        .value_or(std::nullopt)
        .has_value();
}

QString createOnServer(const QString& name)
{
    // Creates a backup with no description. If waitFor yields nothing, the default BackupResult
    // has no data, and the returned id is an empty string.
    const BackupResult r = test::waitFor<BackupResult>([&](QObject* c, auto done) {
        BackupService::createBackup(name, std::nullopt, c, std::move(done));
    }).value_or(BackupResult {});
    // The new backup's id is read from the "id" key of the response's data object.
    return r.data.toObject().value(QLatin1String("id")).toString();
}

QList<Backup> serverBackups()
{
    // An absent result and an empty answer both give an empty list, so a caller cannot tell a
    // failed request from an account with no backups.
    return test::waitFor<std::optional<QList<Backup>>>(
        [](QObject* c, auto done) { BackupService::getBackups(c, std::move(done)); })
        .value_or(std::nullopt)
        .value_or(QList<Backup>());
}

// Text snapshot of the tables BackupExtractor covers. Tests compare it before and after an
// operation to prove the shop's data changed, or stayed the same.
QString businessSnapshot() { return test::tableSnapshot(DatabaseService().database(), BackupExtractor::tables()); }

// Types into the creation dialog's fields and presses "Créer", once it opens.
void answerCreation(const QString& name, const QString& description)
{
    // Only registers a handler, so callers must call this before the click or shortcut that opens
    // the dialog.
    test::onNextModal([name, description](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("backupNameField"))->insert(name); // keyClicks takes ASCII only
        dialog->findChild<QPlainTextEdit*>(QStringLiteral("backupDescriptionField"))->insertPlainText(description);
        // "Créer" is pressed even when the name is empty, which lets createRestoreAndDelete check
        // that confirming alone sends nothing.
        test::clickButton(dialog, QStringLiteral("Créer"));
    });
}

// The page shown at 1366 x 768 in its own window.
struct Page {
    Page()
    {
        // Showing the page matters: the isVisible checks on its children are only true once the
        // window is shown.
        page.resize(1366, 768);
        page.show();
    }
    bool loaded()
    {
        // Loaded means loaded, not busy and not loading all at once. Waits up to 20 s and returns
        // false on timeout, so a QVERIFY around it fails instead of hanging.
        return QTest::qWaitFor([this] { return page.isLoaded() && !page.isBusy() && !page.isLoading(); }, 20000);
    }
    BackupManagementPage page;
};

} // namespace

class TestBackupScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<ServerProcess> m_server;
    // A fresh TestEnv is built in init and dropped in cleanup for each test. The server in
    // m_server lives across all of them.
    std::unique_ptr<test::TestEnv> m_env;

private slots:
    void initTestCase()
    {
        // Runs once before every test: the application setup, one server process, and the single
        // account the tests sign in with. addUser must return 0.
        setupApplication(*qobject_cast<QApplication*>(qApp));
        m_server = std::make_unique<ServerProcess>();
        QVERIFY(m_server->start());
        QCOMPARE(m_server->addUser(kUser, kPassword), 0);
    }

    void init()
    {
        // The base URL is written after the new TestEnv exists. The token and Dialogs are cleared,
        // so each test begins signed out with Dialogs cleared.
        m_env = std::make_unique<test::TestEnv>();
        Settings::setValue(QLatin1String(Settings::kServerBaseUrl), m_server->baseUrl());
        BackupConfig::clearToken();
        Dialogs::clear();
    }

    // Signs in afresh because a test may have logged out or left a token the server no longer
    // accepts. Then it deletes each listed backup by its id, and the token is dropped last so the
    // next init starts signed out.
    void cleanup()
    {
        // Each test leaves the account without backups.
        if (signIn())
            for (const Backup& b : serverBackups())
                test::waitFor<BackupResult>(
                    [&](QObject* c, auto done) { BackupService::deleteBackup(*b.id, c, std::move(done)); });
        BackupConfig::clearToken();
        m_env.reset();
    }

    // The shared server is stopped only after the last test.
    void cleanupTestCase() { m_server.reset(); }

    // After five wrong passwords the dialog tells how long to wait, from the server's answer.
    void loginDialogSaysWhenToTryAgain()
    {
        ServerProcess server; // its own: the hold would stop the other tests' logins
        QVERIFY(server.start());
        QCOMPARE(server.addUser(kUser, kPassword), 0);
        Settings::setValue(QLatin1String(Settings::kServerBaseUrl), server.baseUrl());
        Page p;
        QVERIFY(QTest::qWaitFor([] { return test::visibleDialog<BackupLoginDialog>() != nullptr; }, 5000));
        BackupLoginDialog* dialog = test::visibleDialog<BackupLoginDialog>();
        auto* user = dialog->findChild<QLineEdit*>(QStringLiteral("usernameField"));
        auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("passwordField"));
        QTest::keyClicks(user, kUser);
        // Trace: for i = 0..4 it sends wrong-0 to wrong-4 and each gets the bad-credentials toast.
        // At i = 5 the right password is sent, yet the server is holding the account, so the toast
        // shows the 30 s wait and no token is stored.
        for (int i = 0; i < 6; ++i) {
            password->clear();
            QTest::keyClicks(password, i < 5 ? QStringLiteral("wrong-%1").arg(i) : kPassword);
            QTest::keyClick(password, Qt::Key_Return);
            // Each answer is awaited before the next attempt, so attempts reach the server one at
            // a time and in order.
            QVERIFY(QTest::qWaitFor([dialog] { return !dialog->isBusy(); }, 10000));
            QCOMPARE(test::toastText(dialog),
                i < 5 ? QStringLiteral("Nom d'utilisateur ou mot de passe incorrect")
                      : QStringLiteral("Trop de tentatives. Réessayez dans 30 s."));
        }
        QVERIFY(dialog->isVisible());
        QVERIFY(!p.page.isSignedIn());
        QVERIFY(!BackupConfig::hasToken());
        Settings::setValue(QLatin1String(Settings::kServerBaseUrl), m_server->baseUrl());
    }

    void loginIsAskedOnEntry()
    {
        // With no token stored, building the page opens the login dialog on its own. Meanwhile the
        // loading page is shown and the "+" button is hidden.
        Page p;
        QVERIFY(QTest::qWaitFor([] { return test::visibleDialog<BackupLoginDialog>() != nullptr; }, 5000));
        BackupLoginDialog* dialog = test::visibleDialog<BackupLoginDialog>();
        QVERIFY(!p.page.isSignedIn());
        QVERIFY(p.page.loadingPage()->isVisible());
        QVERIFY(!p.page.floatingButton()->isVisible());

        // Cancelling leaves the progress indicator on screen, signed out.
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // After cancel the page never loads: it stays on the loading indicator until a later
        // sign-in.
        QVERIFY(QTest::qWaitFor([] { return test::visibleDialog<BackupLoginDialog>() == nullptr; }, 5000));
        QVERIFY(p.page.loadingPage()->isVisible());
        QVERIFY(!p.page.isSignedIn());
        QVERIFY(!p.page.isLoaded());
    }

    void loginDialogChecksFieldsThenSignsIn()
    {
        Page p;
        QVERIFY(QTest::qWaitFor([] { return test::visibleDialog<BackupLoginDialog>() != nullptr; }, 5000));
        BackupLoginDialog* dialog = test::visibleDialog<BackupLoginDialog>();
        // Saving with both fields empty puts a message under each field.
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(dialog->fieldError(QStringLiteral("username")), QStringLiteral("Veuillez saisir votre nom d'utilisateur"));
        QCOMPARE(dialog->fieldError(QStringLiteral("password")), QStringLiteral("Veuillez saisir votre mot de passe"));

        auto* user = dialog->findChild<QLineEdit*>(QStringLiteral("usernameField"));
        auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("passwordField"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // The visibility action switches the password field from Password to Normal echo mode.
        dialog->findChild<QAction*>(QStringLiteral("passwordVisibility"))->trigger();
        QCOMPARE(password->echoMode(), QLineEdit::Normal);

        QTest::keyClicks(user, QStringLiteral("  alice "));
        QTest::keyClicks(password, QStringLiteral("wrong-password"));
        QTest::keyClick(password, Qt::Key_Return);
        // Checked right after Return, before the event loop runs: the dialog is busy and cancel is
        // disabled while the request is in flight.
        QVERIFY(dialog->isBusy());
        QVERIFY(!dialog->cancelButton()->isEnabled());
        // A wrong password keeps the dialog open and re-enables save, so the user can try again.
        QVERIFY(QTest::qWaitFor([dialog] { return !dialog->isBusy(); }, 10000));
        QCOMPARE(test::toastText(dialog), QStringLiteral("Nom d'utilisateur ou mot de passe incorrect"));
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->saveButton()->isEnabled());

        password->clear();
        QTest::keyClicks(password, kPassword);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(p.loaded());
        QVERIFY(test::visibleDialog<BackupLoginDialog>() == nullptr);
        QVERIFY(p.page.isSignedIn());
        QVERIFY(BackupConfig::hasToken());
        QVERIFY(p.page.floatingButton()->isVisible());
        QVERIFY(p.page.table()->isShowingEmptyState());
        QCOMPARE(test::labelText(p.page.table(), QStringLiteral("emptyTitle")), QStringLiteral("Aucun backup disponible"));
        QCOMPARE(test::labelText(p.page.table(), QStringLiteral("emptySubtitle")), QStringLiteral("Créez votre premier backup"));
        // An empty account shows 0 backups, "0.0 MB" and "Aucun" in the three KPI cards.
        QCOMPARE(test::kpiValue(&p.page, QStringLiteral("kpiTotal")), QStringLiteral("0"));
        QCOMPARE(test::kpiValue(&p.page, QStringLiteral("kpiTaille")), QStringLiteral("0.0 MB"));
        QCOMPARE(test::kpiValue(&p.page, QStringLiteral("kpiDernier")), QStringLiteral("Aucun"));
    }

    void createRestoreAndDelete()
    {
        // Small demo data with 60 ventes, so the later edits to ventes and clients show up in the
        // snapshot.
        demo::GeneratorOptions options = demo::GeneratorOptions::small();
        options.ventes = 60;
        demo::generate(options);
        const QString original = businessSnapshot();
        QVERIFY(signIn());
        Page p;
        QVERIFY(p.loaded());

        // A name left empty: nothing is sent, even when confirmed.
        answerCreation(QString(), QStringLiteral("sans nom"));
        // With an empty name the page stays idle and the server still has no backup.
        QTest::mouseClick(p.page.floatingButton(), Qt::LeftButton);
        QVERIFY(!p.page.isBusy());
        QCOMPARE(serverBackups().size(), 0);

        answerCreation(QStringLiteral("Avant inventaire"), QStringLiteral("Fin d'année"));
        // Ctrl+N reaches the page's shortcut only when its window is active, hence the explicit
        // activation and wait.
        QApplication::setActiveWindow(&p.page);
        QVERIFY(QTest::qWaitForWindowActive(&p.page));
        QTest::keyClick(&p.page, Qt::Key_N, Qt::ControlModifier); // Ctrl+N, like the "+" button
        QVERIFY(QTest::qWaitFor([&] { return test::toastText(&p.page) == QStringLiteral("Backup créé avec succès"); }, 20000));
        // The success toast comes first, then the page reloads its list. Waiting for both avoids
        // reading a stale table.
        QVERIFY(p.loaded());
        QCOMPARE(p.page.table()->rowCount(), 1);
        // QList::value returns a default Backup when the list is empty, so the comparisons below
        // fail rather than crash.
        const Backup created = serverBackups().value(0);
        QCOMPARE(created.name, QStringLiteral("Avant inventaire"));
        QCOMPARE(*created.description, QStringLiteral("Fin d'année"));
        QCOMPARE(test::columnTexts(p.page.table(), 0), QStringList { "Avant inventaire" });
        QCOMPARE(test::columnTexts(p.page.table(), 1), QStringList { "Fin d'année" });
        // Date and size cells are checked against backup_texts formatters fed with the server's
        // own createdAt and size, not against fixed strings.
        QCOMPARE(test::columnTexts(p.page.table(), 2), QStringList { backup_texts::created(created.createdAt) });
        QCOMPARE(test::columnTexts(p.page.table(), 3), QStringList { backup_texts::sizeLine(created.size) });
        QCOMPARE(test::kpiValue(&p.page, QStringLiteral("kpiTotal")), QStringLiteral("1"));
        QCOMPARE(test::kpiValue(&p.page, QStringLiteral("kpiDernier")), backup_texts::lastBackup(created.createdAt));

        // Answering no changes nothing; yes restores every row.
        sql::exec(QStringLiteral("DELETE FROM ventes WHERE id > 30"));
        sql::exec(QStringLiteral("UPDATE clients SET nom = 'Changé'"));
        const QString changed = businessSnapshot();
        // Answering no to the confirmation must leave the edited data untouched. The recorded
        // request shows the title, message and button label that were asked.
        Dialogs::setNextAnswer(false);
        QVERIFY(p.page.table()->trigger(0, QStringLiteral("restore")));
        QCOMPARE(Dialogs::lastRequest()->title, QStringLiteral("Restaurer le backup"));
        QCOMPARE(Dialogs::lastRequest()->message, backup_texts::restoreQuestion(QStringLiteral("Avant inventaire")));
        QCOMPARE(Dialogs::lastRequest()->confirmLabel, QStringLiteral("Restaurer"));
        QCOMPARE(businessSnapshot(), changed);

        Dialogs::setNextAnswer(true);
        p.page.table()->setCurrentRow(0);
        // Enter on the selected row starts the same restore as the row's action.
        QTest::keyClick(p.page.table()->view(), Qt::Key_Return); // Enter restores
        QVERIFY(
            QTest::qWaitFor([&] { return test::toastText(&p.page) == QStringLiteral("Backup restauré avec succès"); }, 30000));
        QVERIFY(p.loaded());
        QCOMPARE(businessSnapshot(), original);
        auto* note = p.page.findChild<QLabel*>(QStringLiteral("safetyCopyNote"));
        QVERIFY(note->isVisible());
        // The note reads "label : path". section(" : ", 1) keeps what follows the first separator,
        // for example "Copie : x.db" gives "x.db", and that file must exist.
        const QString copy = note->text().section(QStringLiteral(" : "), 1);
        QVERIFY2(QFile::exists(copy), qPrintable(copy));

        // The Delete key asks, then deletes.
        Dialogs::setNextAnswer(true);
        p.page.table()->setCurrentRow(0);
        QTest::keyClick(p.page.table()->view(), Qt::Key_Delete);
        QCOMPARE(Dialogs::lastRequest()->title, QStringLiteral("Supprimer le backup"));
        QCOMPARE(Dialogs::lastRequest()->message, backup_texts::deleteQuestion(QStringLiteral("Avant inventaire")));
        QVERIFY(
            QTest::qWaitFor([&] { return test::toastText(&p.page) == QStringLiteral("Backup supprimé avec succès"); }, 20000));
        QVERIFY(p.loaded());
        QCOMPARE(p.page.table()->rowCount(), 0);
        QCOMPARE(serverBackups().size(), 0);
    }

    void failedRestoreDownloadShowsItsStatus()
    {
        QVERIFY(signIn());
        // The backup is made before the page opens, so the page lists it.
        const QString id = createOnServer(QStringLiteral("Disparu"));
        Page p;
        QVERIFY(p.loaded());
        QCOMPARE(p.page.table()->rowCount(), 1);
        // It is then deleted behind the page's back, so the row is stale. Restoring it fails with
        // the server's 404 and leaves the data as it was.
        test::waitFor<BackupResult>([&](QObject* c, auto done) { BackupService::deleteBackup(id, c, std::move(done)); });
        const QString before = businessSnapshot();
        Dialogs::setNextAnswer(true);
        QVERIFY(p.page.table()->trigger(0, QStringLiteral("restore")));
        QVERIFY(QTest::qWaitFor([&] { return !p.page.isBusy(); }, 20000));
        QCOMPARE(test::toastText(&p.page), QStringLiteral("Erreur: Erreur lors de la restauration du backup: 404"));
        QCOMPARE(businessSnapshot(), before);
        // A failed restore must still end the loading state.
        QVERIFY(!p.page.isLoading());
    }

    // The session ended on the server while the page still holds its token: each operation says
    // why in red, the loading state ends and the shop's data stays as it was.
    void refusedOperationsSayWhy_data()
    {
        // Each row names a page operation and the exact toast expected when the server answers
        // 401.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("message");
        QTest::newRow("create") << "create"
                                << "Erreur: Erreur lors de la création du backup: 401";
        QTest::newRow("restore") << "restore"
                                 << "Erreur: Erreur lors de la restauration du backup: 401";
        QTest::newRow("delete") << "delete"
                                << "Erreur: Erreur lors de la suppression du backup: 401";
    }

    void refusedOperationsSayWhy()
    {
        QFETCH(QString, operation);
        QFETCH(QString, message);
        QVERIFY(signIn());
        createOnServer(QStringLiteral("B1"));
        Page p;
        QVERIFY(p.loaded());
        QCOMPARE(p.page.table()->rowCount(), 1);
        // The token is saved, the session is ended on the server, and the same token is put back.
        // The page then sends a token the server no longer accepts.
        const QString token = BackupConfig::token().value_or(QString());
        QVERIFY(
            test::waitFor<bool>([](QObject* c, auto done) { BackupService::logoutUser(c, std::move(done)); }).value_or(false));
        BackupConfig::setToken(token);
        const QString before = businessSnapshot();

        // Create goes through the creation dialog. Restore and delete go through the row action
        // named by the operation, with the confirmation answered yes.
        if (operation == QLatin1String("create")) {
            answerCreation(QStringLiteral("Refusé"), QString());
            QTest::mouseClick(p.page.floatingButton(), Qt::LeftButton);
        } else {
            Dialogs::setNextAnswer(true);
            QVERIFY(p.page.table()->trigger(0, operation));
        }
        QVERIFY(QTest::qWaitFor([&] { return !p.page.isBusy(); }, 20000));
        QCOMPARE(test::toastText(&p.page), message);
        QVERIFY(!p.page.isLoading());
        // Every refused operation keeps the single row, and the snapshot proves nothing was
        // restored.
        QCOMPARE(p.page.table()->rowCount(), 1);
        QCOMPARE(businessSnapshot(), before);
        // Drops the dead token before cleanup signs in again.
        BackupConfig::clearToken();
    }

    void serverDownShowsRetry()
    {
        QVERIFY(signIn());
        createOnServer(QStringLiteral("B1"));
        QTcpServer closed;
        // Port 0 lets the system pick a free port. Closing the listener right after leaves a port
        // that refuses connections.
        closed.listen(QHostAddress::LocalHost, 0);
        Settings::setValue(
            QLatin1String(Settings::kServerBaseUrl), QStringLiteral("http://127.0.0.1:%1/api").arg(closed.serverPort()));
        closed.close();
        Page p;
        QVERIFY(p.loaded());
        QCOMPARE(p.page.errorText(), QStringLiteral("Impossible de charger les backups"));
        QVERIFY(p.page.table()->isShowingEmptyState());
        // On a load error the figure cards are hidden, and the table's empty state shows the error
        // with a retry button.
        QVERIFY(!p.page.figureRow()->card(QStringLiteral("Total"))->isVisible());
        QCOMPARE(
            test::labelText(p.page.table(), QStringLiteral("emptyTitle")), QStringLiteral("Impossible de charger les backups"));
        auto* retry = p.page.table()->findChild<QPushButton*>(QStringLiteral("emptyButton"));
        QVERIFY(retry && retry->isVisible());
        QCOMPARE(retry->text(), QStringLiteral("Réessayer"));

        Settings::setValue(QLatin1String(Settings::kServerBaseUrl), m_server->baseUrl());
        QTest::mouseClick(retry, Qt::LeftButton);
        QVERIFY(p.loaded());
        QVERIFY(p.page.errorText().isEmpty());
        QCOMPARE(p.page.table()->rowCount(), 1);
        QVERIFY(p.page.figureRow()->card(QStringLiteral("Total"))->isVisible());
    }

    void signingOutAsksForALoginAgain()
    {
        QVERIFY(signIn());
        Page p;
        QVERIFY(p.loaded());
        // Signing out drops the token and brings back the signed-out state and the login dialog.
        QTest::mouseClick(p.page.findChild<QToolButton*>(QStringLiteral("backupLogoutButton")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([] { return test::visibleDialog<BackupLoginDialog>() != nullptr; }, 10000));
        QVERIFY(!BackupConfig::hasToken());
        QVERIFY(!p.page.isSignedIn());
        QVERIFY(p.page.loadingPage()->isVisible());
        QVERIFY(!p.page.floatingButton()->isVisible());
        // The dialog is rejected so it does not stay open into the next test.
        test::visibleDialog<BackupLoginDialog>()->reject();
    }

    void quickBackupButton()
    {
        QWidget window;
        int created = 0;
        // The callback counts successful creations; window owns the button.
        auto* button = new QuickBackupButton([&created] { ++created; }, &window);
        window.resize(600, 300);
        window.show();
        // The first argument of finished is the success flag that the checks below read.
        QSignalSpy finished(button, &QuickBackupButton::finished);

        // Without a session the server refuses it.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.last().at(0).toBool(), false);
        QCOMPARE(test::toastText(&window), QStringLiteral("Erreur: Erreur lors de la création du backup: 401"));
        QCOMPARE(created, 0);

        QVERIFY(signIn());
        QTest::mouseClick(button, Qt::LeftButton);
        // Checked straight after the click: busy, disabled and showing "Création..." until
        // finished is emitted.
        QVERIFY(button->isBusy());
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("Création..."));
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.last().at(0).toBool(), true);
        QCOMPARE(created, 1);
        QCOMPARE(test::toastText(&window), QStringLiteral("Backup créé avec succès"));
        // The success toast carries a "Voir" action button, and afterwards the button returns to
        // its idle label.
        auto* action = Toast::current(&window)->findChild<QPushButton*>(QStringLiteral("toastAction"));
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("Voir"));
        QCOMPARE(button->text(), QStringLiteral("Backup rapide"));
        QVERIFY(button->isEnabled());
        const QList<Backup> backups = serverBackups();
        QCOMPARE(backups.size(), 1);
        QCOMPARE(backups.first().name, QStringLiteral("Backup_20261215_1015"));
        // The button supplies its own name and the description "Backup automatique"; the test
        // types nothing.
        QCOMPARE(*backups.first().description, QStringLiteral("Backup automatique"));
    }

    // In the header, and the dashboard card pushing the backup screen above the main layout.
    void inTheMainLayout()
    {
        AuthService::resetForTests();
        AuthService::initialize();
        MyApp app;
        app.resize(1366, 768);
        app.show();
        app.initializeSession();
        test::submitLogin(app.wrapper()->loginPage(), QStringLiteral("admin"), Settings::defaultAdminPassword());
        AdminModule* admin = test::adminModule(app);
        // adminModule is null if the admin login did not lead to the admin module.
        QVERIFY(admin);
        QVERIFY(signIn());

        QTest::mouseClick(admin->header()->findChild<QPushButton*>(QStringLiteral("quickBackupButton")), Qt::LeftButton);
        // The header's button shows its own text, ending with "!", and a 2000 ms toast. This
        // differs from the bare QuickBackupButton toast in quickBackupButton.
        QVERIFY(QTest::qWaitFor([&] { return test::toastText(&app) == QStringLiteral("Backup créé avec succès !"); }, 20000));
        QCOMPARE(Toast::current(&app)->duration(), 2000);

        auto* card = new BackupStatsCard(admin);
        card->resize(800, 160);
        card->show();
        // The card counts the one backup made by the header. Size and record count are checked
        // through formatFileSize and stats() rather than fixed numbers.
        QVERIFY(QTest::qWaitFor([card] { return !card->isLoading(); }, 10000));
        QCOMPARE(test::labelText(card, QStringLiteral("statTotal")), QStringLiteral("1"));
        QCOMPARE(test::labelText(card, QStringLiteral("statTaille")), BackupService::formatFileSize(card->stats()->totalSize));
        QCOMPARE(test::labelText(card, QStringLiteral("statEnregistrements")), QString::number(card->stats()->totalRecords));

        MainModule* main = app.wrapper()->mainModule();
        // Clicking the card pushes a BackupManagementPage on top of the main module. Its back
        // button returns the top page to the admin module.
        QTest::mouseClick(card, Qt::LeftButton);
        auto* pushed = qobject_cast<BackupManagementPage*>(main->topPage());
        QVERIFY(pushed);
        QVERIFY(QTest::qWaitFor([pushed] { return pushed->isLoaded(); }, 20000));
        QCOMPARE(pushed->table()->rowCount(), 1);
        QTest::mouseClick(pushed->findChild<QToolButton*>(QStringLiteral("backButton")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([main] { return main->topPage() == main->adminModule(); }, 5000));

        // A server that cannot be reached: the card says so.
        Settings::setValue(QLatin1String(Settings::kServerBaseUrl), QStringLiteral("http://127.0.0.1:1/api"));
        // Port 1 on the local host is used as an address that cannot be reached. Reloading the
        // stats then shows "Erreur de chargement" in a visible error label.
        card->loadStats();
        QVERIFY(QTest::qWaitFor([card] { return !card->isLoading(); }, 10000));
        QCOMPARE(card->errorText(), QStringLiteral("Erreur de chargement"));
        QVERIFY(card->findChild<QLabel*>(QStringLiteral("backupStatsError"))->isVisible());
        // Logs out and resets AuthService so it is left as the test found it.
        app.auth().logout();
        AuthService::resetForTests();
    }
};

// QTEST_MAIN builds the QApplication that initTestCase casts qApp to before setting it up.
QTEST_MAIN(TestBackupScreens)
#include "test_backup_screens.moc"
