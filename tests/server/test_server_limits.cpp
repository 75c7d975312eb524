// velmora-server under hostile traffic over loopback: large bodies without a session, slow and
// endless headers, too many connections from one address, slow bodies, password guessing, a
// full quota and a full disk. Other clients keep being answered and the server stays small.
#include "support/hostile_http.h"
#include "support/raw_http.h"
#include "support/server_process.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <thread>

#include <sys/resource.h>

using namespace velmora;
using test::FloodResult;
using test::ProbeResult;
using test::ServerProcess;

namespace {

const QString kPassword = QStringLiteral("very-secret-77");
const QString kBobPassword = QStringLiteral("bob-pass-22");
constexpr qint64 kMaxPeakKb = 300 * 1024;
// Bytes a refused connection may have taken before its refusal: what the kernel buffers hold.
constexpr qint64 kBufferedBytes = 32LL * 1024 * 1024;

test::RawAnswer login(int port, const QString& user, const QString& password, const QString& from = QStringLiteral("127.0.0.1"))
{
    const QByteArray body
        = QJsonDocument(QJsonObject { { QStringLiteral("username"), user }, { QStringLiteral("password"), password } })
              .toJson(QJsonDocument::Compact);
    return test::rawExchange(port,
        "POST /api/auth/login/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body,
        10000, from);
}

QByteArray tokenOf(const test::RawAnswer& answer)
{
    return QJsonDocument::fromJson(answer.body).object().value(QLatin1String("token")).toString().toLatin1();
}

QString messageOf(const test::RawAnswer& answer)
{
    return QJsonDocument::fromJson(answer.body).object().value(QLatin1String("message")).toString();
}

// A backup body of about size bytes.
QByteArray backupOfSize(int size)
{
    QJsonObject row { { QStringLiteral("id"), 1 }, { QStringLiteral("nom"), QString(size, QLatin1Char('x')) } };
    QJsonObject table { { QStringLiteral("table_name"), QStringLiteral("clients") },
        { QStringLiteral("data"), QJsonArray { row } } };
    return QJsonDocument(
        QJsonObject { { QStringLiteral("nom"), QStringLiteral("B") }, { QStringLiteral("backup_data"), QJsonArray { table } } })
        .toJson(QJsonDocument::Compact);
}

void setFileSizeLimit(qint64 pid, rlim_t bytes)
{
    const rlimit limit { bytes, RLIM_INFINITY };
    QCOMPARE(::prlimit(pid_t(pid), RLIMIT_FSIZE, &limit, nullptr), 0);
}

} // namespace

class TestServerLimits : public QObject {
    Q_OBJECT

    // With the default options, for the attacks that need no account: its peak memory covers
    // them all.
    std::unique_ptr<ServerProcess> m_shared;

    static void checkPeak(const ServerProcess& server)
    {
        const qint64 peak = test::peakResidentKb(server.pid());
        QVERIFY(peak > 0);
        QVERIFY2(peak < kMaxPeakKb, qPrintable(QStringLiteral("peak memory %1 MB").arg(peak / 1024)));
    }

private slots:
    void initTestCase()
    {
        m_shared = std::make_unique<ServerProcess>();
        QVERIFY(m_shared->start());
    }

    void cleanupTestCase() { m_shared.reset(); }

