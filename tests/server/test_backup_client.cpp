// The real client against the real velmora-server over loopback: login, create, list, stats,
// restore, delete, sessions and accounts.
#include "backups/backup_config.h"
#include "backups/backup_extractor.h"
#include "backups/backup_service.h"
#include "database/database_service.h"
#include "database/scoped_connection.h"
#include "database/sql.h"
#include "devtools/demo_generator.h"
#include "settings/boutique_db.h"
#include "support/async_wait.h"
#include "support/db_snapshot.h"
#include "support/raw_http.h"
#include "support/server_process.h"
#include "support/test_env.h"
#include "util/answer_limit.h"
#include "util/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace velmora;
using velmora::test::ServerProcess;
using velmora::test::TestEnv;

namespace {

// The two accounts each test server gets, each with its own password, so backups and sessions can
// be told apart per account.
const QString kAlice = QStringLiteral("alice");
const QString kAlicePassword = QStringLiteral("alice-pass-1");
const QString kBob = QStringLiteral("bob");
const QString kBobPassword = QStringLiteral("bob-pass-22");

// A running server with the accounts alice and bob, used by the client's settings.
struct Server {
    // ok is true only if the process starts and both addUser calls return 0. The base URL setting
    // is written and the held token cleared either way, so the client begins with no session
    // against this server.
    explicit Server(const QStringList& options = {})
        : process(options)
    {
        ok = process.start() && process.addUser(kAlice, kAlicePassword) == 0 && process.addUser(kBob, kBobPassword) == 0;
        Settings::setValue(QLatin1String(Settings::kServerBaseUrl), process.baseUrl());
        BackupConfig::clearToken();
    }
    ServerProcess process;
    bool ok = false;
};

// Each helper below wraps one asynchronous BackupService call in test::waitFor. When no value
// arrives, a default-constructed result is returned.
BackupLogin loginOutcome(const QString& user, const QString& password)
{
    return test::waitFor<BackupLogin>([&](QObject* c, auto done) {
        BackupService::login(user, password, c, std::move(done));
    }).value_or(BackupLogin {});
}

std::optional<QJsonObject> login(const QString& user, const QString& password)
{
    return test::waitFor<std::optional<QJsonObject>>([&](QObject* c, auto done) {
        BackupService::authenticateUser(user, password, c, std::move(done));
    }).value_or(std::nullopt);
}

BackupResult create(const QString& name, const std::optional<QString>& description = std::nullopt)
{
    return test::waitFor<BackupResult>([&](QObject* c, auto done) {
        BackupService::createBackup(name, description, c, std::move(done));
    }).value_or(BackupResult {});
}

std::optional<QList<Backup>> list()
{
    return test::waitFor<std::optional<QList<Backup>>>([](QObject* c, auto done) {
        BackupService::getBackups(c, std::move(done));
    }).value_or(std::nullopt);
}

std::optional<BackupStats> stats()
{
    return test::waitFor<std::optional<BackupStats>>([](QObject* c, auto done) {
        BackupService::getBackupStats(c, std::move(done));
    }).value_or(std::nullopt);
}

BackupResult download(const QString& id)
{
    return test::waitFor<BackupResult>([&](QObject* c, auto done) {
        BackupService::restoreBackup(id, c, std::move(done));
    }).value_or(BackupResult {});
}

// The two calls of a restore: download, then write into the database.
BackupResult restore(const QString& id)
{
    const BackupResult downloaded = download(id);
    if (!downloaded.success)
        return downloaded;
    return test::waitFor<BackupResult>([&](QObject* c, auto done) {
        BackupService::applyBackupData(downloaded.data.toObject(), c, std::move(done));
    }).value_or(BackupResult {});
}

BackupResult remove(const QString& id)
{
    return test::waitFor<BackupResult>([&](QObject* c, auto done) {
        BackupService::deleteBackup(id, c, std::move(done));
    }).value_or(BackupResult {});
}

bool logout()
{
    return test::waitFor<bool>([](QObject* c, auto done) { BackupService::logoutUser(c, std::move(done)); }).value_or(false);
}

// A text snapshot of every table BackupExtractor lists, taken from the client's database, so two
// calls compare the business data as a whole.
QString businessSnapshot() { return test::tableSnapshot(DatabaseService().database(), BackupExtractor::tables()); }

// The body the server stored for a backup, as it was received.
QByteArray storedBody(const ServerProcess& server, const QString& id)
{
    // Opens the server's own database file to read the body it stored. An empty QByteArray means
    // the query failed or no row has that id.
    ScopedConnection db(server.databasePath(), true);
    QSqlQuery q(db.database());
    q.prepare(QStringLiteral("SELECT body FROM backup_bodies WHERE backup_id = ?"));
    q.addBindValue(id.toLongLong());
    return q.exec() && q.next() ? q.value(0).toByteArray() : QByteArray();
}

} // namespace

