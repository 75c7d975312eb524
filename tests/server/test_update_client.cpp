/*
 * Drives UpdateService against local HTTP servers and checks both halves of the update flow:
 * asking for the manifest that describes the newest build, then streaming the installer into a
 * partial file. Each test gets a fresh TestEnv and a pinned app version from init, and cleanup
 * undoes both, so settings and files do not leak between tests. The private check and download
 * helpers turn the service's callbacks into return values by spinning the event loop until an
 * answer lands. Slot tests use either a publishing UpdateServer or a SlowHttpPeer that serves
 * scripted answers and can hold a body back.
 */
#include "support/slow_http_peer.h"
#include "support/test_env.h"
#include "support/update_fixtures.h"
#include "support/update_server.h"
#include "updates/update_paths.h"
#include "updates/update_platform.h"
#include "updates/update_service.h"
#include "util/app_info.h"
#include "util/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>
#include <optional>

using namespace velmora;

namespace {
// Builds a deterministic body so a download can be compared byte for byte; the low byte of i*7
// repeats every 256 bytes, and the XOR with i>>11 changes it every 2048 bytes, so i=1 gives 7
// while i=2049 gives 7^1=6.
QByteArray pattern(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7) ^ (i >> 11));
    return data;
}

void waitUntil(const std::function<bool()>& done)
{
    // qWait keeps the event loop running so replies and callbacks can be delivered; after 20
    // seconds it returns with the condition still false, and the caller's QVERIFY on the empty
    // optional fails instead of the test hanging.
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(5);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestUpdateClient : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::TestEnv> m_env;

    // Passes this as the callback context; an empty optional means no answer came before the
    // deadline.
    std::optional<UpdateService::Check> check(UpdateService& service)
    {
        std::optional<UpdateService::Check> result;
        service.fetchAvailableUpdate(this, [&result](UpdateService::Check c) { result = std::move(c); });
        waitUntil([&result] { return result.has_value(); });
        return result;
    }

    // Only downloadUrl is filled in, so the service works from the address alone; progress
    // fractions are appended in arrival order when a list is given and dropped otherwise.
    std::optional<UpdateService::Download> download(UpdateService& service, const QString& url, QList<double>* progress = nullptr)
    {
        UpdateInfo info;
        info.downloadUrl = QUrl(url);
        std::optional<UpdateService::Download> result;
        service.downloadUpdate(
            info,
            [progress](double f) {
                if (progress)
                    *progress << f;
            },
            this, [&result](UpdateService::Download d) { result = std::move(d); });
        waitUntil([&result] { return result.has_value(); });
        return result;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<test::TestEnv>();
        // Pins the running version to 1.0.0 and build 5, below every build these tests publish.
        AppInfo::override(QStringLiteral("1.0.0"), QStringLiteral("5"));
        update_platform::set(UpdatePlatform::Windows); // installers; the Linux package has its own test
    }
    void cleanup()
    {
        AppInfo::reset();
        m_env.reset();
    }

    // The manifest is asked for under the base URL, whatever its trailing slash.
    void checkReadsTheManifestUnderTheBaseUrl_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("no slash") << "";
        QTest::newRow("trailing slash") << "/";
    }
    void checkReadsTheManifestUnderTheBaseUrl()
    {
        QFETCH(QString, suffix);
        test::UpdateServer server;
        QVERIFY(server.start());
        QVERIFY(server.publish("installer", QStringLiteral("Velmora Setup.exe"), QStringLiteral("2.1.0"), 6));
        // The suffix is appended to the base URL, so both rows must reach the same manifest.
        Settings::setValue(QString::fromLatin1(Settings::kServerBaseUrl), server.baseUrl() + suffix);
        UpdateService service;
        const auto answer = check(service);
        QVERIFY(answer);
        QCOMPARE(answer->error, QString());
        QVERIFY(answer->update);
        QCOMPARE(answer->update->version, QStringLiteral("2.1.0"));
        QCOMPARE(answer->update->build, qint64(6));
        QCOMPARE(answer->update->sha256, test::sha256Hex("installer"));
        // The file name comes back from the download address with its space intact.
        QCOMPARE(update_paths::installerName(answer->update->downloadUrl), QStringLiteral("Velmora Setup.exe"));
    }

    // One server publishes for both platforms; each program reads its own platform's manifest
    // and downloads from its folder.
    void eachPlatformReadsItsOwnFolder_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<qint64>("build");
        QTest::addColumn<QString>("name");
        QTest::newRow("windows") << int(UpdatePlatform::Windows) << qint64(6) << "Velmora Setup.exe";
        QTest::newRow("linux") << int(UpdatePlatform::Linux) << qint64(7) << "velmora_2.2.0-7_amd64.deb";
    }
    void eachPlatformReadsItsOwnFolder()
    {
        QFETCH(int, platform);
        QFETCH(qint64, build);
        QFETCH(QString, name);
        test::UpdateServer server;
        QVERIFY(server.start());
        QVERIFY(server.publish("windows installer", QStringLiteral("Velmora Setup.exe"), QStringLiteral("2.1.0"), 6));
        server.setPlatform(QStringLiteral("linux"));
        // Published after switching to linux, so the server holds one package per platform, with
        // builds 6 and 7.
        QVERIFY(server.publish("linux package", QStringLiteral("velmora_2.2.0-7_amd64.deb"), QStringLiteral("2.2.0"), 7));
        Settings::setValue(QString::fromLatin1(Settings::kServerBaseUrl), server.baseUrl());
        // The platform column holds an int and is cast back here; the build and name checks show
        // which platform's manifest was read.
        update_platform::set(UpdatePlatform(platform));
        UpdateService service;
        const auto answer = check(service);
        QVERIFY(answer);
        QCOMPARE(answer->error, QString());
        QVERIFY(answer->update);
        QCOMPARE(answer->update->build, build);
        QCOMPARE(update_paths::installerName(answer->update->downloadUrl), name);
        const auto result = download(service, answer->update->downloadUrl.toString());
        QVERIFY(result);
        QCOMPARE(result->error, QString());
        // The downloaded bytes must match the digest announced in that same platform's manifest.
        QCOMPARE(test::sha256Hex(contents(result->partialPath)), answer->update->sha256);
    }

    void downloadStreamsTheBodyWithRisingProgress()
    {
        // (3 << 20) + 123 is 3,145,851 bytes, an uneven size large enough that the test demands
        // more than one progress value.
        const QByteArray body = pattern((3 << 20) + 123);
        test::UpdateServer server;
        QVERIFY(server.start());
        QVERIFY(server.publish(body, QStringLiteral("setup.exe"), QStringLiteral("2.0.0"), 6));
        Settings::setValue(QString::fromLatin1(Settings::kServerBaseUrl), server.baseUrl());
        UpdateService service;
        const auto answer = check(service);
        QVERIFY(answer && answer->update);
        QList<double> progress;
        const auto result = download(service, answer->update->downloadUrl.toString(), &progress);
        QVERIFY(result);
        QCOMPARE(result->error, QString());
        QCOMPARE(result->installerPath, QDir(update_paths::folder()).filePath(QStringLiteral("setup.exe")));
        // The body is written beside the final name with a .part suffix, and the installer path
        // itself must not exist yet.
        QCOMPARE(result->partialPath, result->installerPath + QStringLiteral(".part"));
        QVERIFY(contents(result->partialPath) == body);
        QVERIFY(!QFileInfo::exists(result->installerPath));
        QVERIFY2(progress.size() > 1, qPrintable(QString::number(progress.size())));
        // Each fraction must be strictly higher than the one before, and the last must be exactly
        // 1.0.
        for (int i = 1; i < progress.size(); ++i)
            QVERIFY(progress[i] > progress[i - 1]);
        QCOMPARE(progress.last(), 1.0);
    }

    void downloadWithoutLengthReportsNoProgress()
    {
        test::SlowHttpPeer peer;
        // With this answer the progress list must stay empty, even though the whole 200000-byte
        // body is still written.
        peer.serve("/files/setup.exe", { 200, pattern(200000), false });
        UpdateService service;
        QList<double> progress;
        const auto result = download(service, peer.url("/files/setup.exe"), &progress);
        QVERIFY(result);
        QCOMPARE(result->error, QString());
        QVERIFY(contents(result->partialPath) == pattern(200000));
        QCOMPARE(progress, QList<double>());
    }

    void downloadRefusedByTheServer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not found") << 404 << QByteArray("{}");
        QTest::newRow("server error with a body") << 500 << pattern(300000);
        QTest::newRow("no content") << 204 << QByteArray();
    }
    void downloadRefusedByTheServer()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        test::SlowHttpPeer peer;
        peer.serve("/files/setup.exe", { status, body });
        UpdateService service;
        QList<double> progress;
        const auto result = download(service, peer.url("/files/setup.exe"), &progress);
        QVERIFY(result);
        // The error names the HTTP status, for example code 404 for the first row, whether the
        // body was small, large or empty.
        QCOMPARE(result->error, QStringLiteral("Téléchargement impossible (code %1)").arg(status));
        // QFileInfo reports size 0 both for an empty file and for a missing one, so either outcome
        // passes.
        QCOMPARE(QFileInfo(result->partialPath).size(), 0);
        QCOMPARE(progress, QList<double>());
    }

    void onlyHttpAddressesAreDownloaded_data()
    {
        QTest::addColumn<QString>("url");
        // A local file, a Qt resource and a relative address must each be refused with the address
        // quoted, and nothing may appear in the update folder.
        QTest::newRow("local file") << "file:///etc/hostname";
        QTest::newRow("resource") << "qrc:/fonts/setup.exe";
        QTest::newRow("relative") << "setup.exe";
    }
    void onlyHttpAddressesAreDownloaded()
    {
        QFETCH(QString, url);
        UpdateService service;
        const auto result = download(service, url);
        QVERIFY(result);
        QCOMPARE(result->error, QStringLiteral("Téléchargement impossible: adresse non HTTP %1").arg(url));
        QVERIFY(QDir(update_paths::folder()).isEmpty());
    }

    // Closing the client drops what is in flight: no answer comes afterwards and the held body
    // is never written.
    void disposeDropsRequestsInFlight()
    {
        test::SlowHttpPeer peer;
        peer.serve("/files/setup.exe", { 200, pattern(100000), true, 1000 });
        peer.serve("/api/updates/windows/velmora-manifest.json", { 200, {}, true, -1, true });
        Settings::setValue(QString::fromLatin1(Settings::kServerBaseUrl), peer.baseUrl());
        auto service = std::make_unique<UpdateService>();
        bool answered = false;
        UpdateInfo info;
        info.downloadUrl = QUrl(peer.url("/files/setup.exe"));
        service->downloadUpdate(info, {}, this, [&answered](UpdateService::Download) { answered = true; });
        service->fetchAvailableUpdate(this, [&answered](UpdateService::Check) { answered = true; });
        // The held reply and both requested paths show the peer has received both requests before
        // dispose runs.
        QTRY_COMPARE_WITH_TIMEOUT(peer.heldCount(), 1, 20000);
        QTRY_COMPARE(peer.requestedPaths().size(), 2);
        // dispose comes before release, so whatever the peer sends next reaches a client that has
        // already dropped its requests; the 300 ms wait gives any late callback time to show up.
        service->dispose();
        peer.release();
        QTest::qWait(300);
        QVERIFY(!answered);
        bool refused = false;
        // After dispose a new check is still answered, but only with an error, so a caller is
        // never left waiting.
        service->fetchAvailableUpdate(this, [&refused](UpdateService::Check c) { refused = !c.error.isEmpty(); });
        QTRY_VERIFY(refused);
        // Destroying the disposed service must not deliver the dropped answers either.
        service.reset();
        QTest::qWait(100);
        QVERIFY(!answered);
    }

    // The screen that asked went away: the download stops and nothing calls back.
    void downloadStopsWithItsContext()
    {
        test::SlowHttpPeer peer;
        peer.serve("/files/setup.exe", { 200, pattern(100000), true, 1000 });
        UpdateService service;
        // The callback context is a separate object so it can be destroyed while the download is
        // held.
        auto context = std::make_unique<QObject>();
        bool answered = false;
        UpdateInfo info;
        info.downloadUrl = QUrl(peer.url("/files/setup.exe"));
        service.downloadUpdate(info, {}, context.get(), [&answered](UpdateService::Download) { answered = true; });
        QTRY_COMPARE_WITH_TIMEOUT(peer.heldCount(), 1, 20000);
        const QString partial = update_paths::partialPath(QDir(update_paths::folder()).filePath(QStringLiteral("setup.exe")));
        // Waits until the first 1000 bytes are on disk; finding the same size after release shows
        // that the rest of the body was never written.
        QTRY_COMPARE(QFileInfo(partial).size(), 1000);
        context.reset();
        peer.release();
        QTest::qWait(300);
        QVERIFY(!answered);
        QCOMPARE(QFileInfo(partial).size(), 1000);
    }
};

QTEST_GUILESS_MAIN(TestUpdateClient)
#include "test_update_client.moc"
