/*
 * Drives the application's update flow end to end through its real widgets: each test logs in as
 * admin, starts a check from the header's user menu, then asserts on the toast, the offer and
 * progress dialogs, the server's request count and the files on disk. init builds a fresh
 * environment, a local UpdateServer, the server address, a faked current version and an exit
 * handler that records the exit request, and cleanup undoes them in reverse. Tests either publish
 * through UpdateServer, which writes the manifest, or hand-build answers with SlowHttpPeer to
 * stall, withhold or corrupt them. The installer payload is a script, and the tests take a
 * non-empty marker file as proof that it ran.
 */
#include "accounts/auth_service.h"
#include "support/modal_driver.h"
#include "support/shell_driver.h"
#include "support/slow_http_peer.h"
#include "support/test_env.h"
#include "support/update_fixtures.h"
#include "support/update_server.h"
#include "ui/accounts/login_page.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/custom_dialog.h"
#include "ui/components/toast.h"
#include "ui/shell/admin_module.h"
#include "ui/shell/auth_wrapper.h"
#include "ui/shell/header_component.h"
#include "ui/shell/my_app.h"
#include "ui/ui_setup.h"
#include "ui/updates/update_progress_dialog.h"
#include "updates/update_paths.h"
#include "updates/update_platform.h"
#include "updates/update_service.h"
#include "updates/update_signature.h"
#include "util/app_info.h"
#include "util/settings.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include <memory>
#include <optional>

using namespace velmora;
using namespace velmora::ui;

namespace {
// Expected toast when the published build is not newer than the running one; tests compare it
// exactly.
const QString kNoUpdate = QStringLiteral("Aucune mise à jour disponible.");
const QString kLaunched = QStringLiteral("Installateur lancé. L\u2019application va se fermer pour appliquer la mise à jour.");
} // namespace

// Each private slot is a test or data function run by QTest; init and cleanup wrap every row of
// every test.
class TestUpdateFlow : public QObject {
    Q_OBJECT
private:
    // Per-test folder holding the marker and helper files; it is reset last in cleanup, after the
    // app and server that may still use it.
    std::unique_ptr<test::TestEnv> m_env;
    // Owned application window; cleanup resets it first, so no widget or pending request outlives
    // the server.
    std::unique_ptr<MyApp> m_app;
    std::unique_ptr<test::UpdateServer> m_server;
    // Not owned; it points into m_app's widget tree and is only valid between init's login and
    // cleanup.
    HeaderComponent* m_header = nullptr;
    // Filled by the exit handler in place of a real exit; staying empty means the program was
    // never asked to quit.
    std::optional<int> m_exitCode;
    // Started by clickUpdate, so the recorded exit delay is measured from the user's click.
    QElapsedTimer m_sinceUpdateClicked;
    // Stays -1 until the exit handler runs, then holds the milliseconds between the click and the
    // exit request.
    qint64 m_exitAfterMs = -1;

    QString marker() const { return m_env->root() + QStringLiteral("/installer-started.txt"); }

    // Returns an empty string both when there is no toast and when it is hidden, so QTRY
    // comparisons and "no toast" checks can compare text directly.
    QString toastText() const
    {
        Toast* t = Toast::current(m_app.get());
        return t && t->isVisible() ? t->text() : QString();
    }

    // Triggers the same QAction a user picks in the user menu, so the check goes through the
    // header's own handler and its "checking" state.
    void triggerCheck() { m_header->userMenu()->findChild<QAction*>(QStringLiteral("updateAction"))->trigger(); }

    // Null when no offer dialog exists; callers test visibility separately.
    ConfirmDialog* offer() const { return m_app->findChild<ConfirmDialog*>(QStringLiteral("updateOfferDialog")); }
    // Hidden dialogs also give null, so !dialog(name) holds once the dialog is closed or hidden.
    UpdateProgressDialog* dialog(const char* name) const
    {
        auto* d = m_app->findChild<UpdateProgressDialog*>(QLatin1String(name));
        return d && d->isVisible() ? d : nullptr;
    }

    // Publishes the test's installer script, build 6, and checks: the offer must show.
    void publishAndOffer(const std::function<void(QJsonObject&)>& edit = {})
    {
        // The script writes the marker when run; build 6 is newer than the build 5 set in init, so
        // an offer is expected.
        QVERIFY(
            m_server->publish(test::installerScript(marker()), QStringLiteral("velmora-setup.sh"), QStringLiteral("2.0.0"), 6));
        // Edits run after publish, so they override generated fields such as sha256 or
        // download_url.
        if (edit)
            m_server->editManifest(edit);
        triggerCheck();
        QTRY_VERIFY_WITH_TIMEOUT(offer() && offer()->isVisible(), 20000);
    }