// Tests of the backup client against a live server process. Most slots build their own TestEnv and
// Server so no session, setting or stored backup carries over between them.
class TestBackupClient : public QObject {
    Q_OBJECT
    std::unique_ptr<Server> m_shared;

private slots:
    // m_shared is the one server reused by every data row of the restore-refusal test. It is
    // destroyed here after the last slot.
    void cleanupTestCase() { m_shared.reset(); }

    void wrongPasswordOpensNoSession()
    {
        TestEnv env;
        Server server;
        QVERIFY(server.ok);
        // Both a wrong password for a known account and an unknown account are refused.
        QVERIFY(!login(kAlice, QStringLiteral("not-her-password")));
        QVERIFY(!login(QStringLiteral("nobody"), kAlicePassword));
        // A refused login must leave no token stored, so the following list call has no session to
        // use.
        QVERIFY(!BackupConfig::hasToken());
        QVERIFY(!list());
    }

    // A refused login says why: wrong credentials, too many attempts (with the server's wait),
    // or no server at all.
    void loginRefusalsSayWhy()
    {
        TestEnv env;
        Server server;
        QVERIFY(server.ok);
        // Five wrong passwords, each refused as bad credentials.
        for (int i = 0; i < 5; ++i) {
            const BackupLogin wrong = loginOutcome(kAlice, QStringLiteral("guess-%1").arg(i));
            QVERIFY(!wrong.session);
            QCOMPARE(wrong.refusal, QStringLiteral("Nom d'utilisateur ou mot de passe incorrect"));
        }
        // The sixth attempt is refused even with the right password: after the failures the server
        // holds the account and the refusal gives its wait.
        const BackupLogin held = loginOutcome(kAlice, kAlicePassword);
        QVERIFY(!held.session);
        QCOMPARE(held.refusal, QStringLiteral("Trop de tentatives. Réessayez dans 30 s."));
        QVERIFY(!BackupConfig::hasToken());

        // With the server stopped, the refusal comes from the connection, not from the server.
        QCOMPARE(server.process.stop(), 0);
        const BackupLogin down = loginOutcome(kBob, kBobPassword);
        QVERIFY(!down.session);
        QVERIFY2(down.refusal.startsWith(QStringLiteral("Erreur de connexion: ")), qPrintable(down.refusal));
    }

    // A backup beyond the account's quota is refused with the server's reason.
    void quotaRefusalSaysWhy()
    {
        TestEnv env;
        Server server({ QStringLiteral("--quota-mb"), QStringLiteral("1") });
        QVERIFY(server.ok);
        // A 700 KiB client name makes each backup body large enough that the first fits under the
        // 1 MB quota and the second goes past it.
        sql::exec(QStringLiteral("INSERT INTO clients (nom) VALUES (?)"), { QString(700 * 1024, QLatin1Char('x')) });
        QVERIFY(login(kAlice, kAlicePassword));
        QVERIFY(create(QStringLiteral("Premier")).success);
        const BackupResult refused = create(QStringLiteral("Second"));
        QVERIFY(!refused.success);
        QVERIFY2(
            refused.message.startsWith(QStringLiteral("Erreur lors de la création du backup: 507 (Quota de stockage dépassé: ")),
            qPrintable(refused.message));
        // Only the first backup is listed, so the refused one was not stored.
        QCOMPARE(list()->size(), 1);
    }

