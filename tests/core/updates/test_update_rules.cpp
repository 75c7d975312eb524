/*
 * Tests the rules of the self-update path: reading the server's manifest, choosing where the
 * installer is staged, checking its SHA-256 digest, showing download progress and handing the
 * checked file to the system. init gives each test function a fresh TestEnv, and cleanup undoes
 * any AppInfo override before dropping that environment. Refusals arrive as UpdateError, and the
 * tests match the text of its message. The checksum answer comes back through a callback, so a
 * helper runs the event loop until it arrives. Shell scripts stand in for the installer and the
 * package opener; the marker file they write shows whether they were run.
 */
#include "support/test_env.h"
#include "support/update_fixtures.h"
#include "updates/update_error.h"
#include "updates/update_info.h"
#include "updates/update_paths.h"
#include "updates/update_platform.h"
#include "updates/update_progress.h"
#include "updates/update_service.h"
#include "util/app_info.h"
#include "util/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace velmora;

namespace {
// The checksum answer, waited for on the event loop.
std::optional<bool> checksum(UpdateService& service, const QString& file, const QString& expected)
{
    // The result stays empty until the callback fires, and stays empty if no answer comes before
    // the deadline, so a hang shows up as a mismatch and does not block the run.
    std::optional<bool> result;
    QObject context;
    // The lambda writes through a reference to the local, and the loop below keeps this frame
    // alive until the answer comes or the deadline passes.
    service.verifyChecksum(file, expected, &context, [&result](bool ok) { result = ok; });
    QDeadlineTimer deadline(20000);
    // Waits in 2 ms steps for up to 20 s, processing events so that the service can deliver its
    // answer.
    while (!result && !deadline.hasExpired())
        QTest::qWait(2);
    return result;
}
} // namespace

class TestUpdateRules : public QObject {
    Q_OBJECT
private:
    // Created fresh for every test function by init and dropped by cleanup.
    std::unique_ptr<test::TestEnv> m_env;

private Q_SLOTS:
    void init() { m_env = std::make_unique<test::TestEnv>(); }
    void cleanup()
    {
        // Reset before the environment is dropped, so that an override set by one test does not
        // outlive it.
        AppInfo::reset();
        m_env.reset();
    }

