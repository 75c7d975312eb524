// Automatic local copies: a copy taken while another connection writes holds every sale
// committed before it began and is a valid database; rotation; a missing or read-only folder is a
// red status and changes nothing else; restoring a copy; the status line and the daily schedule.
#include "accounts/user_db.h"
#include "backups/auto_backup.h"
#include "backups/backup_status.h"
#include "backups/local_backup.h"
#include "backups/local_copy_db.h"
#include "backups/local_restore.h"
#include "database/database_service.h"
#include "database/scoped_connection.h"
#include "database/sql.h"
#include "support/async_wait.h"
#include "support/db_probe.h"
#include "support/test_env.h"
#include "util/clock.h"
#include "util/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <atomic>
#include <thread>

#include <unistd.h>

using namespace velmora;
using velmora::test::TestEnv;

namespace {

// Pinned moment for most tests; copy names are built from it as velmora-yyyy-MM-dd-hhmm.db, so
// 15/12/2026 10:15 gives velmora-2026-12-15-1015.db, and statusLine measures every age back from
// it.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 15, 0));

// Builds the insert as text with the id in it, so each id is unique; date and total follow from
// the id, e.g. id 4 gives date 1700000000004 and total 400.
QString insertSale(qint64 id)
{
    return QStringLiteral("INSERT INTO ventes (id, clientId, date, total, createdAt) VALUES (%1, 1, %2, %3, 1)")
        .arg(id)
        .arg(1700000000000 + id)
        .arg(100.0 * double(id));
}

// A shop with an administrator, a client, a product and sales 1..sales; padding rows in
// the expenses make the file a few hundred pages, so that a copy takes many steps.
void fillShop(int sales, int padding = 0)
{
    // Puts the administrator in the users table before any client or sale, so the users table has
    // a row when it is compared after a restore.
    UserDB().createDefaultUser();
    sql::exec(QStringLiteral("INSERT INTO clients (id, nom, telephone, createdAt) VALUES (1, 'Awa', '70000000', 1000)"));
    // All sales and padding rows go in one transaction, so the file is filled with a single commit
    // before any copy starts.
    DatabaseService::transaction([&] {
        for (int i = 1; i <= sales; ++i)
            sql::exec(insertSale(i));
        // Each padding row carries 400 copies of one letter chosen by i % 26 from 'a', e.g. i = 1
        // gives 'b' and i = 26 gives 'a'; 300 rows add about 120 KB of text.
        for (int i = 1; i <= padding; ++i)
            sql::exec(QStringLiteral("INSERT INTO depenses (description, montant, date, createdAt) VALUES (?, 10.0, 1, 1)"),
                { QString(400, QLatin1Char('a' + i % 26)) });
    });
}

// SHA-256 of the whole file, used to show the database bytes did not change; an unreadable file
// gives an empty array.
QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Opens its own connection on the given file, so the ids come from that copy and not from the
// shared database; they are returned as strings in ascending id order.
QStringList saleIds(const QString& path)
{
    ScopedConnection copy(path, true);
    QStringList ids;
    QSqlQuery q = sql::exec(copy.database(), QStringLiteral("SELECT id FROM ventes ORDER BY id"));
    while (q.next())
        ids << q.value(0).toString();
    return ids;
}

// Always the same path under the test root; mkpath succeeds when the folder already exists, so
// repeated calls are harmless.
QString backupFolder(const TestEnv& env)
{
    const QString folder = env.root() + QStringLiteral("/usb");
    QDir().mkpath(folder);
    return folder;
}

// Loads the stored settings, changes only folder and keep, and saves them, so an AutoBackup run
// later reads this folder.
void useFolder(const QString& folder, int keep = 30)
{
    AutoBackupSettings s = AutoBackupSettings::load();
    s.folder = folder;
    s.keep = keep;
    s.save();
}

// The spy exists before start(), so a finished signal sent during start() is still caught; a
// refused start and a 30 s timeout both give nullopt, and the outcome is the first argument of the
// first emission.
std::optional<AutoBackup::Outcome> runOnce(AutoBackup& backup, AutoBackup::Trigger trigger = AutoBackup::Trigger::Manual)
{
    QSignalSpy finished(&backup, &AutoBackup::finished);
    if (!backup.start(trigger))
        return std::nullopt;
    if (!finished.wait(30000))
        return std::nullopt;
    return finished.first().first().value<AutoBackup::Outcome>();
}

// Creates or truncates the file to a single byte; such a file has a copy's name at most but is no
// database.
void touch(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
}

} // namespace

