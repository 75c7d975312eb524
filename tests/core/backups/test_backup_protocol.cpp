// What the client sends and how it reads answers, against a loopback peer that answers like
// other backup servers might (other keys, errors, silence).
#include "backups/backup_config.h"
#include "backups/backup_service.h"
#include "support/async_wait.h"
#include "support/canned_http_peer.h"
#include "support/slow_http_peer.h"
#include "support/test_env.h"
#include "util/answer_limit.h"
#include "util/settings.h"

#include <QJsonDocument>
#include <QTcpServer>
#include <QTest>

using namespace velmora;
using velmora::test::CannedHttpPeer;
using velmora::test::LogCapture;
using velmora::test::TestEnv;

namespace {

// Lets the samples use single quotes: every ' becomes ", so no sample here can hold a literal
// single quote.
QByteArray json(const char* text) { return QByteArray(text).replace('\'', '"'); }

// Points the client at the test's peer through the stored server setting.
void useServer(const QString& baseUrl) { Settings::setValue(QLatin1String(Settings::kServerBaseUrl), baseUrl); }

std::optional<QList<Backup>> list()
{
    // value_or folds "no answer at all" into the same nullopt as a refused answer, so callers see
    // a single failure. stats and login below do the same.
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

std::optional<QJsonObject> login(const QString& user, const QString& password)
{
    return test::waitFor<std::optional<QJsonObject>>([&](QObject* c, auto done) {
        BackupService::authenticateUser(user, password, c, std::move(done));
    }).value_or(std::nullopt);
}

// Runs one operation by name; returns its failure text, or "ok".
QString run(const QString& operation)
{
    // Keeps "no answer" apart from a failure text, so a test can tell a callback that never came
    // from a refusal.
    auto text = [](const std::optional<BackupResult>& r) {
        return !r ? QStringLiteral("no answer") : r->success ? QStringLiteral("ok") : r->failureText();
    };
    if (operation == QLatin1String("login"))
        return login(QStringLiteral("alice"), QStringLiteral("pw \"1\"")) ? QStringLiteral("ok") : QStringLiteral("null");
    if (operation == QLatin1String("logout"))
        return test::waitFor<bool>([](QObject* c, auto done) { BackupService::logoutUser(c, std::move(done)); }).value_or(false)
            ? QStringLiteral("ok")
            : QStringLiteral("false");
    if (operation == QLatin1String("list"))
        return list() ? QStringLiteral("ok") : QStringLiteral("null");
    if (operation == QLatin1String("stats"))
        return stats() ? QStringLiteral("ok") : QStringLiteral("null");
    if (operation == QLatin1String("create"))
        return text(test::waitFor<BackupResult>(
            [](QObject* c, auto done) { BackupService::createBackup(QStringLiteral("B"), std::nullopt, c, std::move(done)); }));
    if (operation.startsWith(QLatin1String("delete"))) {
        // "delete" sends an id with slashes, which must stay inside one path segment (row at 341).
        // Any other delete- operation sends "..", which the 399 row expects to be refused.
        const QString id = operation == QLatin1String("delete") ? QStringLiteral("../7/x") : QStringLiteral("..");
        return text(
            test::waitFor<BackupResult>([&](QObject* c, auto done) { BackupService::deleteBackup(id, c, std::move(done)); }));
    }
    // Any operation not matched above is a restore; "restore" asks for 42, any other name an empty
    // id.
    const QString id = operation == QLatin1String("restore") ? QStringLiteral("42") : QString();
    return text(
        test::waitFor<BackupResult>([&](QObject* c, auto done) { BackupService::restoreBackup(id, c, std::move(done)); }));
}

} // namespace

class TestBackupProtocol : public QObject {
    Q_OBJECT

private slots:
    // Clears the token before each test, so failedAnswers can check that no refused answer left a
    // token behind.
    void init() { BackupConfig::clearToken(); }

    // Method, target and body of each request; the id of a backup cannot leave its path segment.
    void requestsSent_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("bodyStart");