    void createListStatsRestoreDelete()
    {
        TestEnv env;
        demo::GeneratorOptions options = demo::GeneratorOptions::small();
        // 150 sales give the ventes table enough rows for the deletion below to change it.
        options.ventes = 150;
        demo::generate(options);
        sql::exec(QStringLiteral("UPDATE boutique SET nom = 'Boutique Awa'"));
        // Taken before the server starts, so the restore is later compared with the data as it was
        // when backed up.
        const QString original = businessSnapshot();
        Server server;
        QVERIFY(server.ok);

        const std::optional<QJsonObject> session = login(QStringLiteral("alice"), kAlicePassword);
        QVERIFY(session);
        QCOMPARE(session->value(QLatin1String("success")).toBool(), true);
        QCOMPARE(BackupConfig::token(), session->value(QLatin1String("token")).toString());
        // The session token must be 64 characters long.
        QCOMPARE(BackupConfig::token()->size(), 64);

        const BackupResult created = create(QStringLiteral("Backup_test"), QStringLiteral("Avant inventaire"));
        QVERIFY2(created.success, qPrintable(created.message));
        const QString id = created.data.toObject().value(QLatin1String("id")).toString();
        QVERIFY(!id.isEmpty());

        // The body as the server received it: keys in the protocol's order, all twelve tables.
        const QByteArray body = storedBody(server.process, id);
        QVERIFY(body.startsWith(R"({"nom":"Backup_test","description":"Avant inventaire","device_id":)"));
        qsizetype at = 0;
        // Each key is searched from the previous match. found > at checks that it appears later,
        // which enforces the protocol's key order, not just the keys' presence.
        for (const char* key : { "\"device_name\":\"Windows\"", "\"version_app\":\"1.0.0\"", "\"version_os\":\"windows\"",
                 "\"encrypted\":true", "\"backup_data\":[{\"table_name\":\"categories\",\"data\":[" }) {
            const qsizetype found = body.indexOf(key, at);
            QVERIFY2(found > at, key);
            at = found;
        }
        const QJsonArray tables = QJsonDocument::fromJson(body).object().value(QLatin1String("backup_data")).toArray();
        // The tables come in BackupExtractor::tables() order, which the loop below relies on when
        // it reads the name by index.
        QCOMPARE(tables.size(), 13); // the twelve tables and the day's closings
        qint64 records = 0;
        for (int i = 0; i < tables.size(); ++i) {
            const QJsonObject t = tables.at(i).toObject();
            const QString name = BackupExtractor::tables().at(i);
            QCOMPARE(t.value(QLatin1String("table_name")).toString(), name);
            const qint64 count = sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(name)).toLongLong();
            // For each table, both record_count and the length of data must equal the local row
            // count. The counts are summed to check the server's totals.
            QCOMPARE(t.value(QLatin1String("record_count")).toInteger(), count);
            QCOMPARE(t.value(QLatin1String("data")).toArray().size(), count);
            QVERIFY(t.value(QLatin1String("data_hash")).isNull());
            records += count;
        }
        QVERIFY(body.contains("\"password\":\"")); // accounts travel with their digests

        const std::optional<QList<Backup>> backups = list();
        QVERIFY(backups);
        QCOMPARE(backups->size(), 1);
        const Backup& b = backups->first();
        QCOMPARE(*b.id, id);
        QCOMPARE(b.name, QStringLiteral("Backup_test"));
        QCOMPARE(*b.description, QStringLiteral("Avant inventaire"));
        // The listed size is the byte length of the body the server received.
        QCOMPARE(b.size, body.size());
        QCOMPARE(*b.utilisateurNom, kAlice);
        QVERIFY(b.createdAt.isValid());
        QCOMPARE(b.metadata->totalRecords, records);
        QCOMPARE(b.metadata->totalTables, 13);