    void clickUpdate()
    {
        // Started just before the click so m_exitAfterMs covers the full click-to-exit delay.
        m_sinceUpdateClicked.start();
        QVERIFY(test::clickButton(offer(), QStringLiteral("Mettre à jour")));
    }

    // Every file below the test's root whose name contains part.
    QStringList filesNamed(const QString& part) const
    {
        QStringList found;
        // Hidden and System flags make dot-files and special entries count too, and subfolders are
        // walked recursively.
        QDirIterator it(m_env->root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Only the file name is matched, so a folder whose name contains part does not count
            // by itself.
            if (it.fileName().contains(part))
                found << path;
        }
        return found;
    }

private Q_SLOTS:
    // Runs once before all tests, on the QApplication that QTEST_MAIN created.
    void initTestCase() { setupApplication(*qobject_cast<QApplication*>(qApp)); }

    void init()
    {
        m_env = std::make_unique<test::TestEnv>();
        m_server = std::make_unique<test::UpdateServer>();
        QVERIFY(m_server->start());
        // Later tests change this address after the app exists, so the value must be read when a
        // check starts.
        Settings::setValue(QString::fromLatin1(Settings::kServerBaseUrl), m_server->baseUrl());
        // The app believes it runs 1.0.0 build 5: published build 6 is newer, builds 5 and 4 are
        // not.
        AppInfo::override(QStringLiteral("1.0.0"), QStringLiteral("5"));
        // The installer tests run the Windows path (an installer that is started); the Linux
        // path sets its own platform.
        update_platform::set(UpdatePlatform::Windows);
        m_exitCode.reset();
        m_exitAfterMs = -1;
        // Replaces the real exit so the test process survives a launched installer; it records the
        // code and the delay since the click.
        HeaderComponent::setExitHandler([this](int code) {
            m_exitCode = code;
            m_exitAfterMs = m_sinceUpdateClicked.elapsed();
        });
        // Reset then initialize, so each test starts with fresh authentication state and the
        // default admin password works.
        AuthService::resetForTests();
        AuthService::initialize();
        m_app = std::make_unique<MyApp>();
        // Fixed size so the layout, and the header with its menu, are the same in every run.
        m_app->resize(1366, 768);
        m_app->show();
        m_app->initializeSession();
        // The admin module, and thus the header, exists only after a successful login, hence the
        // check that follows.
        test::submitLogin(m_app->wrapper()->loginPage(), QStringLiteral("admin"), Settings::defaultAdminPassword());
        AdminModule* admin = test::adminModule(*m_app);
        QVERIFY(admin);
        m_header = admin->header();
    }

    void cleanup()
    {
        // App before server, so nothing in the UI still talks to a server that is gone.
        m_app.reset();
        m_server.reset();
        HeaderComponent::setExitHandler({});
        // Puts back 15000 and 30000 ms so a shortened time-out from one test does not reach the
        // next.
        UpdateService::setCheckTimeoutMs(15000);
        UpdateService::setDownloadTimeoutMs(30000);
        // Signed-installer tests set a key; without this reset later tests would demand
        // signatures.
        update_signature::resetPublicKey();
        AppInfo::reset();
        AuthService::resetForTests();
        m_env.reset();
    }

    void checkAnswersWithAMessage_data()
    {
        QTest::addColumn<QString>("build"); // published build; empty: nothing published
        QTest::addColumn<QString>("toast");
        // "5" equals the running build, "4" is older and "six" is not a number; all three answer
        // "no update" as a success toast.
        QTest::newRow("same build") << "5" << kNoUpdate;
        QTest::newRow("older build") << "4" << kNoUpdate;
        QTest::newRow("build not a number") << "six" << kNoUpdate;
    }
    void checkAnswersWithAMessage()
    {
        QFETCH(QString, build);
        QFETCH(QString, toast);
        // Publishes version 1.0.0 build 0, then replaces build with the row's string, so the app's
        // parsing of that string field is what is tested.
        QVERIFY(m_server->publish("x", QStringLiteral("setup.exe"), QStringLiteral("1.0.0"), 0));
        m_server->editManifest([&build](QJsonObject& m) { m.insert(QStringLiteral("build"), build); });
        triggerCheck();
        QTRY_COMPARE_WITH_TIMEOUT(toastText(), toast, 20000);
        QCOMPARE(Toast::current(m_app.get())->kind(), Toast::Kind::Success);
        // A "no update" answer is a success toast shown for 4000 ms, with no offer, no spinner and
        // the checking flag cleared.
        QCOMPARE(Toast::current(m_app.get())->duration(), 4000);
        QVERIFY(!offer());
        QVERIFY(!dialog("updateCheckDialog"));
        QVERIFY(!m_header->isCheckingForUpdates());
    }

