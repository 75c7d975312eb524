// The automatic backups through the real widgets: the settings section, "Restaurer une copie
// locale…", the dashboard's status line in both colours, the shell's timer and the closing copy,
// and a server backup sent on the same schedule.
#include "accounts/user_db.h"
#include "backups/auto_backup.h"
#include "backups/backup_config.h"
#include "backups/backup_service.h"
#include "backups/backup_status.h"
#include "backups/local_backup.h"
#include "database/database_service.h"
#include "database/sql.h"
#include "support/async_wait.h"
#include "support/db_probe.h"
#include "support/server_process.h"
#include "support/test_env.h"
#include "ui/backups/backup_status_line.h"
#include "ui/backups/local_restore_dialog.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/components/custom_dialog.h"
#include "ui/components/data_table.h"
#include "ui/components/dialogs.h"
#include "ui/reporting/dashboard_page.h"
#include "ui/settings/auto_backup_section.h"
#include "ui/settings/settings_page.h"
#include "ui/shell/my_app.h"
#include "ui/shell/screens.h"
#include "ui/ui_setup.h"
#include "util/clock.h"
#include "util/settings.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::TestEnv;

namespace {

// The moment every TestEnv here is built with. The backup file names and headlines expected below
// follow from it.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 15, 0));

// Creates the default user, one client with id 1, and `sales` rows in ventes with ids 1 to sales.
// This gives each copy a sales count to compare.
void fillShop(int sales)
{
    UserDB().createDefaultUser();
    sql::exec(QStringLiteral("INSERT INTO clients (id, nom, telephone, createdAt) VALUES (1, 'Awa', '70000000', 1000)"));
    // Each id is bound through the ? placeholder.
    for (int i = 1; i <= sales; ++i)
        sql::exec(
            QStringLiteral("INSERT INTO ventes (id, clientId, date, total, createdAt) VALUES (?, 1, 1700000000000, 500.0, 1)"),
            { i });
}

// A "usb" folder under the environment's root, created if missing.
QString usbFolder(const TestEnv& env)
{
    const QString folder = env.root() + QStringLiteral("/usb");
    QDir().mkpath(folder);
    return folder;
}

// The settings screen, shown on its automatic backups' tab.
std::unique_ptr<SettingsPage> openSection()
{
    // Null when the created screen is not a SettingsPage. The caller checks it.
    std::unique_ptr<SettingsPage> page(qobject_cast<SettingsPage*>(screens::create(QStringLiteral("Paramètres"), {})));
    if (!page)
        return page;
    page->resize(1100, 760);
    page->show();
    // Index 3 is the automatic backups tab, as settingsSectionSavesAndRefuses checks by its text.
    page->tabBar()->setCurrentIndex(3);
    return page;
}

// Finds a named child of the given widget type.
template <typename W> W* child(QWidget* root, const char* name) { return root->findChild<W*>(QLatin1String(name)); }

} // namespace