        QTest::newRow("login") << "login" << 200 << json("{'success':true,'token':'t0k'}") << QByteArray("POST")
                               << QByteArray("/api/auth/login/") << json("{'username':'alice','password':'pw \\'1\\''}");
        QTest::newRow("logout") << "logout" << 200 << QByteArray("{}") << QByteArray("POST") << QByteArray("/api/auth/logout/")
                                << QByteArray();
        QTest::newRow("create") << "create" << 201 << QByteArray("{}") << QByteArray("POST") << QByteArray("/api/backups/create/")
                                << json("{'nom':'B','description':null,'device_id':");
        QTest::newRow("list") << "list" << 200 << QByteArray("[]") << QByteArray("GET") << QByteArray("/api/backups/list/")
                              << QByteArray();
        QTest::newRow("stats") << "stats" << 200 << QByteArray("{}") << QByteArray("GET") << QByteArray("/api/backups/stats/")
                               << QByteArray();
        QTest::newRow("delete") << "delete" << 200 << QByteArray("{}") << QByteArray("DELETE")
                                << QByteArray("/api/backups/..%2F7%2Fx/delete/") << QByteArray();
        QTest::newRow("restore") << "restore" << 200 << json("{'data':{}}") << QByteArray("GET")
                                 << QByteArray("/api/backups/42/restore/") << QByteArray();
    }

    void requestsSent()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        TestEnv env;
        CannedHttpPeer peer;
        peer.answer(status, answer);
        useServer(peer.baseUrl());
        // A token is stored first, so every request must carry the authorization header checked at
        // 367.
        BackupConfig::setToken(QStringLiteral("abc"));
        QCOMPARE(run(operation), QStringLiteral("ok"));
        // Each operation sends exactly one request, with no retry.
        QCOMPARE(peer.requests().size(), 1);
        const CannedHttpPeer::Request& sent = peer.requests().first();
        QTEST(sent.method, "method");
        QTEST(sent.target, "target");
        QFETCH(QByteArray, bodyStart);
        // Only the start of the body is compared; on failure its first 200 bytes are printed.
        QVERIFY2(sent.body.startsWith(bodyStart), sent.body.left(200).constData());
        // Header names are looked up in lower case; each request must carry all four values.
        QCOMPARE(sent.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(sent.headers.value("accept"), QByteArray("application/json"));
        QCOMPARE(sent.headers.value("user-agent"), QByteArray("Velmora/1.0"));
        QCOMPARE(sent.headers.value("authorization"), QByteArray("Token abc"));
    }

    // Answers other than the expected status, and bodies that cannot be read.
    void failedAnswers_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("result");