// QtTest runs each private slot as a test; a slot ending in _data supplies the rows that QFETCH
// reads in the slot of the same name.
class TestLocalBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Writes land between the steps of the copy (each write makes it start again): the copy
    // still ends, passes integrity_check and holds the sales committed before it began.
    void copyBetweenWritesOfAnotherConnection()
    {
        TestEnv env;
        // 20 sales and 300 padding rows, so the file spans many pages and the copy needs many
        // steps of four pages.
        fillShop(20, 300);
        const QString target = env.root() + QStringLiteral("/copy.db");
        int steps = 0;
        qint64 next = 21;
        LocalCopyDB::Options options;
        // Four pages per step keeps each step small, so the callback below runs many times during
        // one copy.
        options.pagesPerStep = 4;
        // Called between copy steps; the first five calls each insert one sale, 21 to 25, through
        // the shared connection, and later calls only count.
        options.between = [&] {
            ++steps;
            if (next <= 25) // the shared connection is another connection than the copy's
                sql::exec(insertSale(next++));
        };
        // The copy reads the database file through its own connection while the callback writes
        // through the shared one.
        const LocalCopyDB::Result result = LocalCopyDB::onlineCopy(env.databasePath(), target, options);
        QVERIFY2(result.ok, qPrintable(result.error));
        // More than five steps means steps ran after the fifth write, so the copy finished after
        // the last insert.
        QVERIFY(steps > 5);
        // next ends at 26 only if exactly five inserts ran, ids 21 to 25.
        QCOMPARE(next, qint64(26));
        QCOMPARE(LocalCopyDB::integrityCheck(target), QStringLiteral("ok"));
        const QStringList ids = saleIds(target);
        for (int i = 1; i <= 20; ++i)
            QVERIFY(ids.contains(QString::number(i)));
        // A copy restarted after the last write holds that write too.
        QCOMPARE(ids.size(), 25);
    }

    // The same with a writer on its own thread committing sales while the copy runs.
    void copyWhileAnotherThreadWrites()
    {
        TestEnv env;
        fillShop(50, 300);
        const QString folder = backupFolder(env);
        const QString path = env.databasePath();
        // The writer spins on this flag, so its inserts start only once the main thread is about
        // to copy.
        std::atomic<bool> copyStarted { false };
        // Counts inserts that succeeded; atomic because the writer thread increments it while the
        // main thread reads it after join.
        std::atomic<int> written { 0 };
        std::thread writer([&] {
            // The writer opens its own connection inside its thread, as Qt SQL connections are
            // used only from the thread that made them.
            ScopedConnection connection(path, false);
            while (!copyStarted.load())
                std::this_thread::yield();
            // One hundred inserts with 300 µs pauses spread the writes over the time the copy
            // runs.
            for (int i = 51; i <= 150; ++i) {
                QSqlQuery q(connection.database());
                if (q.exec(insertSale(i)))
                    ++written;
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });
        copyStarted = true;
        // Copy at kNow into the folder with a keep of 30, so rotation removes nothing here.
        const LocalBackup::Outcome outcome = LocalBackup::takeCopy(path, folder, kNow, 30);
        // Joined before any check, so written holds its final count.
        writer.join();
        QVERIFY2(outcome.success, qPrintable(outcome.reason));
        QCOMPARE(written.load(), 100); // no sale was refused while the copy ran
        // The name comes from kNow: 2026-12-15 at 10:15 gives velmora-2026-12-15-1015.db.
        QCOMPARE(QFileInfo(outcome.path).fileName(), QStringLiteral("velmora-2026-12-15-1015.db"));
        QCOMPARE(LocalCopyDB::integrityCheck(outcome.path), QStringLiteral("ok"));
        const QStringList ids = saleIds(outcome.path);
        // Only sales 1 to 50 are required; how many of 51 to 150 reach the copy depends on timing.
        for (int i = 1; i <= 50; ++i)
            QVERIFY(ids.contains(QString::number(i)));
        // The folder holds only the finished copy, with no extra file left beside it.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList { QStringLiteral("velmora-2026-12-15-1015.db") });
    }

    void rotation_data()
    {
        QTest::addColumn<QStringList>("copies");
        QTest::addColumn<int>("keep");
        QTest::addColumn<QString>("newest");
        QTest::addColumn<QStringList>("left");
        // Five copies a day apart, all at 18:00, named so that name order is age order.
        const QStringList five { "velmora-2026-12-11-1800.db", "velmora-2026-12-12-1800.db", "velmora-2026-12-13-1800.db",
            "velmora-2026-12-14-1800.db", "velmora-2026-12-15-1800.db" };
        // A keep of 3 removes the two oldest, 11 and 12 December.
        QTest::newRow("keeps the three newest")
            << five << 3 << QStringLiteral("velmora-2026-12-15-1800.db") << QStringList { five[2], five[3], five[4] };
        QTest::newRow("count above the copies") << five << 30 << QStringLiteral("velmora-2026-12-15-1800.db") << five;
        // Zero still keeps the file passed as newest.
        QTest::newRow("a count of 0 still keeps the newest")
            << five << 0 << QStringLiteral("velmora-2026-12-15-1800.db") << QStringList { five[4] };
        // The clock was set back: the copy just made has the oldest name but is the newest.
        QTest::newRow("newest kept whatever its name")
            << (five + QStringList { "velmora-2026-01-01-0900.db" }) << 2 << QStringLiteral("velmora-2026-01-01-0900.db")
            << QStringList { "velmora-2026-01-01-0900.db", five[4] };
    }

    void rotation()
    {
        QFETCH(QStringList, copies);
        QFETCH(int, keep);
        QFETCH(QString, newest);
        QFETCH(QStringList, left);
        TestEnv env;
        const QString folder = backupFolder(env);
        // Files that are no copies are never touched, nor are unfinished copies.
        const QStringList others { "notes.txt", "velmora-2026-12-10-1800.db.tmp", "velmora-2026-12-10.db", "data1.db" };
        // Every file, copy or not, is a one-byte file; rotate works from names and not from
        // contents here.
        for (const QString& name : copies + others)
            touch(QDir(folder).filePath(name));
        // The newest copy is given as a full path inside the folder.
        LocalBackup::rotate(folder, keep, QDir(folder).filePath(newest));
        // The files that are not copies are expected to stay; the list is sorted because entryList
        // with QDir::Name returns names in sorted order.
        QStringList expected = left + others;
        expected.sort();
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), expected);
    }

    // Copies made at three times with a count of 2: the two latest stay, and each run sets the status.
    void runsRotateAndRecord()
    {
        TestEnv env;
        fillShop(3);
        const QString folder = backupFolder(env);
        // A keep of 2 makes the third run remove the first copy.
        useFolder(folder, 2);
        AutoBackup backup;
        // Runs at 08:30, 09:30 and 10:30 make copies named 0830, 0930 and 1030; the third run
        // removes 0830.
        for (int hour : { 8, 9, 10 }) {
            Clock::pin(QDateTime(QDate(2026, 12, 15), QTime(hour, 30)));
            const auto outcome = runOnce(backup);
            QVERIFY(outcome && outcome->success);
            // where is the folder the copy went to, taken from the settings saved above.
            QCOMPARE(outcome->where, folder);
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
            (QStringList { "velmora-2026-12-15-0930.db", "velmora-2026-12-15-1030.db" }));
        // The status is read at the pinned 10:30, so the headline shows the last run's time and
        // folder with no alert.
        const BackupStatus::Line line = BackupStatus::line(Clock::now());
        QVERIFY(!line.alert);
        QCOMPARE(line.headline, QStringLiteral("Dernière sauvegarde : 15/12/2026 à 10:30 (%1)").arg(folder));
    }

    void unusableFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // Each row names how the folder is broken and a phrase the failure reason and the status
        // detail must both contain.
        QTest::newRow("missing (key removed)") << "missing"
                                               << "dossier introuvable";
        QTest::newRow("a file, not a folder") << "file"
                                              << "n'est pas un dossier";
        QTest::newRow("read-only") << "readonly"
                                   << "lecture seule";
    }

    // The attempt fails with its reason, the status turns red, and the database, the folder's
    // files and the last good copy stay as they were.
    void unusableFolder()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        TestEnv env;
        fillShop(5);
        const QString good = backupFolder(env);
        useFolder(good);
        AutoBackup backup;
        // A good copy a day earlier, 14/12/2026 at 10:15, gives the status a last success to
        // report once the next run fails.
        Clock::pin(kNow.addDays(-1));
        QVERIFY(runOnce(backup)->success);
        Clock::pin(kNow);

        // For the missing kind nothing is created at this path.
        QString folder = env.root() + QStringLiteral("/gone");
        if (kind == QLatin1String("file")) {
            // A plain file sits where the folder should be.
            touch(folder);
        } else if (kind == QLatin1String("readonly")) {
            QDir().mkpath(folder);
            touch(folder + QStringLiteral("/old.txt"));
            // Owner read and execute only: the folder can be listed but no file can be created in
            // it.
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            // The superuser writes through permissions: a folder of /proc refuses every new file.
            if (::geteuid() == 0)
                folder = QStringLiteral("/proc/self");
        }
        // Listed only when the path is a folder; for the missing and file kinds there is nothing
        // to compare, so the list is empty.
        const QStringList before
            = QFileInfo(folder).isDir() ? QDir(folder).entryList(QDir::AllEntries | QDir::System) : QStringList();
        const QByteArray database = digest(env.databasePath());
        const QStringList goodBefore = QDir(good).entryList(QDir::Files);
        useFolder(folder);

        // The failure comes back through the finished signal: start() accepts the run and the
        // outcome reports it.
        const auto outcome = runOnce(backup);
        QVERIFY(outcome);
        QVERIFY(!outcome->success);
        QVERIFY2(outcome->reason.contains(reason), qPrintable(outcome->reason));
        // A failed run reports no copy path.
        QVERIFY(outcome->copyPath.isEmpty());
        const BackupStatus::Line line = BackupStatus::line(Clock::now());
        QVERIFY(line.alert);
        // One day from the last success on 14/12 at 10:15 to the pinned 15/12 at 10:15 gives
        // "depuis 1 jour".
        QCOMPARE(line.headline, QStringLiteral("Aucune sauvegarde depuis 1 jour"));
        QVERIFY(line.detail.contains(QStringLiteral("Dernière sauvegarde : 14/12/2026 à 10:15 (%1)").arg(good)));
        QVERIFY2(line.detail.contains(reason), qPrintable(line.detail));

        QCOMPARE(digest(env.databasePath()), database);
        // The listing is compared only for the test's own folder; as superuser the folder is
        // /proc/self, whose entries are not the test's.
        if (kind != QLatin1String("missing") && QFileInfo(folder).isDir() && ::geteuid() != 0)
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System), before);
        // For the missing kind the run must not create the folder.
        QVERIFY(!QFileInfo::exists(env.root() + QStringLiteral("/gone")) || kind != QLatin1String("missing"));
        QCOMPARE(QDir(good).entryList(QDir::Files), goodBefore);
        // Gives the owner write permission back on the test's folder, undoing the read-only
        // setting; for the other kinds the path is a file or absent.
        QFile::setPermissions(
            env.root() + QStringLiteral("/gone"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // A copy restored: its rows come back, the current file is kept aside with the later rows,
    // and the shop profile stays.
    void restoreCopy()
    {
        TestEnv env;
        fillShop(3);
        // The shop profile exists before the copy with the name 'Chez Awa'.
        sql::exec(QStringLiteral("INSERT INTO boutique (id, nom) VALUES (1, 'Chez Awa')"));
        const QString folder = backupFolder(env);
        // The copy holds sales 1 to 3, the client named 'Awa' and the shop named 'Chez Awa'.
        const LocalBackup::Outcome copy = LocalBackup::takeCopy(env.databasePath(), folder, kNow, 30);
        QVERIFY2(copy.success, qPrintable(copy.reason));
        // Snapshot of the three tables as the copy holds them, compared after the restore.
        const QString restoredTables
            = test::snapshot({ QStringLiteral("ventes"), QStringLiteral("clients"), QStringLiteral("users") });

        // Changes made after the copy: two sales, a client rename and a shop rename.
        sql::exec(insertSale(4));
        sql::exec(insertSale(5));
        sql::exec(QStringLiteral("UPDATE clients SET nom = 'Awa Traoré' WHERE id = 1"));
        sql::exec(QStringLiteral("UPDATE boutique SET nom = 'Boutique Awa' WHERE id = 1"));
        Clock::pin(kNow.addSecs(3600));

        // waitFor passes a context object and a completion callback to the asynchronous restore
        // and hands back what the callback delivers.
        const auto result = test::waitFor<BackupResult>([&](QObject* context, std::function<void(BackupResult)> done) {
            restoreLocalCopy(copy.path, context, std::move(done));
        });
        QVERIFY(result);
        QVERIFY2(result->success, qPrintable(result->failureText()));
        // The restored tables match the copy, so sales 4 and 5 and the client rename are gone.
        QCOMPARE(
            test::snapshot({ QStringLiteral("ventes"), QStringLiteral("clients"), QStringLiteral("users") }), restoredTables);
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), qint64(3));
        QSqlQuery shop = sql::exec(QStringLiteral("SELECT nom FROM boutique"));
        QVERIFY(shop.next());
        // The shop keeps its later name, so the boutique table is not taken from the copy.
        QCOMPARE(shop.value(0).toString(), QStringLiteral("Boutique Awa"));

        // The file as it was before the restore, beside the database.
        QVERIFY(result->safetyCopy.startsWith(Paths::appSupportDir()));
        QCOMPARE(saleIds(result->safetyCopy), (QStringList { "1", "2", "3", "4", "5" }));
        // The copy itself is untouched.
        QCOMPARE(saleIds(copy.path), (QStringList { "1", "2", "3" }));
    }

    void restoreRefusesWhatIsNoCopy()
    {
        TestEnv env;
        fillShop(2);
        // Named like a copy but filled with 4096 'z' bytes, so its name looks like a copy while
        // its contents are no database.
        const QString bogus = env.root() + QStringLiteral("/velmora-2026-12-15-1015.db");
        QFile f(bogus);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'z'));
        f.close();
        // Snapshot with no table list, compared after the failed restore to show nothing changed.
        const QString before = test::snapshot();
        const auto result = test::waitFor<BackupResult>(
            [&](QObject* context, std::function<void(BackupResult)> done) { restoreLocalCopy(bogus, context, std::move(done)); });
        QVERIFY(result);
        QVERIFY(!result->success);
        // The failure text begins with the fixed restore prefix.
        QVERIFY(result->failureText().startsWith(QStringLiteral("Erreur lors de la restauration: ")));
        QCOMPARE(test::snapshot(), before);
    }

    void listedCopies()
    {
        TestEnv env;
        fillShop(4);
        const QString folder = backupFolder(env);
        // First copy at kNow holds four sales.
        QVERIFY(LocalBackup::takeCopy(env.databasePath(), folder, kNow, 30).success);
        sql::exec(insertSale(5));
        // A day later, after a fifth sale, a second copy holds five.
        QVERIFY(LocalBackup::takeCopy(env.databasePath(), folder, kNow.addDays(1), 30).success);
        touch(QDir(folder).filePath(QStringLiteral("velmora-2026-12-01-0800.db"))); // not a database
        // The list comes back newest first by the time in each name: 16/12, 15/12, then the
        // one-byte file dated 01/12.
        const QList<LocalCopy> copies = LocalBackup::listCopies(folder, true);
        QCOMPARE(copies.size(), 3);
        QCOMPARE(copies[0].takenAt, QDateTime(QDate(2026, 12, 16), QTime(10, 15)));
        // Each entry counts the sales in its copy.
        QCOMPARE(copies[0].sales, qint64(5));
        QCOMPARE(copies[1].sales, qint64(4));
        QCOMPARE(copies[1].bytes, QFileInfo(copies[1].path).size());
        // The one-byte file cannot be read as a database, so its sale count is -1.
        QCOMPARE(copies[2].sales, qint64(-1));
    }

    void statusLine_data()
    {
        // Ages are minutes before kNow; for example 120 gives 15/12/2026 at 08:15.
        QTest::addColumn<qint64>("successAgoMin"); // -1: none
        QTest::addColumn<qint64>("failureAgoMin"); // -1: none
        QTest::addColumn<bool>("alert");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("detail");
        const QString last = QStringLiteral("Dernière sauvegarde : 15/12/2026 à 08:15 (E:/Sauvegardes)");
        QTest::newRow("never") << qint64(-1) << qint64(-1) << true << "Aucune sauvegarde pour l'instant"
                               << "";
        QTest::newRow("two hours ago") << qint64(120) << qint64(-1) << false << last << "";
        // The failure 600 minutes ago, at 00:15, is older than the success at 08:15, so there is
        // no alert.
        QTest::newRow("an older failure does not count") << qint64(120) << qint64(600) << false << last << "";
        // Exactly 7 × 1440 minutes back is 08/12 at 10:15 and is not yet an alert.
        QTest::newRow("exactly seven days") << qint64(7 * 1440) << qint64(-1) << false
                                            << "Dernière sauvegarde : 08/12/2026 à 10:15 (E:/Sauvegardes)"
                                            << "";
        // One more minute, 10:14, raises the alert; the success moves to the detail and the
        // headline counts 7 days.
        QTest::newRow("past seven days") << qint64(7 * 1440 + 1) << qint64(-1) << true << "Aucune sauvegarde depuis 7 jours"
                                         << "Dernière sauvegarde : 08/12/2026 à 10:14 (E:/Sauvegardes)";
        // A failure at 10:10, newer than the 08:15 success, raises the alert while the headline
        // still shows the success.
        QTest::newRow("last attempt failed today")
            << qint64(120) << qint64(5) << true << last << "Échec de la dernière tentative (15/12/2026 à 10:10) : disque plein";
        // When both apply, the headline gives the days since success and the detail joins the last
        // success and the failure with a newline.
        QTest::newRow("failing for three days") << qint64(3 * 1440) << qint64(5) << true << "Aucune sauvegarde depuis 3 jours"
                                                << "Dernière sauvegarde : 12/12/2026 à 10:15 (E:/Sauvegardes)\n"
                                                   "Échec de la dernière tentative (15/12/2026 à 10:10) : disque plein";
        QTest::newRow("failed, never succeeded") << qint64(-1) << qint64(5) << true << "Aucune sauvegarde pour l'instant"
                                                 << "Échec de la dernière tentative (15/12/2026 à 10:10) : disque plein";
    }

    void statusLine()
    {
        QFETCH(qint64, successAgoMin);
        QFETCH(qint64, failureAgoMin);
        QFETCH(bool, alert);
        QFETCH(QString, headline);
        QFETCH(QString, detail);
        // The environment is built at kNow, and the records and the line below are all measured
        // from it.
        TestEnv env(kNow);
        // A negative age means nothing is recorded for that kind.
        if (successAgoMin >= 0)
            BackupStatus::recordSuccess(kNow.addSecs(-60 * successAgoMin), QStringLiteral("E:/Sauvegardes"));
        if (failureAgoMin >= 0)
            BackupStatus::recordFailure(kNow.addSecs(-60 * failureAgoMin), QStringLiteral("disque plein"));
        const BackupStatus::Line line = BackupStatus::line(kNow);
        QCOMPARE(line.alert, alert);
        QCOMPARE(line.headline, headline);
        QCOMPARE(line.detail, detail);
    }

    void dailyDue_data()
    {
        QTest::addColumn<bool>("daily");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<bool>("due");
        const QDate today(2026, 12, 15);
        // One second before the 18:00 daily time is not due.
        QTest::newRow("before the time") << true << QTime(17, 59, 59) << today.addDays(-1) << false;
        QTest::newRow("at the time") << true << QTime(18, 0) << today.addDays(-1) << true;
        // No earlier daily copy and past the time, so it is due even though 18:00 was missed.
        QTest::newRow("started after the time, never made") << true << QTime(21, 0) << QDate() << true;
        // A daily copy already made today means no second one.
        QTest::newRow("already made today") << true << QTime(18, 30) << today << false;
        QTest::newRow("daily off") << false << QTime(18, 30) << today.addDays(-1) << false;
    }

    void dailyDue()
    {
        QFETCH(bool, daily);
        QFETCH(QTime, now);
        QFETCH(QDate, last);
        QFETCH(bool, due);
        AutoBackupSettings s;
        s.daily = daily;
        s.dailyTime = QTime(18, 0);
        // An invalid date in the row stands for no earlier daily copy.
        const std::optional<QDate> lastDaily = last.isValid() ? std::optional<QDate>(last) : std::nullopt;
        QCOMPARE(AutoBackup::dailyDue(s, QDateTime(QDate(2026, 12, 15), now), lastDaily), due);
    }

    // The schedule read against the pinned clock: one copy at the daily time, none again that day.
    void dailyTick()
    {
        // The clock starts at 17:59, one minute before the daily time, so the first tick does
        // nothing.
        TestEnv env(QDateTime(QDate(2026, 12, 15), QTime(17, 59)));
        fillShop(2);
        const QString folder = backupFolder(env);
        AutoBackupSettings s = AutoBackupSettings::load();
        s.folder = folder;
        s.daily = true;
        s.dailyTime = QTime(18, 0);
        s.save();
        AutoBackup backup;
        QSignalSpy finished(&backup, &AutoBackup::finished);
        QVERIFY(!backup.tick());
        Clock::pin(QDateTime(QDate(2026, 12, 15), QTime(18, 0, 30)));
        // tick() returns true when it starts a copy; at 18:00:30 the copy is due.
        QVERIFY(backup.tick());
        QVERIFY(finished.wait(30000));
        // Same day after a copy, so no new one starts.
        QVERIFY(!backup.tick());
        // Next day at 18:01 is due again.
        Clock::pin(QDateTime(QDate(2026, 12, 16), QTime(18, 1)));
        QVERIFY(backup.tick());
        QVERIFY(finished.wait(30000));
        // Names keep hours and minutes only: 18:00:30 gives 1800 and 18:01 gives 1801.
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
            (QStringList { "velmora-2026-12-15-1800.db", "velmora-2026-12-16-1801.db" }));
    }

    void settingsRoundTripAndChecks()
    {
        TestEnv env;
        const AutoBackupSettings defaults = AutoBackupSettings::load();
        // Defaults: a Sauvegardes folder in the user's documents, 30 copies kept, copies at
        // closing and none daily.
        QCOMPARE(defaults.folder, Paths::documentsDir() + QStringLiteral("/Sauvegardes"));
        QCOMPARE(defaults.keep, 30);
        QVERIFY(defaults.atClosing);
        QVERIFY(!defaults.daily);
        AutoBackupSettings s = defaults;
        s.folder = env.root() + QStringLiteral("/usb");
        s.keep = 7;
        s.daily = true;
        s.dailyTime = QTime(19, 45);
        s.atClosing = false;
        s.toServer = true;
        // A folder and at least one schedule are set, so there is no problem to report.
        QVERIFY(!s.problem());
        s.save();
        const AutoBackupSettings read = AutoBackupSettings::load();
        QCOMPARE(read.folder, s.folder);
        QCOMPARE(read.keep, 7);
        QCOMPARE(read.dailyTime, QTime(19, 45));
        QVERIFY(read.daily && !read.atClosing && read.toServer);

        // With daily off and atClosing already off, no schedule is left and the problem says so.
        s.daily = false;
        QCOMPARE(s.problem().value_or(QString()),
            QStringLiteral("Choisissez quand faire les copies: à la fermeture, chaque jour, ou les deux"));
        s.daily = true;
        // A bare name with no folder path is refused; only that some problem is reported is
        // checked.
        s.folder = QStringLiteral("Sauvegardes");
        QVERIFY(s.problem().has_value());
        // Spaces alone count as no folder chosen.
        s.folder = QStringLiteral("  ");
        QCOMPARE(s.problem().value_or(QString()), QStringLiteral("Choisissez le dossier des copies"));
    }
};

// Runs the slots with a QCoreApplication and no GUI; the moc include follows because the Q_OBJECT
// class is declared in this file.
QTEST_GUILESS_MAIN(TestLocalBackup)
#include "test_local_backup.moc"