    void readsTheManifest_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("version");
        QTest::addColumn<qint64>("build");
        QTest::addColumn<QString>("changelog"); // empty: absent
        QTest::addColumn<QString>("sha256");
        // Every valid row carries the required download address; with() wraps it, together with
        // any other keys, in one object.
        const QByteArray url = "\"download_url\": \"http://h/api/updates/windows/setup.exe\"";
        // Example: with("\"build\": 6") gives {"download_url": ..., "build": 6}, and an empty rest
        // gives the address alone.
        const auto with = [&url](const QByteArray& rest) { return "{" + url + (rest.isEmpty() ? "" : ", " + rest) + "}"; };
        // The digest is expected in lower case, even though the manifest gives "ABCdef".
        QTest::newRow("every key") << with(
            "\"version\": \"1.2.0\", \"build\": 6, \"changelog_url\": \"http://h/notes\", \"sha256\": \"ABCdef\"")
                                   << "1.2.0" << qint64(6) << "http://h/notes"
                                   << "abcdef";
        QTest::newRow("only the address") << with({}) << "0.0.0" << qint64(0) << QString() << QString();
        // A null counts as an absent key, which gives the defaults: version "0.0.0", build 0, and
        // no changelog or digest.
        QTest::newRow("nulls") << with("\"version\": null, \"build\": null, \"changelog_url\": null, \"sha256\": null") << "0.0.0"
                               << qint64(0) << QString() << QString();
        // Build accepts a JSON integer, or text holding a whole decimal number with an optional
        // sign; text with other characters, a fraction, a boolean or an object gives 0.
        QTest::newRow("build as text") << with("\"build\": \"6\"") << "0.0.0" << qint64(6) << QString() << QString();
        QTest::newRow("negative build text") << with("\"build\": \"-3\"") << "0.0.0" << qint64(-3) << QString() << QString();
        QTest::newRow("build text not a number") << with("\"build\": \"6a\"") << "0.0.0" << qint64(0) << QString() << QString();
        QTest::newRow("build with a fraction") << with("\"build\": 6.5") << "0.0.0" << qint64(0) << QString() << QString();
        QTest::newRow("build true") << with("\"build\": true") << "0.0.0" << qint64(0) << QString() << QString();
        QTest::newRow("build object") << with("\"build\": {\"n\": 6}") << "0.0.0" << qint64(0) << QString() << QString();
        // A version that is not text is kept in its compact JSON form; for example, [1, 2] becomes
        // "[1,2]".
        QTest::newRow("version number") << with("\"version\": 2") << "2" << qint64(0) << QString() << QString();
        QTest::newRow("version real") << with("\"version\": 1.5") << "1.5" << qint64(0) << QString() << QString();
        QTest::newRow("version list") << with("\"version\": [1, 2]") << "[1,2]" << qint64(0) << QString() << QString();
        // An empty or unparsable changelog address leaves the changelog absent and does not fail
        // the manifest.
        QTest::newRow("empty changelog") << with("\"changelog_url\": \"\"") << "0.0.0" << qint64(0) << QString() << QString();
        QTest::newRow("unparsable changelog")
            << with("\"changelog_url\": \"http://[oops\"") << "0.0.0" << qint64(0) << QString() << QString();
    }
    void readsTheManifest()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, version);
        QFETCH(qint64, build);
        QFETCH(QString, changelog);
        QFETCH(QString, sha256);
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        QVERIFY(doc.isObject());
        const UpdateInfo info = UpdateInfo::fromJson(doc.object());
        QCOMPARE(info.version, version);
        QCOMPARE(info.build, build);
        QCOMPARE(info.downloadUrl, QUrl(QStringLiteral("http://h/api/updates/windows/setup.exe")));
        QCOMPARE(info.changelogUrl.has_value(), !changelog.isEmpty());
        if (info.changelogUrl)
            QCOMPARE(info.changelogUrl->toString(), changelog);
        QCOMPARE(info.sha256, sha256);
    }

    void unreadableManifestIsAnError_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        // The download address is required: a missing address and a null one both give the
        // "manquant" message.
        QTest::newRow("no address") << QByteArray("{\"version\": \"2\", \"build\": 6}") << "« download_url » manquant";
        QTest::newRow("null address") << QByteArray("{\"download_url\": null}") << "« download_url » manquant";
        QTest::newRow("address not text") << QByteArray("{\"download_url\": 5}") << "« download_url » n'est pas un texte";
        // An empty address is handled like an unparsable one.
        QTest::newRow("empty address") << QByteArray("{\"download_url\": \"\"}") << "adresse de téléchargement illisible";
        QTest::newRow("unparsable address") << QByteArray("{\"download_url\": \"http://[oops/setup.exe\"}")
                                            << "adresse de téléchargement illisible";
        // An optional key that is present but of the wrong type is an error, not a default, unlike
        // the build rows of the test above.
        QTest::newRow("digest not text") << QByteArray("{\"download_url\": \"http://h/s.exe\", \"sha256\": 7}")
                                         << "« sha256 » n'est pas un texte";
        QTest::newRow("changelog not text") << QByteArray("{\"download_url\": \"http://h/s.exe\", \"changelog_url\": 3}")
                                            << "« changelog_url » n'est pas un texte";
        QTest::newRow("signature not text") << QByteArray("{\"download_url\": \"http://h/s.exe\", \"signature\": [1]}")
                                            << "« signature » n'est pas un texte";
    }
    void unreadableManifestIsAnError()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        try {
            UpdateInfo::fromJson(QJsonDocument::fromJson(json).object());
            QFAIL("no error");
        } catch (const UpdateError& e) {
            // The test matches only part of the message, so the surrounding text may change.
            QVERIFY2(e.message().contains(error), qPrintable(e.message()));
        }
    }

    void installedBuildComesFromThePackage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("build");
        QTest::newRow("number") << "5" << qint64(5);
        QTest::newRow("not a number") << "5b" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
    }
    void installedBuildComesFromThePackage()
    {
        QFETCH(QString, text);
        QFETCH(qint64, build);
        // An overridden build text that is not a whole number reads as 0.
        AppInfo::override(QStringLiteral("1.0.0"), text);
        QCOMPARE(UpdateService::installedBuild(), build);
        AppInfo::reset();
        // After the reset, the build comes again from the compiled-in VELMORA_BUILD_NUMBER.
        QCOMPARE(UpdateService::installedBuild(), QStringLiteral(VELMORA_BUILD_NUMBER).toLongLong());
    }

    void installerNameIsOnePlainFileName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name"); // empty: refused
        // The name is the last segment of the URL path, percent-decoded once; the query and the
        // fragment play no part.
        QTest::newRow("plain") << "http://h/api/updates/windows/setup.exe"
                               << "setup.exe";
        QTest::newRow("decoded") << "http://h/a/Velmora%20Setup%201.2.exe"
                                 << "Velmora Setup 1.2.exe";
        QTest::newRow("query and fragment ignored") << "http://h/a/setup.exe?x=1#top"
                                                    << "setup.exe";
        // %252F decodes once to %2F, which is kept as literal text and not decoded again into a
        // slash.
        QTest::newRow("percent sign kept once decoded") << "http://h/a/a%252Fb.exe"
                                                        << "a%2Fb.exe";
        // Every row from here on is refused: after decoding, the name holds a slash or backslash,
        // a drive colon, "." or "..", nothing, a NUL or a line break.
        QTest::newRow("encoded parent folders") << "http://h/a/..%2F..%2Fevil.sh" << QString();
        QTest::newRow("encoded absolute path") << "http://h/a/%2Fetc%2Fcron.d%2Fevil" << QString();
        QTest::newRow("backslash path") << "http://h/a/C:%5Cevil.exe" << QString();
        QTest::newRow("raw backslash") << "http://h/a/C:\\evil.exe" << QString();
        QTest::newRow("drive relative") << "http://h/a/D:evil.exe" << QString();
        QTest::newRow("dot dot") << "http://h/a/%2E%2E" << QString();
        QTest::newRow("dot") << "http://h/a/." << QString();
        QTest::newRow("trailing slash") << "http://h/a/" << QString();
        QTest::newRow("no path") << "http://h" << QString();
        QTest::newRow("nul byte") << "http://h/a/evil.sh%00.exe" << QString();
        QTest::newRow("new line") << "http://h/a/evil%0A.exe" << QString();
    }
    void installerNameIsOnePlainFileName()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        // The staging folder is expected under the environment's root.
        const QString folder = QDir(m_env->root()).filePath(QStringLiteral("appdata/velmora_updates"));
        try {
            const QString path = update_paths::installerPath(QUrl(url));
            QVERIFY2(!name.isEmpty(), qPrintable(QStringLiteral("accepted as %1").arg(path)));
            QCOMPARE(path, QDir(folder).filePath(name));
            // The partial download sits beside the installer, with ".part" appended to its name.
            QCOMPARE(update_paths::partialPath(path), path + QStringLiteral(".part"));
            // Working out the path also creates the staging folder.
            QVERIFY(QFileInfo(folder).isDir());
        } catch (const UpdateError& e) {
            // An exception in a row that expects a name fails the test and shows the message.
            QVERIFY2(name.isEmpty(), qPrintable(e.message()));
            QVERIFY(e.message().startsWith(QStringLiteral("nom d'installateur refusé")));
        }
    }

    // The installer is written and started from a folder of the user's own, which nobody else
    // can place or swap files in.
    void stagingFolderIsPrivate_data()
    {
        QTest::addColumn<QString>("before"); // what stands at the folder's place beforehand
        QTest::addColumn<QString>("refusal"); // empty: accepted
        QTest::newRow("nothing") << "nothing" << QString();
        // A folder open to everyone is accepted; the checks below show that its rights are cut
        // back to the owner only.
        QTest::newRow("a folder open to all") << "open folder" << QString();
        // A link is refused even though its target is a real folder, and nothing may be written
        // into that target.
        QTest::newRow("a link to another folder") << "link"
                                                  << "est un lien";
        QTest::newRow("a file") << "file"
                                << "n'est pas un dossier";
        QTest::newRow("a folder of another user") << "other owner"
                                                  << "appartient à un autre utilisateur";
    }
    void stagingFolderIsPrivate()
    {
#ifndef Q_OS_UNIX
        QSKIP("owner and rights are those of the per-user folder");
#else
        QFETCH(QString, before);
        QFETCH(QString, refusal);
        const QString folder = QDir(m_env->root()).filePath(QStringLiteral("appdata/velmora_updates"));
        // Only the parent folder is made, so in the "nothing" row installerPath must create the
        // staging folder itself.
        QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
        const QString elsewhere = m_env->root() + QStringLiteral("/elsewhere");
        if (before == QLatin1String("open folder") || before == QLatin1String("other owner")) {
            QVERIFY(QDir().mkpath(folder));
            // The folder is made wide open, so the accepted row proves that installerPath tightens
            // it to 0700.
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        } else if (before == QLatin1String("link")) {
            QVERIFY(QDir().mkpath(elsewhere));
            QVERIFY(QFile::link(elsewhere, folder));
        } else if (before == QLatin1String("file")) {
            QVERIFY(test::writeFile(folder, "x"));
        }
        if (before == QLatin1String("other owner")) {
            // Changing the owner needs root; without it, the row is skipped rather than failed.
            if (::geteuid() != 0)
                QSKIP("giving a folder to another user needs root");
            // Gives the folder to a user id other than the one running the test.
            QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
        }
        try {
            const QString path = update_paths::installerPath(QUrl(QStringLiteral("http://h/a/setup.exe")));
            QVERIFY2(refusal.isEmpty(), qPrintable(path));
            QCOMPARE(path, QDir(folder).filePath(QStringLiteral("setup.exe")));
            struct stat info { };
            // lstat is used and not stat, so a link in the folder's place is seen as a link and
            // not as its target.
            QVERIFY(::lstat(QFile::encodeName(folder).constData(), &info) == 0);
            QVERIFY(S_ISDIR(info.st_mode));
            QCOMPARE(int(info.st_mode & 0777), 0700);
            QCOMPARE(info.st_uid, ::geteuid());
        } catch (const UpdateError& e) {
            QVERIFY2(!refusal.isEmpty(), qPrintable(e.message()));
            QVERIFY2(
                e.message().startsWith(QStringLiteral("dossier des mises à jour refusé: ") + folder), qPrintable(e.message()));
            QVERIFY2(e.message().endsWith(refusal), qPrintable(e.message()));
            // After a refusal, the link's target must still be absent or empty.
            QVERIFY(!QFileInfo::exists(elsewhere) || QDir(elsewhere).isEmpty());
        }
#endif
    }

    void progressText_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("showsFraction");
        // showsFraction is true only strictly between 0 and 1, so 0, 1 and values outside that
        // range all give false.
        QTest::newRow("nothing yet") << 0.0 << "Téléchargement 0 %" << false;
        // The text rounds to the nearest percent: 0.4 % shows 0 and 0.5 % shows 1.
        QTest::newRow("under half a percent") << 0.004 << "Téléchargement 0 %" << true;
        QTest::newRow("half a percent rounds up") << 0.005 << "Téléchargement 1 %" << true;
        QTest::newRow("half") << 0.5 << "Téléchargement 50 %" << true;
        // 99.6 % rounds to 100 %, yet the fraction is still shown.
        QTest::newRow("almost done") << 0.996 << "Téléchargement 100 %" << true;
        QTest::newRow("done") << 1.0 << "Téléchargement 100 %" << false;
        // Values outside the range are clamped to 0 % and 100 %.
        QTest::newRow("more than declared") << 1.7 << "Téléchargement 100 %" << false;
        QTest::newRow("negative") << -0.2 << "Téléchargement 0 %" << false;
    }
    void progressText()
    {
        QFETCH(double, fraction);
        QFETCH(QString, text);
        QFETCH(bool, showsFraction);
        QCOMPARE(update_progress::text(fraction), text);
        QCOMPARE(update_progress::showsFraction(fraction), showsFraction);
    }

    void checksumIsTheWholeFileCaseInsensitive_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("expected"); // "=": the file's digest, "=UP": in upper case
        QTest::addColumn<bool>("ok");
        QTest::newRow("same digest") << 100 << "=" << true;
        QTest::newRow("upper-case digest") << 100 << "=UP" << true;
        // A missing published digest counts as a mismatch and never as a pass.
        QTest::newRow("no digest published") << 100 << "" << false;
        QTest::newRow("other digest") << 100 << test::sha256Hex("other") << false;
        // An empty file still has a digest, and matching it passes. The next row is 3 MiB plus 5
        // bytes, so its last slice is short.
        QTest::newRow("empty file") << 0 << "=" << true;
        // Read in several slices: a digest of only the first one would not match.
        QTest::newRow("several slices") << (3 << 20) + 5 << "=UP" << true;
    }
    void checksumIsTheWholeFileCaseInsensitive()
    {
        QFETCH(int, size);
        QFETCH(QString, expected);
        QFETCH(bool, ok);
        QByteArray data(size, Qt::Uninitialized);
        // The byte pattern changes along the file, so a digest taken over only part of it would
        // give a different value.
        for (int i = 0; i < size; ++i)
            data[i] = char((i * 131) ^ (i >> 9));
        const QString path = m_env->root() + QStringLiteral("/installer.bin");
        QVERIFY(test::writeFile(path, data));
        // "=" and "=UP" are replaced by the file's real digest, in lower case or upper case.
        if (expected == QLatin1String("="))
            expected = test::sha256Hex(data);
        else if (expected == QLatin1String("=UP"))
            expected = test::sha256Hex(data).toUpper();
        UpdateService service;
        // A wrong answer fails here, and so does a timeout, which leaves the optional empty.
        QCOMPARE(checksum(service, path, expected), std::optional<bool>(ok));
    }

    void checksumOfAMissingFileFails()
    {
        // A missing file gets the answer false; the test fails if no answer comes at all.
        UpdateService service;
        QCOMPARE(
            checksum(service, m_env->root() + QStringLiteral("/nothing.exe"), test::sha256Hex("x")), std::optional<bool>(false));
    }

    void checkedDownloadReplacesTheOlderInstaller()
    {
        const QString installer = QDir(update_paths::folder()).filePath(QStringLiteral("setup.exe"));
        // The download's partial path sits beside the final installer, as update_paths builds it.
        UpdateService::Download download { update_paths::partialPath(installer), installer, {} };
        // An older installer already exists under the final name.
        QVERIFY(test::writeFile(installer, "old"));
        QVERIFY(test::writeFile(download.partialPath, "new"));
        // Accepting the download moves the partial file over the old installer and returns the
        // final path.
        QCOMPARE(UpdateService::acceptDownload(download), installer);
        QFile file(installer);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("new"));
        // The partial file no longer exists once the download is accepted.
        QVERIFY(!QFileInfo::exists(download.partialPath));
    }

    void missingInstallerIsNotStarted()
    {
        // This path is never created, so installUpdate must refuse it before starting anything.
        const QString path = m_env->root() + QStringLiteral("/temp/velmora_updates/setup.exe");
        try {
            UpdateService::installUpdate(path);
            QFAIL("no error");
        } catch (const UpdateError& e) {
            QCOMPARE(e.message(), QStringLiteral("Installateur introuvable: %1").arg(path));
        }
    }

    void installerIsMadeExecutableAndStarted()
    {
#ifdef Q_OS_WIN
        QSKIP("the test installer is a shell script");
#endif
        // On the Windows platform the installer is run directly, which lets a script stand in for
        // it on other systems.
        update_platform::set(UpdatePlatform::Windows);
        const QString marker = m_env->root() + QStringLiteral("/started.txt");
        const QString path = QDir(update_paths::folder()).filePath(QStringLiteral("setup.sh"));
        QVERIFY(test::writeFile(path, test::installerScript(marker)));
        // The script is written without the execute bit, so the test proves that installUpdate
        // adds it.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(UpdateService::installUpdate(path), UpdateService::Handover::Started);
        QVERIFY(QFile::permissions(path).testFlag(QFileDevice::ExeOwner));
        // The script writes a marker file; waiting up to 20 s for it shows that the process really
        // started.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker).size() > 0, 20000);
    }

    // Each platform reads its own folder of the update server.
    void manifestIsInThePlatformFolder_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("url");
        QTest::newRow("windows") << int(UpdatePlatform::Windows) << "http://h:8000/api/updates/windows/velmora-manifest.json";
        QTest::newRow("linux") << int(UpdatePlatform::Linux) << "http://h:8000/api/updates/linux/velmora-manifest.json";
    }
    void manifestIsInThePlatformFolder()
    {
        QFETCH(int, platform);
        QFETCH(QString, url);
        // The base address ends in "api/", and the manifest path
        // updates/<platform>/velmora-manifest.json is added under it.
        Settings::setValue(QString::fromLatin1(Settings::kServerBaseUrl), QStringLiteral("http://h:8000/api/"));
        update_platform::set(UpdatePlatform(platform));
        QCOMPARE(UpdateService::manifestUrl(), QUrl(url));
    }

    // The command shown for a hand install keeps the path one shell word, whatever it holds.
    void installCommandQuotesThePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("command");
        // The path is wrapped in single quotes, so spaces and $ stay literal.
        QTest::newRow("plain") << "/home/caisse/velmora_updates/velmora_1.1.0-7_amd64.deb"
                               << "sudo apt-get install '/home/caisse/velmora_updates/velmora_1.1.0-7_amd64.deb'";
        QTest::newRow("space and dollar") << "/home/a b/$x/v.deb"
                                          << "sudo apt-get install '/home/a b/$x/v.deb'";
        // A single quote closes the quoting, adds an escaped quote and reopens it: o'neil becomes
        // 'o'\''neil'.
        QTest::newRow("quote") << "/home/o'neil/v.deb"
                               << "sudo apt-get install '/home/o'\\''neil/v.deb'";
    }
    void installCommandQuotesThePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, command);
        QCOMPARE(update_platform::installCommand(path), command);
    }

    // On Linux the checked package goes to the package opener with its path and is never run
    // nor made executable; without an opener the caller is told so. Anything but a .deb is refused.
    void linuxPackageIsOpenedNeverRun_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("openerExists");
        QTest::addColumn<int>("handover"); // -1: refused
        QTest::newRow("opened") << "velmora_1.1.0-7_amd64.deb" << true << int(UpdateService::Handover::Opened);
        QTest::newRow("no opener") << "velmora_1.1.0-7_amd64.deb" << false << int(UpdateService::Handover::NotOpened);
        QTest::newRow("not a package") << "setup.sh" << true << -1;
        // A name that is only the suffix is refused as well.
        QTest::newRow("bare suffix") << ".deb" << true << -1;
    }
    void linuxPackageIsOpenedNeverRun()
    {
#ifdef Q_OS_WIN
        QSKIP("the test opener is a shell script");
#endif
        QFETCH(QString, name);
        QFETCH(bool, openerExists);
        QFETCH(int, handover);
        update_platform::set(UpdatePlatform::Linux);
        const QString opened = m_env->root() + QStringLiteral("/opened.txt");
        const QString opener = m_env->root() + QStringLiteral("/opener.sh");
        QVERIFY(test::writeFile(opener, "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened.toUtf8() + "'\n"));
        if (openerExists)
            QFile::setPermissions(opener, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Without an opener, the setting points at a path that does not exist.
        update_platform::setPackageOpener(openerExists ? opener : m_env->root() + QStringLiteral("/no-opener"));
        const QString marker = m_env->root() + QStringLiteral("/started.txt");
        const QString path = QDir(update_paths::folder()).filePath(name);
        // The package holds an installer script, so the marker would appear if anything ran it.
        QVERIFY(test::writeFile(path, test::installerScript(marker)));
        // The package is not executable beforehand; the last checks show it stays that way.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (handover < 0) {
            try {
                UpdateService::installUpdate(path);
                QFAIL("no error");
            } catch (const UpdateError& e) {
                QCOMPARE(e.message(),
                    QStringLiteral("paquet de mise à jour refusé: « %1 » n'est pas un paquet Debian (.deb)").arg(name));
            }
        } else {
            QCOMPARE(int(UpdateService::installUpdate(path)), handover);
        }
        if (handover == int(UpdateService::Handover::Opened)) {
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(opened).size() > 0, 20000);
            QFile log(opened);
            QVERIFY(log.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(log.readAll()), path);
        } else {
            // Gives an opener that was wrongly started time to write, before checking that nothing
            // was written.
            QTest::qWait(200);
            QVERIFY(!QFileInfo::exists(opened));
        }
        // Whatever the outcome, the package is never made executable and is never run.
        QVERIFY(!QFile::permissions(path).testFlag(QFileDevice::ExeOwner));
        QVERIFY(!QFileInfo::exists(marker));
    }
};

QTEST_GUILESS_MAIN(TestUpdateRules)
#include "test_update_rules.moc"