    // Bodies are refused from their head: no session, a bad token, a login far above its cap,
    // a path that does not exist. None of them is read.
    void largeBodiesWithoutASessionAreNeverRead()
    {
        const qint64 size = 150LL * 1024 * 1024; // below the default body cap (200 MB)
        const QByteArray length = "Content-Length: " + QByteArray::number(size) + "\r\n\r\n";
        const QByteArray create = "POST /api/backups/create/ HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n";
        const QList<QByteArray> heads { create + length, create + length,
            create + "Authorization: Token " + QByteArray(64, 'f') + "\r\n" + length,
            "POST /api/auth/login/ HTTP/1.1\r\nHost: x\r\n" + length, "POST /api/nothing/ HTTP/1.1\r\nHost: x\r\n" + length };
        QList<FloodResult> results;
        std::thread attack([&] { results = test::floods(m_shared->port(), heads, size, 20000); });
        const ProbeResult health = test::probe(m_shared->port(), "/api/health/", 1000);
        attack.join();

        QCOMPARE(health.status, 200);
        const QList<int> expected { 401, 401, 401, 413, 404 };
        for (qsizetype i = 0; i < heads.size(); ++i) {
            QCOMPARE(results.at(i).status, expected.at(i));
            QVERIFY2(results.at(i).sent < kBufferedBytes, qPrintable(QString::number(results.at(i).sent)));
            QVERIFY(results.at(i).closedByServer);
        }
        checkPeak(*m_shared);
    }

    // A client that reads its answer only once it has sent its whole body (as Qt's does) still
    // gets the refusal: a body the route could take is dropped as it comes, never kept.
    void refusedBodyIsDroppedForClientsThatListenLast()
    {
        const qint64 size = 24LL * 1024 * 1024;
        const QByteArray head = "POST /api/backups/create/ HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                                "Content-Length: "
            + QByteArray::number(size) + "\r\n\r\n";
        const FloodResult blind = test::flood(m_shared->port(), head, size, 20000, "127.0.0.1", false);
        QCOMPARE(blind.status, 401);
        QCOMPARE(blind.sent, head.size() + size);
        QVERIFY(blind.closedByServer);
        checkPeak(*m_shared);
    }