        const std::optional<BackupStats> totals = stats();
        QVERIFY(totals);
        QCOMPARE(totals->totalBackups, 1);
        QCOMPARE(totals->totalSize, body.size());
        QCOMPARE(totals->totalRecords, records);
        QCOMPARE(totals->lastBackupDate, b.createdAt);

        // Local changes after the backup, then the restore brings every row back.
        sql::exec(QStringLiteral("DELETE FROM ventes WHERE id % 3 = 0"));
        sql::exec(QStringLiteral("UPDATE clients SET nom = 'Changé'"));
        sql::exec(QStringLiteral("INSERT INTO produits (nom, prix) VALUES ('Nouveau', 1.0)"));
        sql::exec(QStringLiteral("UPDATE boutique SET nom = 'Boutique modifiée'"));
        QVERIFY(businessSnapshot() != original);
        const BackupResult restored = restore(id);
        QVERIFY2(restored.success, qPrintable(restored.failureText()));
        QCOMPARE(businessSnapshot(), original);
        // The snapshot matches after the restore while the shop name keeps its local change, so
        // the boutique row is not among the restored tables.
        QCOMPARE(sql::scalar(QStringLiteral("SELECT nom FROM boutique")).toString(), QStringLiteral("Boutique modifiée"));
        // A successful restore leaves a safety copy of the database on disk.
        QVERIFY(QFile::exists(restored.safetyCopy));

        const BackupResult removed = remove(id);
        QVERIFY2(removed.success, qPrintable(removed.error));
        QCOMPARE(list()->size(), 0);
        QCOMPARE(stats()->totalBackups, 0);
        QVERIFY(!stats()->lastBackupDate);
        // Once deleted, the backup is unknown to the server, so a second delete and a download
        // both answer 404.
        QCOMPARE(remove(id).error, QStringLiteral("Erreur lors de la suppression du backup: 404"));
        QCOMPARE(download(id).error, QStringLiteral("Erreur lors de la restauration du backup: 404"));