    void failedCheckShowsItsError_data()
    {
        QTest::addColumn<QByteArray>("body"); // empty: the server is gone
        QTest::addColumn<QString>("error");
        // JSON that is not an object and text that is not JSON give the same "illisible" message;
        // a manifest lacking download_url names the missing field.
        QTest::newRow("not an object") << QByteArray("[1, 2]") << "manifeste de mise à jour illisible";
        QTest::newRow("not json") << QByteArray("<html>") << "manifeste de mise à jour illisible";
        QTest::newRow("no address") << QByteArray("{\"build\": 9}")
                                    << "manifeste de mise à jour invalide: « download_url » manquant";
        // Only the start is given: the message goes on with the port, which changes each run.
        QTest::newRow("unreachable server") << QByteArray() << "connexion refusée par le serveur 127.0.0.1:";
    }
    void failedCheckShowsItsError()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        test::SlowHttpPeer peer;
        if (body.isEmpty()) {
            // The listener lives only in this branch: it reserves a free local port and closes at
            // the brace, so the address points at a port nothing listens on.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            Settings::setValue(QString::fromLatin1(Settings::kServerBaseUrl),
                QStringLiteral("http://127.0.0.1:%1/api").arg(closed.serverPort()));
        } else {
            // Serves only the Windows manifest path with the row's body, with status 200, so the
            // failure comes from the body alone.
            peer.serve("/api/updates/windows/velmora-manifest.json", { 200, body });
            Settings::setValue(QString::fromLatin1(Settings::kServerBaseUrl), peer.baseUrl());
        }
        triggerCheck();
        const QString prefix = QStringLiteral("Erreur lors de la vérification: ");
        QTRY_VERIFY_WITH_TIMEOUT(toastText().startsWith(prefix), 20000);
        // Compares the text after the prefix by startsWith so a trailing detail such as the port
        // may vary; the whole toast is printed on failure.
        QVERIFY2(toastText().mid(prefix.size()).startsWith(error), qPrintable(toastText()));
        QCOMPARE(Toast::current(m_app.get())->kind(), Toast::Kind::Error);
        QVERIFY(!offer());
        QVERIFY(!m_header->isCheckingForUpdates());
    }

    // An answer of the real server that is not a readable manifest is said as an error, never as
    // "no update": nothing published, a server error, a manifest above 64 KB.
    void unreadAnswerIsAnError_data()
    {
        QTest::addColumn<QString>("served");
        QTest::addColumn<QString>("error");
        // Unlike the data rows above, these break the real test server: deleting the manifest
        // gives 404, and a non-object file gives 500 from that server.
        QTest::newRow("nothing published") << "nothing"
                                           << "le serveur a répondu par le code 404";
        QTest::newRow("server error") << "broken"
                                      << "le serveur a répondu par le code 500";
        QTest::newRow("manifest above 64 KB") << "huge"
                                              << "la réponse du serveur dépasse la taille permise (64.0 KB)";
    }
    void unreadAnswerIsAnError()
    {
        QFETCH(QString, served);
        QFETCH(QString, error);
        QVERIFY(m_server->publish("x", QStringLiteral("setup.exe"), QStringLiteral("2.0.0"), 6));
        // "huge" adds a 70 * 1024 = 71680-character notes field, which goes past the 64 KB limit
        // named in the expected message.
        if (served == QLatin1String("nothing"))
            m_server->removeManifest();
        else if (served == QLatin1String("broken"))
            QVERIFY(test::writeFile(m_server->manifestPath(), "[1, 2]"));
        else
            m_server->editManifest(
                [](QJsonObject& m) { m.insert(QStringLiteral("notes"), QString(70 * 1024, QLatin1Char('n'))); });
        triggerCheck();
        QTRY_COMPARE_WITH_TIMEOUT(toastText(), QStringLiteral("Erreur lors de la vérification: ") + error, 20000);
        QCOMPARE(Toast::current(m_app.get())->kind(), Toast::Kind::Error);
        QVERIFY(!offer());
        QVERIFY(!dialog("updateCheckDialog"));
        QVERIFY(!m_header->isCheckingForUpdates());
    }

    // The spinner dialog stays while the server is silent, a second request is ignored, and the
    // time-out is said as an error.
    void silentServerTimesOutWithAnError()
    {
        test::SlowHttpPeer peer;
        // The manifest request is served so that no answer arrives before the time-out the toast
        // reports.
        peer.serve("/api/updates/windows/velmora-manifest.json", { 200, {}, true, -1, true });
        Settings::setValue(QString::fromLatin1(Settings::kServerBaseUrl), peer.baseUrl());
        // 2000 ms is what the message renders as "dans les 2 s".
        UpdateService::setCheckTimeoutMs(2000);
        triggerCheck();
        // The checking flag is set synchronously by the trigger, before any reply.
        QVERIFY(m_header->isCheckingForUpdates());
        QTRY_VERIFY(dialog("updateCheckDialog"));
        UpdateProgressDialog* spinner = dialog("updateCheckDialog");
        QCOMPARE(
            spinner->findChild<QLabel*>(QStringLiteral("updateDialogTitle"))->text(), QStringLiteral("Recherche de mise à jour"));
        QCOMPARE(spinner->status(), QStringLiteral("Vérification de la dernière version disponible..."));
        // The spinner cannot be dismissed by the user while the check runs.
        QVERIFY(!spinner->isDismissible());
        QTRY_COMPARE(peer.requestedPaths().size(), 1);
        // A second trigger during the check must neither send a request nor open a second spinner.
        triggerCheck();
        // Gives a duplicate request time to reach the peer before the count is read.
        QTest::qWait(100);
        QCOMPARE(peer.requestedPaths().size(), 1);
        QCOMPARE(m_app->findChildren<UpdateProgressDialog*>(QStringLiteral("updateCheckDialog")).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(
            toastText(), QStringLiteral("Erreur lors de la vérification: le serveur n'a pas répondu dans les 2 s"), 20000);
        QCOMPARE(Toast::current(m_app.get())->kind(), Toast::Kind::Error);
        QVERIFY(!dialog("updateCheckDialog"));
        QVERIFY(!m_header->isCheckingForUpdates());
    }

    void offerShowsTheManifestAndLaterDoesNothing()
    {
        // build is rewritten as the string "6", the same as published, and a changelog address is
        // added so its line shows.
        publishAndOffer([](QJsonObject& m) {
            m.insert(QStringLiteral("build"), QStringLiteral("6"));
            m.insert(QStringLiteral("changelog_url"), QStringLiteral("http://example.test/notes/2.0.0"));
        });
        ConfirmDialog* d = offer();
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("confirmTitle"))->text(), QStringLiteral("Mise à jour 2.0.0 disponible"));
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("updateVersionText"))->text(),
            QStringLiteral("Une nouvelle version (2.0.0) est disponible."));
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("updateBuildText"))->text(), QStringLiteral("Build: 6"));
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("updateChangelogText"))->text(),
            QStringLiteral("Notes de version : http://example.test/notes/2.0.0"));
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("updateQuestion"))->text(),
            QStringLiteral("Voulez-vous télécharger et installer maintenant ?"));
        // Built without the publisher's key (as the tests are): the offer says it is not signed.
        QVERIFY(d->findChild<QLabel*>(QStringLiteral("updateUnsignedText"))
                    ->text()
                    .startsWith(QStringLiteral("Cette mise à jour n'est pas signée")));
        // The checking flag is cleared once the offer is on screen, before the user answers.
        QVERIFY(!m_header->isCheckingForUpdates());
        QVERIFY(test::clickButton(d, QStringLiteral("Plus tard")));
        QTRY_VERIFY(!offer());
        // Waits so a download started late by "Plus tard" would show in the request count.
        QTest::qWait(200);
        QCOMPARE(m_server->installerRequests(), 0);
        QVERIFY(!dialog("updateProgressDialog"));
        QCOMPARE(toastText(), QString());
    }

    void offerWithoutChangelogHasNoNotesLine()
    {
        publishAndOffer();
        // Without changelog_url the notes label is absent, not just empty.
        QVERIFY(!offer()->findChild<QLabel*>(QStringLiteral("updateChangelogText")));
    }

    void verifiedInstallerStartsAndTheProgramExits_data()
    {
        QTest::addColumn<bool>("upperCase");
        // The upper-case row shows the digest comparison ignores letter case.
        QTest::newRow("published digest") << false;
        QTest::newRow("upper-case digest") << true;
    }
    void verifiedInstallerStartsAndTheProgramExits()
    {
        QFETCH(bool, upperCase);
        publishAndOffer([upperCase](QJsonObject& m) {
            if (upperCase)
                m.insert(QStringLiteral("sha256"), m.value(QStringLiteral("sha256")).toString().toUpper());
        });
        clickUpdate();
        // A non-empty marker proves the downloaded script was actually run.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker()).size() > 0, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(toastText(), kLaunched, 20000);
        QCOMPARE(Toast::current(m_app.get())->kind(), Toast::Kind::Success);
        QVERIFY(!dialog("updateProgressDialog"));
        QTRY_VERIFY_WITH_TIMEOUT(m_exitCode.has_value(), 20000);
        QCOMPARE(*m_exitCode, 0);
        // The exit request comes at least 500 ms after the click; the measured delay is printed on
        // failure.
        QVERIFY2(m_exitAfterMs >= 500, qPrintable(QString::number(m_exitAfterMs)));
        const QString installer = QDir(update_paths::folder()).filePath(QStringLiteral("velmora-setup.sh"));
        // The installer is kept under its own name, made executable, and its temporary partial
        // file is gone.
        QVERIFY(QFileInfo(installer).isExecutable());
        QVERIFY(!QFileInfo::exists(update_paths::partialPath(installer)));
    }

    // Built with the publisher's key: a signed installer starts, and the offer has no warning.
    void signedInstallerStarts()
    {
        // makeKey gives the server a 64-character key and returns it; with a key the server signs
        // what it publishes.
        const QString key = m_server->makeKey();
        QCOMPARE(key.size(), 64);
        update_signature::setPublicKey(key);
        publishAndOffer();
        // With a key set and a valid signature, the offer carries no unsigned warning.
        QVERIFY(!offer()->findChild<QLabel*>(QStringLiteral("updateUnsignedText")));
        clickUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker()).size() > 0, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(toastText(), kLaunched, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_exitCode.has_value(), 20000);
    }

    // Built with the publisher's key, an installer whose signature does not verify is never
    // downloaded nor started; one swapped on the server after signing fails its digest check.
    void wronglySignedInstallerIsNeverStarted_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("downloads");
        const QString invalid = QStringLiteral("La signature de la mise à jour est invalide.");
        QTest::newRow("published unsigned") << "unsigned" << invalid << 0;
        QTest::newRow("signed by another key") << "other key" << invalid << 0;
        QTest::newRow("signature of another installer") << "other digest" << invalid << 0;
        QTest::newRow("installer swapped after signing") << "swapped"
                                                         << "La vérification SHA-256 a échoué." << 1;
    }
    void wronglySignedInstallerIsNeverStarted()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        QFETCH(int, downloads);
        // Second server used only to make a key that m_server's publications do not match.
        test::UpdateServer other;
        if (kind == QLatin1String("other key")) {
            QVERIFY(other.start());
            update_signature::setPublicKey(other.makeKey());
            // m_server also gets its own key, so its publication is signed, but by a key the app
            // does not hold.
            QVERIFY(!m_server->makeKey().isEmpty());
        } else if (kind == QLatin1String("unsigned")) {
            QVERIFY(other.start());
            // The app holds other's key while m_server has none, so the installer is published
            // without a signature.
            update_signature::setPublicKey(other.makeKey()); // this server has no key: published with --unsigned
        } else {
            // "other digest" and "swapped" both use the right key; they break the manifest or the
            // file instead.
            update_signature::setPublicKey(m_server->makeKey());
        }
        publishAndOffer([&kind](QJsonObject& m) {
            // The server's operator (or whoever took the server) points the digest at another
            // installer: the publisher's signature no longer matches it.
            if (kind == QLatin1String("other digest"))
                m.insert(QStringLiteral("sha256"), test::sha256Hex("un autre installateur"));
        });
        // Because a key is set, no row shows the unsigned warning, even those whose signature will
        // fail.
        QVERIFY(!offer()->findChild<QLabel*>(QStringLiteral("updateUnsignedText")));
        // Rewrites the installer beside the manifest after publishing: the signature over the
        // published digest still verifies, so the file is downloaded, but its bytes no longer
        // match the digest.
        if (kind == QLatin1String("swapped"))
            QVERIFY(test::writeFile(QDir(QFileInfo(m_server->manifestPath()).path()).filePath(QStringLiteral("velmora-setup.sh")),
                test::installerScript(marker()) + "# changé\n"));
        clickUpdate();
        QTRY_COMPARE_WITH_TIMEOUT(toastText(), QStringLiteral("Erreur lors de la mise à jour : ") + error, 20000);
        QCOMPARE(Toast::current(m_app.get())->kind(), Toast::Kind::Error);
        QVERIFY(!dialog("updateProgressDialog"));
        // Signature failures are caught before any download (0 requests); only the swapped file is
        // fetched once.
        QCOMPARE(m_server->installerRequests(), downloads);
        QVERIFY(!QFileInfo::exists(QDir(update_paths::folder()).filePath(QStringLiteral("velmora-setup.sh"))));
        // Waits so a late start of the installer would leave the marker.
        QTest::qWait(300);
        QVERIFY(!QFileInfo::exists(marker()));
        QVERIFY(!m_exitCode);
    }

    // A server that stops sending in the middle of the installer never holds the program: the
    // download can be cancelled from the dialog ("Annuler" or Escape), and it ends by itself
    // once nothing has arrived for the inactivity time-out.
    void stalledDownloadIsCancelledOrTimesOut_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("Annuler") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("time-out") << "timeout";
    }
    void stalledDownloadIsCancelledOrTimesOut()
    {
        QFETCH(QString, ending);
        QByteArray installer = test::installerScript(marker());
        // Pads the script by about 4000 bytes so stopping at half leaves a measurable partial
        // file.
        installer += "# " + QByteArray(4000, 'x') + "\n";
        const qint64 half = installer.size() / 2;
        test::SlowHttpPeer peer;
        // Sends the first half with a declared length and then holds the rest until release() is
        // called.
        peer.serve("/api/updates/windows/velmora-setup.sh", { 200, installer, true, half });
        const QJsonObject manifest { { QStringLiteral("version"), QStringLiteral("2.0.0") }, { QStringLiteral("build"), 6 },
            { QStringLiteral("sha256"), test::sha256Hex(installer) },
            { QStringLiteral("download_url"), peer.url("/api/updates/windows/velmora-setup.sh") } };
        peer.serve("/api/updates/windows/velmora-manifest.json", { 200, QJsonDocument(manifest).toJson() });
        Settings::setValue(QString::fromLatin1(Settings::kServerBaseUrl), peer.baseUrl());
        // The 1000 ms inactivity limit is what the message renders as "1 s"; the cancel rows use
        // 60000 so the limit cannot fire first.
        UpdateService::setDownloadTimeoutMs(ending == QLatin1String("timeout") ? 1000 : 60000);

        triggerCheck();
        QTRY_VERIFY_WITH_TIMEOUT(offer() && offer()->isVisible(), 20000);
        clickUpdate();
        QTRY_VERIFY(dialog("updateProgressDialog"));
        UpdateProgressDialog* d = dialog("updateProgressDialog");
        const QString partial
            = update_paths::partialPath(QDir(update_paths::folder()).filePath(QStringLiteral("velmora-setup.sh")));
        // Waits until exactly half the body sits in the temporary partial file, which puts the
        // download in its stalled state.
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(partial).size(), half, 20000);
        QVERIFY(d->cancelButton()->isVisible());
        QCOMPARE(d->cancelButton()->text(), QStringLiteral("Annuler"));
        if (ending == QLatin1String("button")) {
            QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
        } else if (ending == QLatin1String("escape")) {
            QTest::keyClick(d, Qt::Key_Escape);
        }
        const QString shown = ending == QLatin1String("timeout")
            ? QStringLiteral("Erreur lors de la mise à jour : Téléchargement interrompu: le serveur n'a rien envoyé pendant 1 s")
            : QStringLiteral("Mise à jour annulée.");
        QTRY_COMPARE_WITH_TIMEOUT(toastText(), shown, 20000);
        QVERIFY(!dialog("updateProgressDialog"));
        // A cancelled download leaves nothing behind; nothing ran and the program goes on.
        QCOMPARE(QFileInfo::exists(partial), ending == QLatin1String("timeout"));
        // Lets the peer finish sending; the wait that follows checks that no late data makes the
        // installer appear or run.
        peer.release();
        QTest::qWait(300);
        QVERIFY(!QFileInfo::exists(marker()));
        QVERIFY(!m_exitCode);
        QVERIFY(!QFileInfo::exists(QDir(update_paths::folder()).filePath(QStringLiteral("velmora-setup.sh"))));
        // The next check works as before.
        triggerCheck();
        QTRY_VERIFY_WITH_TIMEOUT(offer() && offer()->isVisible(), 20000);
    }

    void installerWithoutDigestIsNeverStarted()
    {
        // Without sha256 the installer is still downloaded once, but the digest check fails.
        publishAndOffer([](QJsonObject& m) { m.remove(QStringLiteral("sha256")); });
        clickUpdate();
        QTRY_COMPARE_WITH_TIMEOUT(
            toastText(), QStringLiteral("Erreur lors de la mise à jour : La vérification SHA-256 a échoué."), 20000);
        QCOMPARE(Toast::current(m_app.get())->kind(), Toast::Kind::Error);
        QVERIFY(!dialog("updateProgressDialog"));
        QCOMPARE(m_server->installerRequests(), 1);
        // The download stays under its temporary name; nothing has the installer's name or ran.
        const QString installer = QDir(update_paths::folder()).filePath(QStringLiteral("velmora-setup.sh"));
        // The failed file is left under its partial name and never takes the installer's name.
        QVERIFY(QFileInfo::exists(update_paths::partialPath(installer)));
        QVERIFY(!QFileInfo::exists(installer));
        QTest::qWait(300);
        QVERIFY(!QFileInfo::exists(marker()));
        QVERIFY(!m_exitCode);
    }

    void hostileInstallerNameIsRefused_data()
    {
        QTest::addColumn<QString>("downloadUrl");
        QTest::addColumn<QString>("shown");
        // The URL's encoded slashes are decoded, so the refused name shown is "../../evil.sh".
        QTest::newRow("parent folders") << "..%2F..%2Fevil.sh"
                                        << "../../evil.sh";
        QTest::newRow("windows path") << "C:\\evil.exe"
                                      << "C:\\evil.exe";
    }
    void hostileInstallerNameIsRefused()
    {
        QFETCH(QString, downloadUrl);
        QFETCH(QString, shown);
        publishAndOffer([&downloadUrl](QJsonObject& m) { m.insert(QStringLiteral("download_url"), downloadUrl); });
        clickUpdate();
        QTRY_COMPARE_WITH_TIMEOUT(
            toastText(), QStringLiteral("Erreur lors de la mise à jour : nom d'installateur refusé: « %1 »").arg(shown), 20000);
        QVERIFY(!dialog("updateProgressDialog"));
        // The name is refused before any request, and nothing named evil appears anywhere under
        // the test root.
        QCOMPARE(m_server->installerRequests(), 0);
        QCOMPARE(filesNamed(QStringLiteral("evil")), QStringList());
        QVERIFY(QDir(update_paths::folder()).isEmpty());
        QTest::qWait(300);
        QVERIFY(!QFileInfo::exists(marker()));
        QVERIFY(!m_exitCode);
    }

    // Halfway through the body: a declared length shows the fraction, no length keeps the
    // moving bar and the first text until the check.
    void progressFollowsTheDeclaredLength_data()
    {
        QTest::addColumn<bool>("withLength");
        QTest::newRow("with Content-Length") << true;
        QTest::newRow("without Content-Length") << false;
    }
    void progressFollowsTheDeclaredLength()
    {
        QFETCH(bool, withLength);
        QByteArray installer = test::installerScript(marker());
        installer += "# " + QByteArray(4000, 'x') + "\n";
        // For a 4100-byte body, half is 2050 and the bar value is 1000 * 2050 / 4100 = 500, with
        // "50 %" in the status.
        const qint64 half = installer.size() / 2;
        test::SlowHttpPeer peer;
        // The third field says whether Content-Length is sent; the body stops at half until
        // release().
        peer.serve("/api/updates/windows/velmora-setup.sh", { 200, installer, withLength, half });
        const QJsonObject manifest { { QStringLiteral("version"), QStringLiteral("2.0.0") }, { QStringLiteral("build"), 6 },
            { QStringLiteral("sha256"), test::sha256Hex(installer) },
            { QStringLiteral("download_url"), peer.url("/api/updates/windows/velmora-setup.sh") } };
        peer.serve("/api/updates/windows/velmora-manifest.json", { 200, QJsonDocument(manifest).toJson() });
        Settings::setValue(QString::fromLatin1(Settings::kServerBaseUrl), peer.baseUrl());

        triggerCheck();
        QTRY_VERIFY_WITH_TIMEOUT(offer() && offer()->isVisible(), 20000);
        clickUpdate();
        QTRY_VERIFY(dialog("updateProgressDialog"));
        UpdateProgressDialog* d = dialog("updateProgressDialog");
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("updateDialogTitle"))->text(), QStringLiteral("Mise à jour 2.0.0"));
        // The download dialog cannot be dismissed while bytes are still arriving.
        QVERIFY(!d->isDismissible());
        const QString partial
            = update_paths::partialPath(QDir(update_paths::folder()).filePath(QStringLiteral("velmora-setup.sh")));
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(partial).size(), half, 20000);
        if (withLength) {
            QCOMPARE(d->status(), QStringLiteral("Téléchargement 50 %"));
            QCOMPARE(d->bar()->maximum(), 1000);
            QCOMPARE(d->bar()->value(), int(1000 * half / installer.size()));
        } else {
            QCOMPARE(d->status(), QStringLiteral("Téléchargement en cours..."));
            // A maximum of 0 puts QProgressBar into its busy indicator, as no total is known.
            QCOMPARE(d->bar()->maximum(), 0);
        }
        // Releasing the rest lets the download finish, pass the digest check and launch the
        // installer.
        peer.release();
        QTRY_COMPARE_WITH_TIMEOUT(toastText(), kLaunched, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker()).size() > 0, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_exitCode.has_value(), 20000);
    }

    // On Linux the checked package is handed to the system's package installer with its path,
    // never run; the dialog gives the command for a hand install and the program keeps running.
    void linuxPackageGoesToThePackageInstaller_data()
    {
        QTest::addColumn<bool>("openerExists");
        QTest::newRow("package installer opens") << true;
        QTest::newRow("no package installer") << false;
    }
    void linuxPackageGoesToThePackageInstaller()
    {
        QFETCH(bool, openerExists);
        // Switches to the Linux path, where the package is handed to an opener instead of run.
        update_platform::set(UpdatePlatform::Linux);
        const QString opened = m_env->root() + QStringLiteral("/opened.txt");
        const QString opener = m_env->root() + QStringLiteral("/opener.sh");
        QVERIFY(test::writeFile(opener, "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened.toUtf8() + "'\n"));
        QFile::setPermissions(opener, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The second row points at a path with no file, so opening must fail without stopping the
        // flow.
        update_platform::setPackageOpener(openerExists ? opener : m_env->root() + QStringLiteral("/no-opener"));
        // The package's bytes are a script: were it run, the marker would appear.
        const QByteArray package = test::installerScript(marker());
        const QString name = QStringLiteral("velmora_2.0.0-6_amd64.deb");
        // Publishes under the linux manifest path that the app asks for on this platform.
        m_server->setPlatform(QStringLiteral("linux"));
        QVERIFY(m_server->publish(package, name, QStringLiteral("2.0.0"), 6));
        triggerCheck();
        QTRY_VERIFY_WITH_TIMEOUT(offer() && offer()->isVisible(), 20000);
        clickUpdate();

        const auto ready = [this] { return m_app->findChild<CustomDialog*>(QStringLiteral("updatePackageDialog")); };
        QTRY_VERIFY_WITH_TIMEOUT(ready() && ready()->isVisible(), 20000);
        QVERIFY(!dialog("updateProgressDialog"));
        const QString path = QDir(update_paths::folder()).filePath(name);
        // The hand-install command quotes the package's full path in single quotes.
        QCOMPARE(ready()->findChild<QLabel*>(QStringLiteral("updatePackageCommand"))->text(),
            QStringLiteral("sudo apt-get install '%1'").arg(path));
        QCOMPARE(ready()->findChild<QLabel*>(QStringLiteral("updatePackageState"))->text(),
            openerExists ? QStringLiteral("Le paquet vérifié s'ouvre dans l'installateur de paquets du système.")
                         : QStringLiteral("L'installateur de paquets du système n'a pas pu être ouvert."));
        if (openerExists) {
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(opened).size() > 0, 20000);
            QFile log(opened);
            QVERIFY(log.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(log.readAll()), path);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), package);
        // Unlike the Windows installer, the package keeps its bytes unchanged and is not made
        // executable.
        QVERIFY(!QFileInfo(path).isExecutable());
        // Waits so that an accidental run of the package, or a requested exit, would show.
        QTest::qWait(600);
        QVERIFY(!QFileInfo::exists(marker()));
        QVERIFY(!m_exitCode);
        QVERIFY(test::clickButton(ready(), QStringLiteral("Fermer")));
        QTRY_VERIFY(!ready());
    }

    // A Linux program takes nothing but a .deb package: another file is refused before any download.
    void linuxRefusesWhatIsNotAPackage()
    {
        update_platform::set(UpdatePlatform::Linux);
        m_server->setPlatform(QStringLiteral("linux"));
        QVERIFY(m_server->publish("package", QStringLiteral("velmora_2.0.0-6_amd64.deb"), QStringLiteral("2.0.0"), 6));
        // Replaces the package address with a non-.deb name, which the Linux path refuses before
        // any request.
        m_server->editManifest(
            [](QJsonObject& m) { m.insert(QStringLiteral("download_url"), QStringLiteral("velmora-setup.sh")); });
        triggerCheck();
        QTRY_VERIFY_WITH_TIMEOUT(offer() && offer()->isVisible(), 20000);
        clickUpdate();
        QTRY_COMPARE_WITH_TIMEOUT(toastText(),
            QStringLiteral("Erreur lors de la mise à jour : paquet de mise à jour refusé: « velmora-setup.sh » n'est pas un "
                           "paquet Debian (.deb)"),
            20000);
        QCOMPARE(m_server->installerRequests(), 0);
        QVERIFY(QDir(update_paths::folder()).isEmpty());
    }

    void downloadRefusedByTheServerKeepsTheProgramRunning()
    {
        // Points at a file the server lacks, so the download gets 404 and the program must keep
        // running.
        publishAndOffer([](QJsonObject& m) { m.insert(QStringLiteral("download_url"), QStringLiteral("absent-setup.exe")); });
        clickUpdate();
        QTRY_COMPARE_WITH_TIMEOUT(
            toastText(), QStringLiteral("Erreur lors de la mise à jour : Téléchargement impossible (code 404)"), 20000);
        QVERIFY(!dialog("updateProgressDialog"));
        // Waits so that a late exit request after the failure would be caught.
        QTest::qWait(600);
        QVERIFY(!m_exitCode);
        // The next check works as before.
        triggerCheck();
        QTRY_VERIFY_WITH_TIMEOUT(offer() && offer()->isVisible(), 20000);
    }
};

// QTEST_MAIN builds the QApplication and runs every slot; the moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestUpdateFlow)
#include "test_update_flow.moc"
