// velmora-server itself: routes and statuses, malformed and hostile requests, accounts, tokens,
// its log and its stop on SIGTERM.
#include "database/scoped_connection.h"
#include "support/raw_http.h"
#include "support/server_process.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

using namespace velmora;
using velmora::test::rawRequest;
using velmora::test::ServerProcess;

namespace {

// Turns single quotes into double quotes so JSON can be written inline; a C++ \\' inside a value
// becomes \" after the swap, an escaped quote inside a JSON string.
QByteArray json(const char* text) { return QByteArray(text).replace('\'', '"'); }

const QString kPassword = QStringLiteral("very-secret-77");

// Returns the token field of the login answer as bytes, or an empty array when the answer has no
// such field, so callers check the size against 64.
QByteArray loginToken(int port, const QString& user = QStringLiteral("alice"), const QString& password = kPassword)
{
    const test::RawAnswer answer = rawRequest(port, "POST", "/api/auth/login/",
        QJsonDocument(QJsonObject { { QStringLiteral("username"), user }, { QStringLiteral("password"), password } }).toJson());
    return QJsonDocument::fromJson(answer.body).object().value(QLatin1String("token")).toString().toLatin1();
}

// The smallest body the create route accepts in these tests: a name and one table holding one row.
const QByteArray kMinimalBackup = json("{'nom':'B','backup_data':[{'table_name':'clients','data':[{'id':1}]}]}");

} // namespace

// The slots share one server, started with a 1 MB body cap, and the token alice got at start-up;
// QtTest runs them in declaration order, and the later slots rely on alice and that token.
class TestServerApi : public QObject {
    Q_OBJECT

    ServerProcess* m_server = nullptr;
    QByteArray m_token;

private slots:
    void initTestCase()
    {
        // The 1 MB cap is the limit that the over-the-cap row of bodyLimits_data exceeds by one
        // byte.
        m_server = new ServerProcess({ QStringLiteral("--max-body-mb"), QStringLiteral("1") });
        QVERIFY(m_server->start());
        QCOMPARE(m_server->addUser(QStringLiteral("alice"), kPassword), 0);
        m_token = loginToken(m_server->port());
        // A token is expected to be 64 characters long; an empty one here means the login failed.
        QCOMPARE(m_token.size(), 64);
    }

    void cleanupTestCase() { delete m_server; }

    void statuses_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        // withToken decides whether m_token is sent; an empty QByteArray is passed when it is
        // false.
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");