        // Logging out clears the local token, after which listing fails.
        QVERIFY(logout());
        QVERIFY(!BackupConfig::hasToken());
        QVERIFY(!list());
    }

    // Without a valid token every backup request is refused with 401.
    void sessionTokenRequired_data()
    {
        // Each row sets a token to send, or none. endedSession rows get their token from a real
        // login followed by a logout.
        QTest::addColumn<QString>("token"); // empty: none held
        QTest::addColumn<bool>("endedSession");
        QTest::newRow("no token") << QString() << false;
        QTest::newRow("made-up token") << QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef")
                                       << false;
        QTest::newRow("token of an ended session") << QString() << true;
    }

    void sessionTokenRequired()
    {
        QFETCH(QString, token);
        QFETCH(bool, endedSession);
        TestEnv env;
        Server server;
        QVERIFY(server.ok);
        if (endedSession) {
            QVERIFY(login(kAlice, kAlicePassword));
            // The token is read before logging out, so this row sends a token the server has
            // already ended.
            token = *BackupConfig::token();
            QVERIFY(logout());
        }
        if (!token.isEmpty())
            BackupConfig::setToken(token);
        QVERIFY(!list());
        QVERIFY(!stats());
        QCOMPARE(create(QStringLiteral("B")).message, QStringLiteral("Erreur lors de la création du backup: 401"));
        QCOMPARE(download(QStringLiteral("1")).error, QStringLiteral("Erreur lors de la restauration du backup: 401"));
        QCOMPARE(remove(QStringLiteral("1")).error, QStringLiteral("Erreur lors de la suppression du backup: 401"));
        QCOMPARE(BackupConfig::hasToken(), !token.isEmpty()); // a refused request does not end the local session
    }

    void expiredTokenRefused()
    {
        TestEnv env;
        // Tokens last one second here. The wait of 1300 ms lets the first one expire while the
        // server keeps running.
        Server server({ QStringLiteral("--token-ttl"), QStringLiteral("1") });
        QVERIFY(server.ok);
        QVERIFY(login(kAlice, kAlicePassword));
        QVERIFY(list());
        QTest::qWait(1300);
        QVERIFY(!list());
        QCOMPARE(create(QStringLiteral("B")).message, QStringLiteral("Erreur lors de la création du backup: 401"));
    }

    void anotherAccountsBackupsStayHidden()
    {
        TestEnv env;
        Server server;
        QVERIFY(server.ok);
        QVERIFY(login(kAlice, kAlicePassword));
        const BackupResult created = create(QStringLiteral("De Alice"));
        QVERIFY(created.success);
        const QString id = created.data.toObject().value(QLatin1String("id")).toString();

        // Logging in as bob replaces alice's session, so the calls below run as bob.
        QVERIFY(login(kBob, kBobPassword));
        QCOMPARE(list()->size(), 0);
        QCOMPARE(stats()->totalBackups, 0);
        // Another account's backup answers 404, the same as one that does not exist.
        QCOMPARE(download(id).error, QStringLiteral("Erreur lors de la restauration du backup: 404"));
        QCOMPARE(remove(id).error, QStringLiteral("Erreur lors de la suppression du backup: 404"));

        // Alice still owns her backup after bob's session.
        QVERIFY(login(kAlice, kAlicePassword));
        QCOMPARE(list()->size(), 1);
        QCOMPARE(*list()->first().id, id);
    }

    // A backup stored on the server that lacks a table or an administrator (written by another
    // program, or by an older one that skipped a table) is refused whole at restore: the shop's
    // data and accounts stay as they were and no copy is left behind.
    void restoreRefusesABackupThatWouldEmptyOrLockTheShop_data()
    {
        // damage names a table to leave out of the backup, or a users field set on every account
        // so that no administrator is active. error is the start of the expected refusal.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("error");
        const QString noAdmin = QStringLiteral("la table users de la sauvegarde ne contient aucun administrateur actif");
        QTest::newRow("stocks missing") << "stocks"
                                        << "la sauvegarde est incomplète, table absente: stocks";
        QTest::newRow("accounts missing") << "users"
                                          << "la sauvegarde est incomplète, table absente: users";
        QTest::newRow("no administrator") << "role" << noAdmin;
        QTest::newRow("administrators inactive") << "isActive" << noAdmin;
    }
    void restoreRefusesABackupThatWouldEmptyOrLockTheShop()
    {
        QFETCH(QString, damage);
        QFETCH(QString, error);
        TestEnv env;
        demo::generate(demo::GeneratorOptions::small());
        const QString before = businessSnapshot();
        // One server for every row: each stores its own backup.
        if (!m_shared)
            m_shared = std::make_unique<Server>();
        Server& server = *m_shared;
        QVERIFY(server.ok);
        // The Server constructor sets the base URL only when the shared server is first made, so
        // every row sets it again.
        Settings::setValue(QLatin1String(Settings::kServerBaseUrl), server.process.baseUrl());
        QVERIFY(login(kAlice, kAlicePassword));

        // This shop's own backup, damaged, sent as another program would.
        QSqlDatabase db = DatabaseService().database();
        BackupCreateRequest request;
        request.nom = QStringLiteral("Abîmé");
        // table is a copy, so dropping or rewriting it does not touch what extractAllData
        // returned.
        for (BackupData table : BackupExtractor::extractAllData(db)) {
            if (table.tableName == damage)
                continue;
            if (table.tableName == QLatin1String("users")) {
                QJsonArray rows = QJsonDocument::fromJson(table.rowsJson).array();
                QVERIFY(!rows.isEmpty());
                for (QJsonValueRef row : rows) {
                    QJsonObject account = row.toObject();
                    if (damage == QLatin1String("role"))
                        account.insert(QStringLiteral("role"), QStringLiteral("vendeur"));
                    else if (damage == QLatin1String("isActive"))
                        account.insert(QStringLiteral("isActive"), 0);
                    // Writing through the QJsonValueRef puts the changed account back into rows,
                    // which is then serialised compactly into rowsJson.
                    row = account;
                }
                table.rowsJson = QJsonDocument(rows).toJson(QJsonDocument::Compact);
            }
            request.backupData << table;
        }
        // The damaged request goes straight to the server's create endpoint with the session
        // token, bypassing BackupService's checks. The server must still store it and answer 201.
        const test::RawAnswer created = test::rawRequest(
            server.process.port(), "POST", "/api/backups/create/", request.toJson(), BackupConfig::token()->toUtf8());
        QCOMPARE(created.status, 201);
        const QString id = QJsonDocument::fromJson(created.body).object().value(QLatin1String("id")).toString();

        const BackupResult result = restore(id);
        QVERIFY(!result.success);
        QVERIFY2(result.error.startsWith(QStringLiteral("Erreur lors de la restauration: ") + error), qPrintable(result.error));
        // A refused restore leaves the data unchanged.
        QCOMPARE(businessSnapshot(), before);
        // No file matching *avant-restauration* may remain next to the database.
        QVERIFY(QDir(QFileInfo(env.databasePath()).path()).entryList({ QStringLiteral("*avant-restauration*") }).isEmpty());
    }

    // A restore answer larger than the configured maximum backup size is refused as soon as its
    // length shows; within the limit the same backup downloads.
    void restoreAnswerAboveTheMaximumSizeIsRefused()
    {
        TestEnv env;
        demo::generate(demo::GeneratorOptions::small());
        Server server;
        QVERIFY(server.ok);
        QVERIFY(login(kAlice, kAlicePassword));
        const BackupResult created = create(QStringLiteral("Complet"));
        QVERIFY2(created.success, qPrintable(created.message));
        const QString id = created.data.toObject().value(QLatin1String("id")).toString();
        // The stored body must be over 20 KiB, so it goes past the 0.01 MB limit set below.
        QVERIFY(storedBody(server.process, id).size() > 20 * 1024);

        Settings::setValue(QLatin1String(Settings::kMaxBackupSizeMb), QStringLiteral("0.01"));
        // 0.01 MB is 0.01 × 1048576 = 10485.76 bytes, cut to 10485. In KB that is 10485 / 1024 ≈
        // 10.2, the figure in the refusal text.
        QCOMPARE(BackupConfig::restoreLimit(), 10485);
        QCOMPARE(download(id).error, QStringLiteral("Erreur: ") + answerTooLargeText(10485));
        QCOMPARE(answerTooLargeText(10485), QStringLiteral("la réponse du serveur dépasse la taille permise (10.2 KB)"));
        // With the setting removed, the default limit applies and the same backup downloads.
        Settings::remove(QLatin1String(Settings::kMaxBackupSizeMb));
        QVERIFY(download(id).success);
    }

    void oversizedBodyRefused()
    {
        TestEnv env;
        // The server takes bodies of at most 1 MB. A 1100 KiB description pushes the create
        // request past that, and it must be refused with 413.
        Server server({ QStringLiteral("--max-body-mb"), QStringLiteral("1") });
        QVERIFY(server.ok);
        QVERIFY(login(kAlice, kAlicePassword));
        const BackupResult refused = create(QStringLiteral("Gros"), QString(1100 * 1024, QLatin1Char('x')));
        QCOMPARE(refused.message, QStringLiteral("Erreur lors de la création du backup: 413"));
        // The oversized request neither stops the server nor stores a backup, and a small one
        // still succeeds afterwards.
        QVERIFY(server.process.isRunning());
        QCOMPARE(list()->size(), 0);
        QVERIFY(create(QStringLiteral("Petit")).success);
    }
};

QTEST_GUILESS_MAIN(TestBackupClient)
#include "test_backup_client.moc"