// Each test builds its own TestEnv on the stack, so the environment lasts only for that test.
class TestAutoBackupScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupApplication(*qApp); }
    // Clears recorded dialog requests and answers from earlier tests.
    void init() { Dialogs::clear(); }

    void settingsSectionSavesAndRefuses()
    {
        TestEnv env(kNow);
        auto page = openSection();
        QVERIFY(page);
        QCOMPARE(page->tabBar()->tabText(3), QStringLiteral("Sauvegardes automatiques"));
        AutoBackupSection* section = page->autoBackupSection();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // The defaults.
        QCOMPARE(QDir::fromNativeSeparators(child<QLineEdit>(section, "autoBackupFolder")->text()),
            AutoBackupSettings::defaultFolder());
        QCOMPARE(child<QSpinBox>(section, "autoBackupKeep")->value(), 30);
        QVERIFY(child<QCheckBox>(section, "autoBackupAtClosing")->isChecked());
        QVERIFY(!child<QCheckBox>(section, "autoBackupDaily")->isChecked());
        // The time field is disabled while daily copies are off.
        QVERIFY(!child<QTimeEdit>(section, "autoBackupTime")->isEnabled());

        // The folder comes from the folder chooser.
        const QString usb = usbFolder(env);
        // The next folder chooser returns this path.
        Dialogs::setNextFileName(usb);
        QTest::mouseClick(child<QPushButton>(section, "autoBackupChooseFolder"), Qt::LeftButton);
        QCOMPARE(Dialogs::lastRequest()->kind, QStringLiteral("folder"));
        QCOMPARE(QDir::fromNativeSeparators(child<QLineEdit>(section, "autoBackupFolder")->text()), usb);
        child<QSpinBox>(section, "autoBackupKeep")->setValue(5);
        // Unchecks the closing copy, which is on by default, leaving neither schedule chosen.
        QTest::mouseClick(child<QCheckBox>(section, "autoBackupAtClosing"), Qt::LeftButton);
        // Neither choice: refused, nothing saved.
        QTest::mouseClick(child<QPushButton>(section, "autoBackupSaveButton"), Qt::LeftButton);
        QCOMPARE(test::shownMessage(section, QStringLiteral("autoBackupError")),
            QStringLiteral("Choisissez quand faire les copies: à la fermeture, chaque jour, ou les deux"));
        // The refusal saved nothing: the stored folder is still the default.
        QCOMPARE(AutoBackupSettings::load().folder, AutoBackupSettings::defaultFolder());

        QTest::mouseClick(child<QCheckBox>(section, "autoBackupDaily"), Qt::LeftButton);
        // Checking daily enables the time field.
        QVERIFY(child<QTimeEdit>(section, "autoBackupTime")->isEnabled());
        child<QTimeEdit>(section, "autoBackupTime")->setTime(QTime(18, 30));
        // Enter saves the form.
        child<QSpinBox>(section, "autoBackupKeep")->setFocus();
        QTest::keyClick(child<QSpinBox>(section, "autoBackupKeep"), Qt::Key_Return);
        // An empty message means the save was accepted.
        QCOMPARE(test::shownMessage(section, QStringLiteral("autoBackupError")), QString());
        const AutoBackupSettings saved = AutoBackupSettings::load();
        QCOMPARE(saved.folder, usb);
        QCOMPARE(saved.keep, 5);
        QVERIFY(!saved.atClosing);
        QVERIFY(saved.daily);
        QCOMPARE(saved.dailyTime, QTime(18, 30));
        QCOMPARE(test::toastText(section), QStringLiteral("Réglages des sauvegardes enregistrés"));

        // Escape puts the saved values back.
        child<QSpinBox>(section, "autoBackupKeep")->setValue(9);
        // Escape restores 5, the saved value, not the default of 30.
        QTest::keyClick(child<QSpinBox>(section, "autoBackupKeep"), Qt::Key_Escape);
        QCOMPARE(child<QSpinBox>(section, "autoBackupKeep")->value(), 5);
    }

    // "Sauvegarder maintenant" makes a copy and turns the status line green; a removed key turns it red.
    void backupNowAndStatus()
    {
        TestEnv env(kNow);
        fillShop(3);
        const QString usb = usbFolder(env);
        auto page = openSection();
        AutoBackupSection* section = page->autoBackupSection();
        QVERIFY(section->statusLine()->isAlert());
        QCOMPARE(section->statusLine()->headline(), QStringLiteral("Aucune sauvegarde pour l'instant"));
        child<QLineEdit>(section, "autoBackupFolder")->setText(usb);
        // The spy exists before the click, so a fast emission is not missed.
        QSignalSpy done(section, &AutoBackupSection::backupFinished);
        QTest::mouseClick(child<QPushButton>(section, "autoBackupNowButton"), Qt::LeftButton);
        QVERIFY(done.wait(30000));
        // The file name is built from the pinned clock.
        QVERIFY(QFile::exists(usb + QStringLiteral("/velmora-2026-12-15-1015.db")));
        QVERIFY(!section->statusLine()->isAlert());
        QCOMPARE(section->statusLine()->headline(), QStringLiteral("Dernière sauvegarde : 15/12/2026 à 10:15 (%1)").arg(usb));

        QVERIFY(QDir(usb).removeRecursively());
        // The clock moves on before the second attempt, into the now-missing folder.
        Clock::advance(60000);
        QTest::mouseClick(child<QPushButton>(section, "autoBackupNowButton"), Qt::LeftButton);
        QVERIFY(done.wait(30000));
        QVERIFY(section->statusLine()->isAlert());
        // The failure detail carries the reason with the folder path.
        QVERIFY(section->statusLine()->detail().contains(QStringLiteral("dossier introuvable: %1").arg(usb)));
        QVERIFY(test::toastText(section).startsWith(QStringLiteral("Erreur: dossier introuvable")));
    }

    // Two copies, a day apart, are taken directly. The dialog lists them newest first with their
    // sales counts. Restoring the older one brings ventes back to its count and keeps one copy of
    // the replaced database beside it.
    void restoreDialogListsAndRestores()
    {
        TestEnv env(kNow);
        fillShop(3);
        const QString usb = usbFolder(env);
        AutoBackupSettings s = AutoBackupSettings::load();
        s.folder = usb;
        s.save();
        // This copy holds 3 sales. The next one holds 4, and the live database ends with 5.
        QVERIFY(LocalBackup::takeCopy(env.databasePath(), usb, kNow.addDays(-1), 30).success);
        sql::exec(QStringLiteral("INSERT INTO ventes (id, clientId, date, total, createdAt) VALUES (4, 1, 1, 500.0, 1)"));
        QVERIFY(LocalBackup::takeCopy(env.databasePath(), usb, kNow, 30).success);
        sql::exec(QStringLiteral("INSERT INTO ventes (id, clientId, date, total, createdAt) VALUES (5, 1, 1, 500.0, 1)"));

        auto page = openSection();
        QTest::mouseClick(child<QPushButton>(page->autoBackupSection(), "restoreLocalCopyButton"), Qt::LeftButton);
        auto* dialog = test::visibleDialog<CustomDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("localRestoreDialog"));
        auto* panel = qobject_cast<LocalRestorePanel*>(dialog->content());
        QVERIFY(panel);
        // The panel reads the folder asynchronously.
        QTRY_VERIFY(panel->isLoaded());
        DataTable* table = panel->table();
        // Column 0 is the copy's time, column 1 its formatted size and column 2 its sales count.
        QCOMPARE(test::columnTexts(table, 0), (QStringList { "15/12/2026 à 10:15", "14/12/2026 à 10:15" }));
        QCOMPARE(test::columnTexts(table, 2), (QStringList { "4", "3" }));
        QCOMPARE(table->cellText(1, 1), BackupService::formatFileSize(QFileInfo(usb + "/velmora-2026-12-14-1015.db").size()));

        // Refusing the confirmation changes nothing.
        Dialogs::setNextAnswer(false);
        // Row 1 is the older copy. Return on it asks for confirmation.
        table->setCurrentRow(1);
        table->view()->setFocus();
        QTest::keyClick(table->view(), Qt::Key_Return);
        QCOMPARE(Dialogs::lastRequest()->title, QStringLiteral("Restaurer la copie locale"));
        QVERIFY(Dialogs::lastRequest()->message.contains(QStringLiteral("la copie du 14/12/2026 à 10:15")));
        // The refusal left all 5 sales in place.
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), qint64(5));

        Dialogs::setNextAnswer(true);
        QSignalSpy finished(panel, &LocalRestorePanel::restoreFinished);
        // Column 3 holds the row actions, and "restore" is used this time.
        QVERIFY(test::clickTableAction(table, 1, 3, QStringLiteral("restore")));
        QVERIFY(finished.wait(30000));
        // The first argument is success. The second is the message, shown if it failed.
        QVERIFY2(finished.first().at(0).toBool(), qPrintable(finished.first().at(1).toString()));
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), qint64(3));
        QVERIFY(test::toastText(page->autoBackupSection()).startsWith(QStringLiteral("Copie restaurée avec succès")));
        // Exactly one copy of the replaced database is kept, next to it.
        const QStringList kept = QDir(QFileInfo(env.databasePath()).absolutePath())
                                     .entryList({ QStringLiteral("data1-avant-restauration-*.db") }, QDir::Files);
        QCOMPARE(kept.size(), 1);
    }

    // Each row gives the age of the last success, whether a later attempt failed, and the expected
    // colour and headline. A failure turns the line red even after a copy two days old.
    void dashboardStatus_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<QString>("headline");
        QTest::newRow("recent copy") << 1 << false << false << "Dernière sauvegarde : 14/12/2026 à 10:15 (E:/Sauvegardes)";
        QTest::newRow("ten days") << 10 << false << true << "Aucune sauvegarde depuis 10 jours";
        QTest::newRow("last attempt failed") << 2 << true << true << "Aucune sauvegarde depuis 2 jours";
    }

    void dashboardStatus()
    {
        QFETCH(int, daysAgo);
        QFETCH(bool, failed);
        QFETCH(bool, alert);
        QFETCH(QString, headline);
        TestEnv env(kNow);
        BackupStatus::recordSuccess(kNow.addDays(-daysAgo), QStringLiteral("E:/Sauvegardes"));
        if (failed)
            BackupStatus::recordFailure(kNow.addSecs(-60), QStringLiteral("dossier introuvable: E:/Sauvegardes"));
        DashboardPage page;
        QVERIFY(test::showLoaded(page, { 1100, 760 }));
        BackupStatusLine* line = page.backupStatus();
        QVERIFY(line->isVisible());
        QCOMPARE(line->isAlert(), alert);
        QCOMPARE(test::labelText(&page, QStringLiteral("backupStatusHeadline")), headline);
        // The detail names the failure only when there was one.
        QCOMPARE(line->detail().contains(QStringLiteral("dossier introuvable: E:/Sauvegardes")), failed);
        // The line is read again with the figures.
        BackupStatus::recordSuccess(kNow, QStringLiteral("E:/Sauvegardes"));
        // F5 reloads the dashboard's figures, and the status line with them.
        QTest::keyClick(&page, Qt::Key_F5);
        QTRY_COMPARE(test::labelText(&page, QStringLiteral("backupStatusHeadline")),
            QStringLiteral("Dernière sauvegarde : 15/12/2026 à 10:15 (E:/Sauvegardes)"));
        QVERIFY(!line->isAlert());
    }

    // The shell's timer reads the pinned clock; closing the window makes the closing copy.
    void shellTimerAndClosingCopy()
    {
        // The clock starts a minute before the daily time set below.
        TestEnv env(QDateTime(QDate(2026, 12, 15), QTime(17, 59)));
        fillShop(2);
        const QString usb = usbFolder(env);
        AutoBackupSettings s = AutoBackupSettings::load();
        s.folder = usb;
        s.daily = true;
        s.dailyTime = QTime(18, 0);
        s.atClosing = true;
        s.save();
        DatabaseService().database();

        auto app = std::make_unique<MyApp>();
        QTimer* timer = app->autoBackupTimer();
        QVERIFY(timer->isActive());
        // The shell checks every 30000 ms. The test shortens the interval so checks come quickly.
        QCOMPARE(timer->interval(), 30000);
        QSignalSpy finished(app->autoBackup(), &AutoBackup::finished);
        timer->setInterval(10);
        QTest::qWait(100);
        // Before the daily time, no run starts.
        QCOMPARE(finished.count(), 0); // 17:59: not yet
        // Past the daily time, the next check starts one run.
        Clock::pin(QDateTime(QDate(2026, 12, 15), QTime(18, 0, 10)));
        QVERIFY(finished.wait(30000));
        // Waits through more checks to show no second run starts that day.
        QTest::qWait(100);
        QCOMPARE(finished.count(), 1); // once a day
        QCOMPARE(QDir(usb).entryList(QDir::Files), QStringList { QStringLiteral("velmora-2026-12-15-1800.db") });

        Clock::pin(QDateTime(QDate(2026, 12, 15), QTime(19, 5)));
        app->show();
        // The closing copy finishes within close(), since the count is checked at once without
        // waiting.
        app->close();
        QCOMPARE(finished.count(), 2);
        QCOMPARE(QDir(usb).entryList(QDir::Files, QDir::Name),
            (QStringList { "velmora-2026-12-15-1800.db", "velmora-2026-12-15-1905.db" }));
        // Closing stops the timer.
        QVERIFY(!timer->isActive());
    }

    // Signed in to the backup server, the same run sends a server backup; the password is not kept.
    void serverBackupOnTheSameSchedule()
    {
        TestEnv env(kNow);
        fillShop(2);
        test::ServerProcess server;
        QVERIFY(server.start());
        // addUser returns 0 here when the account was added.
        QCOMPARE(server.addUser(QStringLiteral("boutique"), QStringLiteral("motdepasse-serveur")), 0);
        Settings::setValue(QString::fromLatin1(Settings::kServerBaseUrl), server.baseUrl());
        // waitFor runs the callback-based call and waits until done is called. Its result is
        // checked for presence before use.
        const auto login = test::waitFor<BackupLogin>([](QObject* context, std::function<void(BackupLogin)> done) {
            BackupService::login(QStringLiteral("boutique"), QStringLiteral("motdepasse-serveur"), context, std::move(done));
        });
        QVERIFY(login && login->session);
        const QString usb = usbFolder(env);
        AutoBackupSettings s = AutoBackupSettings::load();
        s.folder = usb;
        s.toServer = true;
        s.save();

        AutoBackup backup;
        QSignalSpy finished(&backup, &AutoBackup::finished);
        // start returns true when a run has begun.
        QVERIFY(backup.start(AutoBackup::Trigger::Manual));
        QVERIFY(finished.wait(30000));
        // The first argument of the first emission holds the Outcome.
        const auto outcome = finished.first().first().value<AutoBackup::Outcome>();
        QVERIFY2(outcome.success, qPrintable(outcome.reason));
        // "where" names both the folder and the server.
        QCOMPARE(outcome.where, QStringLiteral("%1 et serveur de sauvegarde").arg(usb));
        const auto list = test::waitFor<std::optional<QList<Backup>>>(
            [](QObject* context, std::function<void(std::optional<QList<Backup>>)> done) {
                BackupService::getBackups(context, std::move(done));
            });
        QVERIFY(list && *list);
        QCOMPARE((*list)->size(), 1);
        QCOMPARE((*list)->first().description.value_or(QString()), QStringLiteral("Sauvegarde automatique"));
        // Nothing of the login is in the preferences: only the token, in memory.
        QSettings settings;
        // Every stored preference is checked for the password and for the current token.
        for (const QString& key : settings.allKeys())
            QVERIFY2(!settings.value(key).toString().contains(QStringLiteral("motdepasse-serveur"))
                    && !settings.value(key).toString().contains(BackupConfig::token().value_or(QStringLiteral("-"))),
                qPrintable(key));

        // Without a session, only the local copy is made; the run still succeeds.
        BackupConfig::clearToken();
        Clock::advance(60000);
        QVERIFY(backup.start(AutoBackup::Trigger::Manual));
        QVERIFY(finished.wait(30000));
        // Only the folder is named, and the run still reports success.
        QCOMPARE(finished.last().first().value<AutoBackup::Outcome>().where, usb);
    }
};

// Generates main(), which runs every private slot as a test.
QTEST_MAIN(TestAutoBackupScreens)
#include "test_auto_backup_screens.moc"
