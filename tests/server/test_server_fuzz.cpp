// Hostile input to velmora-server's endpoints, from a fixed seed: damaged JSON bodies and broken
// requests get a 4xx answer and never stop the server.
#include "support/fuzz.h"
#include "support/raw_http.h"
#include "support/server_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace velmora;
using velmora::test::rawRequest;
using velmora::test::ServerProcess;

// Sends fixed broken requests, then mutated logins and backups, to one server, and checks that
// nothing answers 5xx and that the stored backups match the 201 answers.
class TestServerFuzz : public QObject {
    Q_OBJECT

private slots:
    void hostileRequestsNeverStopTheServer()
    {
        // Same 1 MB body cap as the API tests.
        ServerProcess server({ QStringLiteral("--max-body-mb"), QStringLiteral("1") });
        QVERIFY(server.start());
        QCOMPARE(server.addUser(QStringLiteral("alice"), QStringLiteral("alice-pass-1")), 0);
        const test::RawAnswer login
            = rawRequest(server.port(), "POST", "/api/auth/login/", R"({"username":"alice","password":"alice-pass-1"})");
        const QByteArray token = QJsonDocument::fromJson(login.body).object().value(QLatin1String("token")).toString().toLatin1();
        QCOMPARE(token.size(), 64);

        const QByteArray backup
            = R"({"nom":"B","description":null,"device_id":"d","device_name":"Windows","version_app":"1.0.0",)"
              R"("version_os":"windows","encrypted":true,"backup_data":[{"table_name":"clients","data":)"
              R"([{"id":1,"nom":"Awa","email":null},{"id":2,"nom":"Issa"}],"record_count":2,"data_hash":null}]})";
        const QByteArray credentials = R"({"username":"nobody","password":"x"})";
        // Holds a NUL and a 0xff byte inside the request line; sizeof minus one keeps the embedded
        // NUL and drops only the terminator, which a plain const char* conversion would stop at.
        static const char kNulInPath[] = "GET /api/\x00\xff HTTP/1.1\r\n\r\n";
        const QList<QByteArray> garbage { "GARBAGE\r\n\r\n", "GET\r\n\r\n", "GET /api/health/ HTTP/9.9\r\n\r\n",
            "POST /api/backups/create/ HTTP/1.1\r\nContent-Length: -5\r\n\r\n",
            "POST /api/backups/create/ HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n",
            "GET /api/backups/list/ HTTP/1.1\r\nAuthorization: Token \r\n\r\n", QByteArray(kNulInPath, sizeof kNulInPath - 1),
            "GET /api/backups/%ZZ/restore/ HTTP/1.1\r\n\r\n" };

        // A fixed seed makes mutateJson produce the same damaged bodies on every run, so a failure
        // can be reproduced.
        QRandomGenerator random(1215);
        QMap<int, int> statuses;
        int created = 0;
        // Fails on any 5xx and names the request index; it also counts each status and each 201,
        // so the backup list can be checked at the end.
        auto check = [&](const test::RawAnswer& answer, int i) {
            QVERIFY2(answer.status < 500, qPrintable(QStringLiteral("request %1 answered %2").arg(i).arg(answer.status)));
            statuses[answer.status] += 1;
            if (answer.status == 201)
                ++created;
        };
        for (int i = 0; i < garbage.size(); ++i)
            check(test::rawExchange(server.port(), garbage.at(i), 8000), i);
        // Logins that stay well-formed spend a password verification each: a few suffice.
        for (int i = 0; i < 40; ++i)
            check(rawRequest(server.port(), "POST", "/api/auth/login/", test::mutateJson(credentials, random)), i);
        // The bulk of the run: 1500 mutated backups, all sent with a valid token, so they reach
        // the body checks.
        for (int i = 0; i < 1500; ++i)
            check(rawRequest(server.port(), "POST", "/api/backups/create/", test::mutateJson(backup, random), token), i);
        QVERIFY(server.isRunning());
        // More than 500 of the 1548 answers must be 400, which shows that the mutations do break
        // bodies and do not only pass through.
        QVERIFY2(statuses.value(400) > 500, qPrintable(QString::number(statuses.value(400))));
        QCOMPARE(rawRequest(server.port(), "GET", "/api/health/").status, 200);
        const test::RawAnswer list = rawRequest(server.port(), "GET", "/api/backups/list/", {}, token);
        QCOMPARE(list.status, 200);
        // Each accepted mutation must be stored once, and no refused one at all; the server was
        // started empty for this test.
        QCOMPARE(QJsonDocument::fromJson(list.body).array().size(), created);
        // The server must still stop cleanly, with exit code 0, after the whole run.
        QCOMPARE(server.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestServerFuzz)
#include "test_server_fuzz.moc"