        QTest::newRow("health") << QByteArray("GET") << QByteArray("/api/health/") << false << QByteArray() << 200;
        QTest::newRow("unknown path") << QByteArray("GET") << QByteArray("/api/nothing/") << true << QByteArray() << 404;
        QTest::newRow("outside the prefix") << QByteArray("GET") << QByteArray("/backups/list/") << true << QByteArray() << 404;
        // Routes match only with their trailing slash; without it the answer is 404, not a
        // redirect.
        QTest::newRow("without trailing slash")
            << QByteArray("GET") << QByteArray("/api/backups/list") << true << QByteArray() << 404;
        QTest::newRow("list by DELETE") << QByteArray("DELETE") << QByteArray("/api/backups/list/") << true << QByteArray()
                                        << 405;
        QTest::newRow("login by GET") << QByteArray("GET") << QByteArray("/api/auth/login/") << false << QByteArray() << 405;
        QTest::newRow("restore by POST") << QByteArray("POST") << QByteArray("/api/backups/1/restore/") << true << QByteArray()
                                         << 405;
        QTest::newRow("list without token") << QByteArray("GET") << QByteArray("/api/backups/list/") << false << QByteArray()
                                            << 401;
        QTest::newRow("logout without token")
            << QByteArray("POST") << QByteArray("/api/auth/logout/") << false << QByteArray() << 401;
        QTest::newRow("id not a number") << QByteArray("GET") << QByteArray("/api/backups/abc/restore/") << true << QByteArray()
                                         << 404;
        QTest::newRow("id zero") << QByteArray("DELETE") << QByteArray("/api/backups/0/delete/") << true << QByteArray() << 404;
        // An id past the 64-bit range must give 404, like any other id that is not a positive
        // number.
        QTest::newRow("id too large") << QByteArray("GET") << QByteArray("/api/backups/99999999999999999999/restore/") << true
                                      << QByteArray() << 404;
        // The percent-encoded slashes must not be decoded into extra path segments before the
        // route is matched.
        QTest::newRow("encoded slash in id")
            << QByteArray("GET") << QByteArray("/api/backups/1%2F..%2F/restore/") << true << QByteArray() << 404;
        QTest::newRow("login not JSON") << QByteArray("POST") << QByteArray("/api/auth/login/") << false << QByteArray("{bad")
                                        << 400;
        QTest::newRow("login array") << QByteArray("POST") << QByteArray("/api/auth/login/") << false << QByteArray("[]") << 400;
        QTest::newRow("login number name") << QByteArray("POST") << QByteArray("/api/auth/login/") << false
                                           << json("{'username':1,'password':'x'}") << 400;
        QTest::newRow("create not JSON") << QByteArray("POST") << QByteArray("/api/backups/create/") << true
                                         << QByteArray("{\"nom\"") << 400;
        QTest::newRow("create empty object")
            << QByteArray("POST") << QByteArray("/api/backups/create/") << true << QByteArray("{}") << 400;
        QTest::newRow("create blank name") << QByteArray("POST") << QByteArray("/api/backups/create/") << true
                                           << json("{'nom':'  ','backup_data':[]}") << 400;
        QTest::newRow("create tables not a list")
            << QByteArray("POST") << QByteArray("/api/backups/create/") << true << json("{'nom':'B','backup_data':{}}") << 400;
        QTest::newRow("create row not an object") << QByteArray("POST") << QByteArray("/api/backups/create/") << true
                                                  << json("{'nom':'B','backup_data':[{'table_name':'t','data':[1]}]}") << 400;
        // The same table name twice in one backup is refused, even when both tables are empty.
        QTest::newRow("create table twice")
            << QByteArray("POST") << QByteArray("/api/backups/create/") << true
            << json("{'nom':'B','backup_data':[{'table_name':'t','data':[]},{'table_name':'t','data':[]}]}") << 400;
        QTest::newRow("create without token")
            << QByteArray("POST") << QByteArray("/api/backups/create/") << false << kMinimalBackup << 401;
        QTest::newRow("create") << QByteArray("POST") << QByteArray("/api/backups/create/") << true << kMinimalBackup << 201;
    }

    void statuses()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(bool, withToken);
        QFETCH(QByteArray, body);
        const test::RawAnswer answer = rawRequest(m_server->port(), method, path, body, withToken ? m_token : QByteArray());
        QTEST(answer.status, "status");
        // Every answer, error or not, must be JSON with a JSON content type.
        QCOMPARE(answer.headers.value("content-type"), QByteArray("application/json"));
        QVERIFY(QJsonDocument::fromJson(answer.body).isObject() || QJsonDocument::fromJson(answer.body).isArray());
        // A 405 must name the methods the path does take.
        if (answer.status == 405)
            QVERIFY(!answer.headers.value("allow").isEmpty());
    }

    // Bodies whose size the cap cannot check, or that are too large.
    void bodyLimits_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        const QByteArray start = "POST /api/backups/create/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n";
        // One byte past the 1 MiB cap that initTestCase set.
        const QByteArray big(1024 * 1024 + 1, 'x');
        QTest::newRow("over the cap") << start + "Content-Length: " + QByteArray::number(big.size()) + "\r\n\r\n" + big << 413;
        // A chunked body gives no length up front, so the server asks for one (411) rather than
        // reading it.
        QTest::newRow("chunked") << start + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n" << 411;
        QTest::newRow("compressed") << start + "Content-Encoding: gzip\r\nContent-Length: 4\r\n\r\nabcd" << 415;
        QTest::newRow("negative length") << start + "Content-Length: -5\r\n\r\n" << 400;
        // A length too large for any integer is a bad request (400), not a body that is too large
        // (413).
        QTest::newRow("length beyond any size") << start + "Content-Length: 99999999999999999999999\r\n\r\n" << 400;
        QTest::newRow("path too long") << "GET /api/" + QByteArray(3000, 'a')
                + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"
                                       << 414;
    }

    void bodyLimits()
    {
        QFETCH(QByteArray, request);
        QTEST(test::rawExchange(m_server->port(), request).status, "status");
        // After each of these requests, a plain request on a new connection must still be
        // answered.
        QCOMPARE(rawRequest(m_server->port(), "GET", "/api/health/").status, 200);
    }

    // The restore answer carries each stored table's rows as sent, however the body was written.
    void restoreAnswersTheStoredTables_data()
    {
        QTest::addColumn<QByteArray>("body");
        // The row's name holds an escaped quote and the characters ]}, so the body must be parsed
        // as JSON and not cut at brackets; record_count and data_hash must not appear in the
        // answer.
        QTest::newRow("compact") << json(
            "{'nom':'B','backup_data':[{'table_name':'clients','data':[{'id':1,'nom':'A \\'x\\' ]}'}],"
            "'record_count':1,'data_hash':null},{'table_name':'ventes','data':[],'record_count':0}]}");
        // The same content with its keys in another order and with spaces and a newline between
        // the tokens.
        QTest::newRow("spaced out") << json(
            "{ 'nom' : 'B' , 'backup_data' : [ { 'data' : [ { 'id' : 1 , 'nom' : 'A \\'x\\' ]}' } ] ,\n"
            " 'table_name' : 'clients' } , { 'table_name' : 'ventes' , 'data' : [ ] } ] }");
        QTest::newRow("escaped key") << json(
            "{'nom':'B','backup\\u005fdata':[{'table_name':'clients','data':[{'id':1,'nom':'A \\'x\\' ]}'}]},"
            "{'table_name':'ventes','data':[]}]}");
    }

    void restoreAnswersTheStoredTables()
    {
        QFETCH(QByteArray, body);
        const test::RawAnswer created = rawRequest(m_server->port(), "POST", "/api/backups/create/", body, m_token);
        QCOMPARE(created.status, 201);
        // The created backup's id comes back as a JSON string and is put into the restore path as
        // it stands.
        const QByteArray id = QJsonDocument::fromJson(created.body).object().value(QLatin1String("id")).toString().toLatin1();
        const test::RawAnswer restored = rawRequest(m_server->port(), "GET", "/api/backups/" + id + "/restore/", {}, m_token);
        QCOMPARE(restored.status, 200);
        // The restore answer maps each table name to its rows; an empty table keeps an empty
        // array.
        const QJsonObject expected
            = QJsonDocument::fromJson(json("{'data':{'clients':[{'id':1,'nom':'A \\'x\\' ]}'}],'ventes':[]}}")).object();
        QCOMPARE(QJsonDocument::fromJson(restored.body).object(), expected);
    }

    void accountsFromTheCommandLine()
    {
        QString output;
        // Exit codes as observed: 1 for a name that already exists and for a short password, 2 for
        // a name with a space.
        QCOMPARE(m_server->addUser(QStringLiteral("alice"), QStringLiteral("another-pass")), 1);
        QCOMPARE(m_server->addUser(QStringLiteral("carl"), QStringLiteral("short")), 1);
        QCOMPARE(m_server->addUser(QStringLiteral("a b"), QStringLiteral("long-enough-1")), 2);
        QCOMPARE(m_server->runCommand({ QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("dora"),
                                          QStringLiteral("--generate-password") },
                     {}, &output),
            0);
        // The generated password is read from the command's output and must be 16 characters long
        // and usable to log in.
        const QString generated = QRegularExpression(QStringLiteral("Mot de passe : (\\S+)")).match(output).captured(1);
        QCOMPARE(generated.size(), 16);
        QCOMPARE(loginToken(m_server->port(), QStringLiteral("dora"), generated).size(), 64);
        QCOMPARE(m_server->runCommand({ QStringLiteral("user"), QStringLiteral("list") }, {}, &output), 0);
        // Only the two accounts that were added show up, one name per line; carl and "a b" were
        // refused.
        QCOMPARE(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts), QStringList({ "alice", "dora" }));

        // Stored as salted Argon2id digests; sessions as digests of their tokens.
        ScopedConnection db(m_server->databasePath(), true);
        QSqlQuery q(db.database());
        QVERIFY(q.exec(QStringLiteral("SELECT password_hash FROM accounts")));
        QStringList hashes;
        while (q.next())
            hashes << q.value(0).toString();
        // The table holds exactly alice and dora.
        QCOMPARE(hashes.size(), 2);
        for (const QString& hash : hashes) {
            QVERIFY2(hash.startsWith(QLatin1String("$argon2id$")), qPrintable(hash));
            // Neither plain password may appear inside a stored hash.
            QVERIFY(!hash.contains(kPassword) && !hash.contains(generated));
        }
        QFile file(m_server->databasePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The raw database file must not hold the token bytes anywhere, in any table.
        QVERIFY(!file.readAll().contains(m_token));
    }

    void eachLoginGetsItsOwnToken()
    {
        const QByteArray other = loginToken(m_server->port());
        QCOMPARE(other.size(), 64);
        // Each login gets a new token, made of 64 lowercase hex characters.
        QVERIFY(other != m_token);
        QVERIFY(QRegularExpression(QStringLiteral("\\A[0-9a-f]{64}\\z")).match(QString::fromLatin1(other)).hasMatch());
        // Logging out ends only the token it is sent with: the other token, m_token, still works.
        QCOMPARE(rawRequest(m_server->port(), "POST", "/api/auth/logout/", {}, other).status, 200);
        QCOMPARE(rawRequest(m_server->port(), "GET", "/api/backups/list/", {}, other).status, 401);
        QCOMPARE(rawRequest(m_server->port(), "GET", "/api/backups/list/", {}, m_token).status, 200);
    }

    // One line per request, without bodies, passwords or tokens; a clean stop on SIGTERM.
    void logAndStop()
    {
        // A server of its own, so that its log holds only the requests sent below and its stop
        // does not touch the shared server.
        ServerProcess server;
        QVERIFY(server.start());
        QCOMPARE(server.addUser(QStringLiteral("eve"), kPassword), 0);
        const QByteArray token = loginToken(server.port(), QStringLiteral("eve"));
        QCOMPARE(rawRequest(server.port(), "POST", "/api/backups/create/",
                     json("{'nom':'BODY-MARK','backup_data':[{'table_name':'clients','data':[{'nom':'ROW-MARK'}]}]}"), token)
                     .status,
            201);
        QCOMPARE(rawRequest(server.port(), "GET", "/api/backups/list/", {}, token).status, 200);
        // No trailing slash, so this request is logged as a 404.
        QCOMPARE(rawRequest(server.port(), "GET", "/api/nothing", {}, token).status, 404);
        QCOMPARE(test::ServerProcess::executable().isEmpty(), false);
        QString status;
        // The status command checks the port; it exits 0 while the server runs, and its check is
        // the fifth logged request.
        QCOMPARE(server.runCommand(
                     { QStringLiteral("status"), QStringLiteral("--port"), QString::number(server.port()) }, {}, &status),
            0);

        // stop must return exit code 0 for a clean shutdown.
        QCOMPARE(server.stop(), 0);
        const QString output = server.output();
        // Keeps only the log lines that name a path under /api/, which are the request lines.
        const QStringList requests = output.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral(" /api/")));
        QCOMPARE(requests.size(), 5); // login, create, list, 404, status probe
        // Index 1 is the create request, because the login comes first.
        QVERIFY(requests.at(1).contains(QStringLiteral("POST /api/backups/create/ 201")));
        // The request line names the account that made it.
        QVERIFY(requests.at(1).contains(QStringLiteral("compte=eve")));
        for (const char* secret : { "very-secret-77", "BODY-MARK", "ROW-MARK" })
            QVERIFY2(!output.contains(QLatin1String(secret)), secret);
        QVERIFY(!output.contains(QString::fromLatin1(token)));
        // The last output line must be the message the server writes when it is asked to stop.
        QVERIFY(output.trimmed().endsWith(QStringLiteral("arrêt demandé, serveur arrêté")));
        // Once the server has stopped, the status command exits 1.
        QCOMPARE(server.runCommand(
                     { QStringLiteral("status"), QStringLiteral("--port"), QString::number(server.port()) }, {}, &status),
            1);
    }

    void badCommandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown command") << QStringList { "backup" };
        QTest::newRow("unknown option") << QStringList { "serve", "--verbose" };
        // 70000 is past the highest TCP port, 65535.
        QTest::newRow("port out of range") << QStringList { "serve", "--port", "70000" };
        QTest::newRow("size not a number") << QStringList { "serve", "--max-body-mb", "lots" };
        QTest::newRow("user add without name") << QStringList { "user", "add" };
    }

    void badCommandLines()
    {
        QFETCH(QStringList, arguments);
        QString output;
        // Every bad command line exits 2 and prints the usage text.
        QCOMPARE(m_server->runCommand(arguments, {}, &output), 2);
        QVERIFY2(output.contains(QStringLiteral("Usage")), qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(TestServerApi)
#include "test_server_api.moc"