    // Twelve connections that each send a header line every two seconds hold nothing that
    // another client needs.
    void slowHeadersDoNotStarveOtherClients()
    {
        test::SlowHeaders attack(m_shared->port(), 12, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(attack.connected(), 12, 5000);
        for (int i = 0; i < 4; ++i) {
            QTest::qWait(i == 0 ? 100 : 600);
            const ProbeResult health = test::probe(m_shared->port(), "/api/health/", 1000);
            QCOMPARE(health.status, 200);
        }
        QCOMPARE(attack.closedByServer(), 0); // still within the time allowed for a head
        checkPeak(*m_shared);
    }

    // A head must come whole within the header time-out, the next request of a kept-alive
    // connection within the keep-alive time-out.
    void slowAndIdleConnectionsAreClosed()
    {
        ServerProcess server(
            { QStringLiteral("--header-timeout"), QStringLiteral("1"), QStringLiteral("--keep-alive"), QStringLiteral("1") });
        QVERIFY(server.start());
        test::SlowHeaders slow(server.port(), 12, 300);
        const FloodResult idle = test::flood(server.port(), "GET /api/health/ HTTP/1.1\r\nHost: x\r\n\r\n", 0, 10000);
        QCOMPARE(idle.status, 200);
        QVERIFY(idle.closedByServer);
        QTRY_COMPARE_WITH_TIMEOUT(slow.closedByServer(), 12, 10000);
        QCOMPARE(test::probe(server.port(), "/api/health/", 1000).status, 200);
    }

    // A body that comes slower than the minimum rate is cut off; nothing of it is stored.
    void slowBodyIsCutOff()
    {
        ServerProcess server(
            { QStringLiteral("--header-timeout"), QStringLiteral("1"), QStringLiteral("--min-rate-kb"), QStringLiteral("64") });
        QVERIFY(server.start());
        QCOMPARE(server.addUser(QStringLiteral("alice"), kPassword), 0);
        const QByteArray token = tokenOf(login(server.port(), QStringLiteral("alice"), kPassword));
        QCOMPARE(token.size(), 64);
        const QByteArray head = "POST /api/backups/create/ HTTP/1.1\r\nHost: x\r\nAuthorization: Token " + token
            + "\r\nContent-Length: 1048576\r\n\r\n";
        const FloodResult slow = test::flood(server.port(), head, 1000, 10000);
        QCOMPARE(slow.status, 0);
        QVERIFY(slow.closedByServer);
        const test::RawAnswer list = test::rawRequest(server.port(), "GET", "/api/backups/list/", {}, token);
        QCOMPARE(list.status, 200);
        QCOMPARE(QJsonDocument::fromJson(list.body).array().size(), 0);
    }

    // An answer the client does not read is given up once it falls behind the minimum rate:
    // a slow reader holds neither the answer nor its connection for long.
    void unreadAnswerIsGivenUp()
    {
        ServerProcess server({ QStringLiteral("--header-timeout"), QStringLiteral("1"), QStringLiteral("--min-rate-kb"),
            QStringLiteral("32768") });
        QVERIFY(server.start());
        QTemporaryDir sources;
        QFile installer(sources.filePath(QStringLiteral("setup.exe")));
        QVERIFY(installer.open(QIODevice::WriteOnly));
        const QByteArray slice(1024 * 1024, 'i');
        for (int i = 0; i < 32; ++i)
            installer.write(slice);
        installer.close();
        QCOMPARE(server.runCommand(
                     { QStringLiteral("publish"), installer.fileName(), QStringLiteral("--version"), QStringLiteral("2.0"),
                         QStringLiteral("--build"), QStringLiteral("2"), QStringLiteral("--unsigned") },
                     {}),
            0);
        // Due whole within 1 s + 32 MB at 32 MB/s; read from the third second on.
        const test::LateReadResult late = test::lateRead(
            server.port(), "GET /api/updates/windows/setup.exe HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 3000, 20000);
        QCOMPARE(late.status, 200);
        QCOMPARE(late.contentLength, 32LL * 1024 * 1024);
        QVERIFY(late.closedByServer);
        QVERIFY2(late.bodyBytes < late.contentLength, qPrintable(QString::number(late.bodyBytes)));
    }

    // Header lines that never end, and heads too large in lines or bytes, are answered 431
    // after a few kilobytes.
    void endlessHeaderLine()
    {
        const QByteArray head = "GET /api/health/ HTTP/1.1\r\nHost: x\r\nX-Endless: ";
        QList<FloodResult> results;
        std::thread attack([&] {
            results = test::floods(m_shared->port(), { head, head, head, head }, 64LL * 1024 * 1024, 10000);
        });
        const ProbeResult health = test::probe(m_shared->port(), "/api/health/", 1000);
        attack.join();
        QCOMPARE(health.status, 200);
        for (const FloodResult& result : results) {
            QCOMPARE(result.status, 431);
            QVERIFY2(result.sent < kBufferedBytes, qPrintable(QString::number(result.sent)));
            QVERIFY(result.closedByServer);
        }
        checkPeak(*m_shared);
    }

    void headerLimits_data()
    {
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<int>("status");
        QByteArray manyLines;
        for (int i = 0; i < 150; ++i)
            manyLines += "X-Line-" + QByteArray::number(i) + ": v\r\n";
        QByteArray largeLines;
        for (int i = 0; i < 90; ++i)
            largeLines += "X-Line-" + QByteArray::number(i) + ": " + QByteArray(100, 'v') + "\r\n";
        QByteArray fewLines;
        for (int i = 0; i < 50; ++i)
            fewLines += "X-Line-" + QByteArray::number(i) + ": " + QByteArray(100, 'v') + "\r\n";
        QTest::newRow("too many lines") << manyLines << 431;
        QTest::newRow("too many bytes") << largeLines << 431;
        QTest::newRow("one line too long") << "X-Long: " + QByteArray(9000, 'v') + "\r\n" << 431;
        QTest::newRow("within the limits") << fewLines << 200;
    }

    void headerLimits()
    {
        QFETCH(QByteArray, headers);
        const test::RawAnswer answer = test::rawExchange(
            m_shared->port(), "GET /api/health/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + headers + "\r\n");
        QTEST(answer.status, "status");
        QCOMPARE(test::rawRequest(m_shared->port(), "GET", "/api/health/").status, 200);
    }

    // One address holds at most its share of connections; other addresses are still served.
    void connectionsPerAddressAreCapped()
    {
        ServerProcess server({ QStringLiteral("--max-connections-per-ip"), QStringLiteral("4") });
        QVERIFY(server.start());
        test::SlowHeaders held(server.port(), 4, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(held.connected(), 4, 5000);
        QTest::qWait(200);
        QCOMPARE(test::probe(server.port(), "/api/health/", 2000, "127.0.0.1").status, 503);
        QCOMPARE(test::probe(server.port(), "/api/health/", 2000, "127.0.0.2").status, 200);
        QCOMPARE(held.closedByServer(), 0);
    }

    // Five failures for an account or from an address hold back the next attempts, whatever
    // their password; a success before that starts the count again.
    void passwordGuessingIsSlowed()
    {
        ServerProcess server;
        QVERIFY(server.start());
        QCOMPARE(server.addUser(QStringLiteral("alice"), kPassword), 0);
        QCOMPARE(server.addUser(QStringLiteral("bob"), kBobPassword), 0);
        const int port = server.port();
        const QString alice = QStringLiteral("alice");
        for (int i = 0; i < 4; ++i)
            QCOMPARE(login(port, alice, QStringLiteral("wrong-%1").arg(i)).status, 401);
        QCOMPARE(login(port, alice, kPassword).status, 200);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(login(port, alice, QStringLiteral("wrong-%1").arg(i)).status, 401);

        const test::RawAnswer held = login(port, alice, kPassword);
        QCOMPARE(held.status, 429);
        QCOMPARE(held.headers.value("retry-after"), QByteArray("30"));
        QCOMPARE(held.headers.value("connection"), QByteArray("close"));
        QVERIFY2(messageOf(held).startsWith(QStringLiteral("Trop de tentatives")), qPrintable(messageOf(held)));
        QVERIFY(tokenOf(held).isEmpty());
        // The account from another address, another account from the same address.
        QCOMPARE(login(port, alice, kPassword, QStringLiteral("127.0.0.2")).status, 429);
        QCOMPARE(login(port, QStringLiteral("bob"), kBobPassword).status, 429);
        QCOMPARE(login(port, QStringLiteral("bob"), kBobPassword, QStringLiteral("127.0.0.2")).status, 200);
    }

    // A full quota is answered 507 with the reason, before the body is read; room made by a
    // deletion is usable again.
    void quotaPerAccount()
    {
        ServerProcess server({ QStringLiteral("--quota-mb"), QStringLiteral("1") });
        QVERIFY(server.start());
        QCOMPARE(server.addUser(QStringLiteral("alice"), kPassword), 0);
        QCOMPARE(server.addUser(QStringLiteral("bob"), kBobPassword), 0);
        const QByteArray token = tokenOf(login(server.port(), QStringLiteral("alice"), kPassword));
        const QByteArray body = backupOfSize(600 * 1024);
        const test::RawAnswer first = test::rawRequest(server.port(), "POST", "/api/backups/create/", body, token);
        QCOMPARE(first.status, 201);
        const test::RawAnswer full = test::rawRequest(server.port(), "POST", "/api/backups/create/", body, token);
        QCOMPARE(full.status, 507);
        QVERIFY2(messageOf(full).contains(QStringLiteral("Quota")), qPrintable(messageOf(full)));
        QCOMPARE(full.headers.value("connection"), QByteArray("close"));

        // Another account has its own quota.
        const QByteArray bob = tokenOf(login(server.port(), QStringLiteral("bob"), kBobPassword));
        QCOMPARE(test::rawRequest(server.port(), "POST", "/api/backups/create/", body, bob).status, 201);

        const QByteArray id = QJsonDocument::fromJson(first.body).object().value(QLatin1String("id")).toString().toLatin1();
        QCOMPARE(test::rawRequest(server.port(), "DELETE", "/api/backups/" + id + "/delete/", {}, token).status, 200);
        QCOMPARE(test::rawRequest(server.port(), "POST", "/api/backups/create/", body, token).status, 201);
    }

    // With no room left to write, logins and sessions still work; a backup is refused with the
    // reason.
    void fullDiskKeepsLoginsWorking()
    {
        ServerProcess server;
        QVERIFY(server.start());
        QCOMPARE(server.addUser(QStringLiteral("alice"), kPassword), 0);
        const QByteArray before = tokenOf(login(server.port(), QStringLiteral("alice"), kPassword));
        const QByteArray body = backupOfSize(10 * 1024);
        QCOMPARE(test::rawRequest(server.port(), "POST", "/api/backups/create/", body, before).status, 201);

        setFileSizeLimit(server.pid(), 0); // no file of the server may grow any more
        const test::RawAnswer signedIn = login(server.port(), QStringLiteral("alice"), kPassword);
        QCOMPARE(signedIn.status, 200);
        const QByteArray token = tokenOf(signedIn);
        QCOMPARE(token.size(), 64);
        const test::RawAnswer list = test::rawRequest(server.port(), "GET", "/api/backups/list/", {}, token);
        QCOMPARE(list.status, 200);
        QCOMPARE(QJsonDocument::fromJson(list.body).array().size(), 1);
        QCOMPARE(login(server.port(), QStringLiteral("alice"), QStringLiteral("wrong")).status, 401);
        const test::RawAnswer refused = test::rawRequest(server.port(), "POST", "/api/backups/create/", body, token);
        QCOMPARE(refused.status, 507);
        QVERIFY2(messageOf(refused).contains(QStringLiteral("disque")), qPrintable(messageOf(refused)));
        QCOMPARE(test::rawRequest(server.port(), "POST", "/api/auth/logout/", {}, before).status, 200);
        QCOMPARE(test::rawRequest(server.port(), "GET", "/api/backups/list/", {}, before).status, 401);

        setFileSizeLimit(server.pid(), RLIM_INFINITY);
        QCOMPARE(test::rawRequest(server.port(), "POST", "/api/backups/create/", body, token).status, 201);
    }

    // A GET, HEAD or DELETE never carries a body: one that says it does is refused and its
    // connection closed, so that nothing behind it is read as a request.
    void bodiesWhereNoneBelongAreRefused_data()
    {
        QTest::addColumn<QByteArray>("request");
        const QByteArray hidden = "GET /api/health/ HTTP/1.1\r\nHost: x\r\n\r\n";
        const QByteArray length = "Content-Length: " + QByteArray::number(hidden.size()) + "\r\n\r\n";
        QTest::newRow("GET with a body") << "GET /api/health/ HTTP/1.1\r\nHost: x\r\n" + length + hidden;
        QTest::newRow("HEAD with a body") << "HEAD /api/health/ HTTP/1.1\r\nHost: x\r\n" + length + hidden;
        QTest::newRow("DELETE with a body") << "DELETE /api/backups/1/delete/ HTTP/1.1\r\nHost: x\r\n" + length + hidden;
        QTest::newRow("GET chunked") << "GET /api/health/ HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"
                + hidden;
    }

    void bodiesWhereNoneBelongAreRefused()
    {
        QFETCH(QByteArray, request);
        const FloodResult answer = test::flood(m_shared->port(), request, 0, 5000);
        QVERIFY2(answer.status >= 400 && answer.status < 500, qPrintable(QString::number(answer.status)));
        QVERIFY(answer.closedByServer);
    }
};

QTEST_GUILESS_MAIN(TestServerLimits)
#include "test_server_limits.moc"