        QTest::newRow("login refused") << "login" << 401 << QByteArray("{}") << "null";
        // success false refuses the login even when a token is present.
        QTest::newRow("login success false") << "login" << 200 << json("{'success':false,'token':'x'}") << "null";
        QTest::newRow("login without token") << "login" << 200 << json("{'success':true}") << "null";
        QTest::newRow("token with a line break")
            << "login" << 200 << json("{'success':true,'token':'a\\r\\nX-Evil: 1'}") << "null";
        QTest::newRow("login not JSON") << "login" << 200 << QByteArray("<html>") << "null";
        QTest::newRow("logout refused") << "logout" << 401 << QByteArray("{}") << "false";
        // Creation only counts as done on 201; a 200 is reported with its status.
        QTest::newRow("create 200 is not created")
            << "create" << 200 << QByteArray("{}") << "Erreur lors de la création du backup: 200";
        QTest::newRow("create server error")
            << "create" << 500 << QByteArray("{}") << "Erreur lors de la création du backup: 500";
        QTest::newRow("list not an array") << "list" << 200 << json("{'results':[]}") << "null";
        QTest::newRow("list not JSON") << "list" << 200 << QByteArray("[{") << "null";
        // One entry without a creation date makes the whole list unreadable, not just that entry.
        QTest::newRow("list entry without date")
            << "list" << 200 << json("[{'nom':'A','created_at':'2026-03-05T09:05:00Z'},{'nom':'B'}]") << "null";
        QTest::newRow("list entry not an object") << "list" << 200 << QByteArray("[1]") << "null";
        QTest::newRow("stats refused") << "stats" << 403 << QByteArray("{}") << "null";
        // A field of the wrong type refuses the whole statistics answer.
        QTest::newRow("stats wrong type") << "stats" << 200 << json("{'total_size':'big'}") << "null";
        QTest::newRow("delete missing") << "delete" << 404 << QByteArray("{}") << "Erreur lors de la suppression du backup: 404";
        QTest::newRow("restore missing") << "restore" << 404 << QByteArray("{}")
                                         << "Erreur lors de la restauration du backup: 404";
        QTest::newRow("delete with a dot-dot id")
            << "delete-dotdot" << 200 << QByteArray("{}") << "Erreur: identifiant de backup invalide";
        QTest::newRow("restore without id") << "restore-empty" << 200 << QByteArray("{}")
                                            << "Erreur: identifiant de backup invalide";
        // A restore answer must be a JSON object; an array is refused with its own text.
        QTest::newRow("restore not an object") << "restore" << 200 << QByteArray("[]") << "Erreur: la réponse n'est pas un objet";
    }

    void failedAnswers()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        TestEnv env;
        CannedHttpPeer peer;
        peer.answer(status, answer);
        useServer(peer.baseUrl());
        QTEST(run(operation), "result");
        // Whatever the row, no token is stored after a failed answer.
        QVERIFY(!BackupConfig::hasToken());
        if (operation.endsWith(QLatin1String("dotdot")) || operation.endsWith(QLatin1String("empty")))
            QCOMPARE(peer.requests().size(), 0);
    }

    // What the login dialog shows for a refused login: the server's own reason unless the
    // credentials are wrong.
    void loginRefusalTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("refusal");
        // A 401 and a success:false answer share the same text about wrong credentials.
        const QString wrong = QStringLiteral("Nom d'utilisateur ou mot de passe incorrect");
        QTest::newRow("wrong credentials") << 401 << QByteArray("{}") << wrong;
        QTest::newRow("success false") << 200 << json("{'success':false}") << wrong;
        QTest::newRow("server's reason") << 507 << json("{'success':false,'message':'Espace disque insuffisant'}")
                                         << "Erreur de connexion: Espace disque insuffisant";
        QTest::newRow("reason with control characters")
            << 503 << json("{'message':'Service\\u0007 indisponible\\n'}") << "Erreur de connexion: Service indisponible";
        // An answer that cannot be read falls back to its status code.
        QTest::newRow("no reason") << 500 << QByteArray("<html>") << "Erreur de connexion: statut 500";
        // A 429 without a stated delay gets a fixed text.
        QTest::newRow("held without a delay") << 429 << QByteArray("{}") << "Trop de tentatives. Réessayez plus tard.";
    }

    void loginRefusalTexts()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        TestEnv env;
        CannedHttpPeer peer;
        peer.answer(status, answer);
        useServer(peer.baseUrl());
        // login gives both a session and a refusal text; every row here expects no session.
        const std::optional<BackupLogin> outcome = test::waitFor<BackupLogin>([](QObject* c, auto done) {
            BackupService::login(QStringLiteral("alice"), QStringLiteral("pw"), c, std::move(done));
        });
        QVERIFY(outcome);
        QVERIFY(!outcome->session);
        QTEST(outcome->refusal, "refusal");
    }

    // A server without room says why; the creation's failure text carries it.
    void creationWithoutRoom_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("with a reason") << json("{'success':false,'message':'Quota de stockage dépassé'}")
                                       << "Erreur lors de la création du backup: 507 (Quota de stockage dépassé)";
        QTest::newRow("without") << QByteArray("{}") << "Erreur lors de la création du backup: 507";
    }

    void creationWithoutRoom()
    {
        QFETCH(QByteArray, answer);
        TestEnv env;
        CannedHttpPeer peer;
        peer.answer(507, answer);
        useServer(peer.baseUrl());
        QTEST(run(QStringLiteral("create")), "message");
    }

    void alternativeKeysAreRead()
    {
        TestEnv env;
        CannedHttpPeer peer;
        peer.answer(200,
            json("[{'id':'9','name':'Ancien','created_at':'2026-03-05T09:05:00Z','file_size':1572864,'is_encrypted':true}]"));
        useServer(peer.baseUrl());
        const std::optional<QList<Backup>> backups = list();
        QVERIFY(backups);
        QCOMPARE(backups->size(), 1);
        QCOMPARE(backups->first().name, QStringLiteral("Ancien"));
        QCOMPARE(backups->first().size, 1572864);
        QVERIFY(backups->first().encrypted);
    }

    void unreachableOrSilentServer_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nobody listening") << false << "connexion refusée par le serveur";
        QTest::newRow("never answers") << true << "le serveur ne répond pas (délai dépassé)";
    }

    void unreachableOrSilentServer()
    {
        QFETCH(bool, silent);
        QFETCH(QString, reason);
        TestEnv env;
        CannedHttpPeer peer;
        if (silent) {
            peer.neverAnswer();
            useServer(peer.baseUrl());
        } else {
            QTcpServer closed;
            closed.listen(QHostAddress::LocalHost, 0);
            useServer(QStringLiteral("http://127.0.0.1:%1/api").arg(closed.serverPort()));
        }
        // A short timeout keeps the silent case fast; it is set back to 30000 at 525.
        BackupConfig::setRequestTimeoutMs(300);
        LogCapture log;
        // Each operation reports the same reason under its own prefix, in the log or in the
        // failure text.
        QVERIFY(!list());
        QVERIFY2(log.contains(QStringLiteral("Erreur lors de la récupération des backups: ") + reason), qPrintable(log.joined()));
        QVERIFY(!stats());
        QVERIFY(log.contains(QStringLiteral("Erreur lors de la récupération des statistiques: ") + reason));
        QVERIFY(run(QStringLiteral("create")).startsWith(QStringLiteral("Erreur: ") + reason));
        QVERIFY(run(QStringLiteral("restore")).startsWith(QStringLiteral("Erreur: ") + reason));
        QVERIFY(run(QStringLiteral("delete")).startsWith(QStringLiteral("Erreur: ") + reason));
        // A token stored before the logout must still be there after the logout fails (524).
        BackupConfig::setToken(QStringLiteral("kept"));
        QCOMPARE(run(QStringLiteral("logout")), QStringLiteral("false"));
        QVERIFY(log.contains(QStringLiteral("Erreur de déconnexion: ") + reason));
        QCOMPARE(BackupConfig::token(), QStringLiteral("kept"));
        BackupConfig::setRequestTimeoutMs(30000);
    }

    // An answer above its limit is refused as soon as it shows, never read whole: a declared
    // length at once, an undeclared one once the limit is passed (the peer then still holds the
    // rest back, so an answer that waited for the end would never come).
    void oversizedAnswersRefused_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("withLength");
        QTest::addColumn<QString>("logged");
        const QString statsLine = QStringLiteral("Erreur lors de la récupération des statistiques: ");
        const QString listLine = QStringLiteral("Erreur lors de la récupération des backups: ");
        QTest::newRow("statistics, declared")
            << "stats" << QByteArray("/api/backups/stats/") << BackupConfig::kAnswerLimit << true << statsLine;
        QTest::newRow("statistics, undeclared")
            << "stats" << QByteArray("/api/backups/stats/") << BackupConfig::kAnswerLimit << false << statsLine;
        QTest::newRow("login, undeclared") << "login" << QByteArray("/api/auth/login/") << BackupConfig::kAnswerLimit << false
                                           << QStringLiteral("Erreur d'authentification: ");
        QTest::newRow("list, declared") << "list" << QByteArray("/api/backups/list/") << BackupConfig::kListLimit << true
                                        << listLine;
        QTest::newRow("list, undeclared") << "list" << QByteArray("/api/backups/list/") << BackupConfig::kListLimit << false
                                          << listLine;
    }
    void oversizedAnswersRefused()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, path);
        QFETCH(qint64, limit);
        QFETCH(bool, withLength);
        QFETCH(QString, logged);
        TestEnv env;
        // A valid JSON answer, only too long.
        QByteArray body = operation == QLatin1String("list") ? QByteArray("[") : QByteArray("{\"x\":\"");
        // The body passes the limit by 1000 bytes and is still valid JSON.
        body += QByteArray(limit + 1000, 'a');
        body += operation == QLatin1String("list") ? "]" : "\"}";
        test::SlowHttpPeer peer;
        // With a declared length the peer's last value is 1024; without one it is limit + 512,
        // past the limit.
        peer.serve(path, { 200, body, withLength, withLength ? 1024 : limit + 512 });
        useServer(peer.baseUrl());
        // Longer than the wait for an answer: only a refusal on the way can answer in time.
        BackupConfig::setRequestTimeoutMs(10 * 60 * 1000);
        LogCapture log;
        // run gives "null" for any refused login, list or statistics.
        QCOMPARE(run(operation), QStringLiteral("null"));
        BackupConfig::setRequestTimeoutMs(30000);
        // The log line is the operation's prefix followed by the text for this limit.
        QVERIFY2(log.contains(logged + answerTooLargeText(limit)), qPrintable(log.joined()));
        // The peer still held one answer back when the refusal came, so the client did not wait
        // for the end of the body.
        QCOMPARE(peer.heldCount(), 1);
    }

    // The password never reaches the console, whatever the answer.
    void passwordNeverLogged()
    {
        TestEnv env;
        CannedHttpPeer peer;
        // A server error first, then an unreadable answer: both paths log something (586), and
        // neither may log the password.
        peer.answer(500, QByteArray("{}"));
        useServer(peer.baseUrl());
        LogCapture log;
        QVERIFY(!login(QStringLiteral("alice"), QStringLiteral("s3cret-Pw")));
        peer.answer(200, QByteArray("{oops"));
        QVERIFY(!login(QStringLiteral("alice"), QStringLiteral("s3cret-Pw")));
        QVERIFY(!log.lines().isEmpty());
        QVERIFY(!log.contains(QStringLiteral("s3cret-Pw")));
    }
};

QTEST_GUILESS_MAIN(TestBackupProtocol)
#include "test_backup_protocol.moc"
