/*
 * Starts the update server as a separate process and checks it from the outside: its publish and
 * keygen commands, the manifest it serves for each platform, the installer files behind it, and
 * the requests it refuses. rawGet writes raw HTTP/1.1 over a socket so that each test controls the
 * exact path and Host header. ServerProcess runs bare commands against a started server, while
 * UpdateServer wraps one for publishing and exposes it through process(). Digests are checked
 * against the system sha256sum tool and the installer bytes, and signatures are checked through
 * update_signature with keys made by keygen.
 */
#include "support/server_process.h"
#include "support/update_fixtures.h"
#include "support/update_server.h"
#include "updates/update_signature.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

namespace {
// Parsed reply: status stays 0 when the connection fails or no header end is found, and
// contentLength stays -1 when the reply has no Content-Length line.
struct Answer {
    int status = 0;
    QByteArray head;
    QByteArray body;
    qint64 contentLength = -1;
};

// One GET over a plain socket, with exactly the Host header given (none when empty).
Answer rawGet(int port, const QByteArray& path, const QByteArray& host, const QByteArray& extraHeader = {})
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!socket.waitForConnected(10000))
        return {};
    // The path is sent as given, with no encoding or dot-segment removal, so traversal attempts
    // reach the server unchanged.
    QByteArray request = "GET " + path + " HTTP/1.1\r\n";
    if (!host.isEmpty())
        request += "Host: " + host + "\r\n";
    if (!extraHeader.isEmpty())
        request += extraHeader + "\r\n";
    // Connection: close makes the server end the reply by closing, which is what the read loop
    // below waits for.
    request += "Connection: close\r\n\r\n";
    socket.write(request);
    QByteArray all;
    // Reads until the peer closes or 10 seconds pass without data; the readAll after the loop
    // picks up bytes that arrived together with the close.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
        all += socket.readAll();
    all += socket.readAll();
    Answer answer;
    // Head and body split at the first blank line; adding 4 skips the CRLF CRLF separator.
    const qsizetype end = all.indexOf("\r\n\r\n");
    if (end < 0)
        return answer;
    answer.head = all.left(end);
    answer.body = all.mid(end + 4);
    // The status is the second space-separated word of the status line, for example 404 from
    // "HTTP/1.1 404 Not Found".
    answer.status = answer.head.split(' ').value(1).toInt();
    // Lines split on '\n' keep their '\r', which trimmed() removes; 15 is the length of
    // "content-length:", which is matched without regard to case while the value is read from the
    // original line.
    for (const QByteArray& line : answer.head.split('\n'))
        if (line.toLower().startsWith("content-length:"))
            answer.contentLength = line.mid(15).trimmed().toLongLong();
    return answer;
}

// A deterministic body like the client test's, but mixed differently: the low byte of i*13 changes
// with every byte, and i>>7 changes every 128 bytes.
QByteArray pattern(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 13) ^ (i >> 7));
    return data;
}

// The digest that the system's own sha256sum gives for the file.
QString sha256sum(const QString& file)
{
    QProcess tool;
    tool.start(QStringLiteral("sha256sum"), { file });
    // A failed start, a timeout or a non-zero exit gives an empty string, which then fails the
    // 64-character check.
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return {};
    // The tool prints the digest, then spaces and the file name; the first word is the hex digest.
    return QString::fromLatin1(tool.readAllStandardOutput().split(' ').value(0));
}

const QByteArray kManifest = "/api/updates/windows/velmora-manifest.json";
} // namespace

class TestUpdateServer : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_files;

    // Returns an empty path if the write fails, so publish gets a bad argument instead of a stale
    // file.
    QString installerFile(const QString& name, const QByteArray& data)
    {
        const QString path = QDir(m_files.path()).filePath(name);
        return test::writeFile(path, data) ? path : QString();
    }

private Q_SLOTS:
    void publishedManifestCarriesTheFileDigest()
    {
        test::ServerProcess server;
        QVERIFY(server.start());
        // (2 << 20) + 77 is 2,097,229 bytes, an uneven size.
        const QByteArray data = pattern((2 << 20) + 77);
        const QString file = installerFile(QStringLiteral("Velmora Setup 2.0.exe"), data);
        QString output;
        // Exit code 0 is required; --unsigned lets publish run without a key, and its output must
        // say that the release is unsigned.
        QCOMPARE(server.runCommand({ QStringLiteral("publish"), file, QStringLiteral("--version"), QStringLiteral("2.0.0"),
                                       QStringLiteral("--build"), QStringLiteral("6"), QStringLiteral("--changelog"),
                                       QStringLiteral("https://velmora.example/notes/2.0.0"), QStringLiteral("--unsigned") },
                     {}, &output),
            0);
        QVERIFY2(output.contains(QStringLiteral("NON signée")), qPrintable(output));

        // The Host carries the port, so the manifest's addresses point back at this server.
        const Answer manifest = rawGet(server.port(), kManifest, "127.0.0.1:" + QByteArray::number(server.port()));
        QCOMPARE(manifest.status, 200);
        // There is no authentication challenge: the manifest is served without credentials.
        QVERIFY(!manifest.head.toLower().contains("www-authenticate"));
        const QJsonObject m = QJsonDocument::fromJson(manifest.body).object();
        const QString digest = sha256sum(file);
        QCOMPARE(digest.size(), 64);
        // The manifest digest must equal what sha256sum computes for the same file, that is, the
        // hash of the installer's raw bytes.
        QCOMPARE(m.value(QStringLiteral("sha256")).toString(), digest);
        QCOMPARE(m.value(QStringLiteral("version")).toString(), QStringLiteral("2.0.0"));
        QCOMPARE(m.value(QStringLiteral("build")).toInteger(), 6);
        QCOMPARE(m.value(QStringLiteral("changelog_url")).toString(), QStringLiteral("https://velmora.example/notes/2.0.0"));
        // An unsigned publish leaves out the signature field entirely instead of leaving it empty.
        QVERIFY(!m.contains(QStringLiteral("signature")));
        // Spaces in the file name appear as %20 in the download address.
        const QString url = server.baseUrl() + QStringLiteral("/updates/windows/Velmora%20Setup%202.0.exe");
        QCOMPARE(m.value(QStringLiteral("download_url")).toString(), url);

        // The installer itself, with its length, without a token.
        const Answer installer = rawGet(server.port(), QUrl(url).path(QUrl::FullyEncoded).toUtf8(), "127.0.0.1");
        QCOMPARE(installer.status, 200);
        // Content-Length must equal the file size, the figure that lets a client report progress.
        QCOMPARE(installer.contentLength, qint64(data.size()));
        QVERIFY(installer.body == data);
    }

    // The address in the manifest is the one the client used, so that it works wherever the
    // server runs; a Host header that is not a host name falls back to the server's own.
    void downloadAddressFollowsTheClientsHost_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("origin"); // "*": the server's own address
        QTest::newRow("name and port") << QByteArray("boutique-serveur:8123") << QByteArray() << "http://boutique-serveur:8123";
        QTest::newRow("name only") << QByteArray("updates.example") << QByteArray() << "http://updates.example";
        QTest::newRow("ipv6") << QByteArray("[fd00::5]:8000") << QByteArray() << "http://[fd00::5]:8000";
        QTest::newRow("behind an https proxy")
            << QByteArray("updates.example") << QByteArray("X-Forwarded-Proto: https") << "https://updates.example";
        // A Host with a path, with user info, or with no value at all is not taken as an origin,
        // so the address falls back to the server's own.
        QTest::newRow("path in host") << QByteArray("evil.example/x?") << QByteArray() << "*";
        QTest::newRow("user info") << QByteArray("user@evil.example") << QByteArray() << "*";
        QTest::newRow("no host") << QByteArray() << QByteArray() << "*";
    }
    void downloadAddressFollowsTheClientsHost()
    {
        QFETCH(QByteArray, host);
        QFETCH(QByteArray, header);
        QFETCH(QString, origin);
        test::UpdateServer server;
        QVERIFY(server.start());
        QVERIFY(server.publish("x", QStringLiteral("setup.exe"), QStringLiteral("1.1"), 2));
        // "*" is expanded here because the port is known only after the server has started.
        if (origin == QLatin1String("*"))
            origin = QStringLiteral("http://127.0.0.1:%1").arg(server.process().port());
        const Answer answer = rawGet(server.process().port(), kManifest, host, header);
        QCOMPARE(answer.status, 200);
        // Only the origin varies between rows; the path under /api/updates/windows stays the same.
        QCOMPARE(QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("download_url")).toString(),
            origin + QStringLiteral("/api/updates/windows/setup.exe"));
    }

    void publishRefusesWhatItCannotPublish_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "{file}": a real installer
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // {file} and {manifest} are placeholders that the test replaces with real files, because
        // those paths exist only at run time.
        const QString file = QStringLiteral("{file}");
        // Argument errors exit with 2 and the remaining failures with 1, as the rows expect.
        QTest::newRow("no version") << QStringList { file, "--build", "6" } << 2 << "--version est requis";
        QTest::newRow("blank version") << QStringList { file, "--version", " ", "--build", "6" } << 2 << "--version est requis";
        QTest::newRow("no build") << QStringList { file, "--version", "2.0" } << 2 << "--build est requis";
        QTest::newRow("build not a number") << QStringList { file, "--version", "2.0", "--build", "six" } << 2
                                            << "valeur invalide pour --build";
        QTest::newRow("changelog not http") << QStringList { file, "--version", "2.0", "--build", "6", "--changelog",
            "javascript:alert(1)" } << 2 << "--changelog doit être une adresse http(s)";
        QTest::newRow("missing file") << QStringList { "/nonexistent/setup.exe", "--version", "2.0", "--build", "6",
            "--unsigned" } << 1 << "fichier introuvable";
        QTest::newRow("manifest's own name")
            << QStringList { "{manifest}", "--version", "2.0", "--build", "6", "--unsigned" } << 1 << "nom d'installateur refusé";
        // This row has no --unsigned, so publishing needs a signing key, and the fresh server has
        // none.
        QTest::newRow("no signing key") << QStringList { file, "--version", "2.0", "--build", "6" } << 1
                                        << "aucune clé de signature dans";
        QTest::newRow("unknown platform") << QStringList { file, "--version", "2.0", "--build", "6", "--unsigned", "--platform",
            "macos" } << 2 << "valeur invalide pour --platform (windows ou linux)";
        // For linux only a Debian package is accepted, and the message names the rejected file.
        QTest::newRow("linux without a package") << QStringList { file, "--version", "2.0", "--build", "6", "--unsigned",
            "--platform", "linux" } << 1 << "un paquet Debian (.deb) est attendu pour linux: setup.exe";
    }
    void publishRefusesWhatItCannotPublish()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        test::ServerProcess server;
        QVERIFY(server.start());
        arguments.replaceInStrings(QStringLiteral("{file}"), installerFile(QStringLiteral("setup.exe"), "x"));
        // This file takes the name the manifest itself is stored under, which publish must refuse
        // as an installer name.
        arguments.replaceInStrings(QStringLiteral("{manifest}"), installerFile(QStringLiteral("velmora-manifest.json"), "{}"));
        QString output;
        QCOMPARE(server.runCommand(QStringList { QStringLiteral("publish") } + arguments, {}, &output), code);
        QVERIFY2(output.contains(message), qPrintable(output));
        // A refused publish must leave no manifest on disk and none served, for either platform.
        for (const char* platform : { "windows", "linux" }) {
            QVERIFY(!QFileInfo::exists(
                QDir(server.dataDir())
                    .filePath(QStringLiteral("updates/%1/velmora-manifest.json").arg(QLatin1String(platform)))));
            QCOMPARE(
                rawGet(server.port(),
                    QStringLiteral("/api/updates/%1/velmora-manifest.json").arg(QLatin1String(platform)).toUtf8(), "127.0.0.1")
                    .status,
                404);
        }
    }

    // --platform linux publishes a Debian package in its own folder, beside the Windows one.
    void linuxPackageIsPublishedInItsFolder()
    {
        test::UpdateServer server;
        QVERIFY(server.start());
        QVERIFY(server.publish("exe", QStringLiteral("setup.exe"), QStringLiteral("1.1"), 2));
        // The following publish goes to the linux folder, and the Windows manifest published
        // before it keeps build 2.
        server.setPlatform(QStringLiteral("linux"));
        const QByteArray package = pattern(70000);
        QVERIFY(server.publish(package, QStringLiteral("velmora_1.2.0-3_amd64.deb"), QStringLiteral("1.2"), 3));
        const int port = server.process().port();
        const QJsonObject m = QJsonDocument::fromJson(
            rawGet(port, "/api/updates/linux/velmora-manifest.json", "127.0.0.1:" + QByteArray::number(port)).body)
                                  .object();
        QCOMPARE(m.value(QStringLiteral("build")).toInteger(), 3);
        QCOMPARE(m.value(QStringLiteral("sha256")).toString(), test::sha256Hex(package));
        QCOMPARE(m.value(QStringLiteral("download_url")).toString(),
            server.baseUrl() + QStringLiteral("/updates/linux/velmora_1.2.0-3_amd64.deb"));
        QVERIFY(rawGet(port, "/api/updates/linux/velmora_1.2.0-3_amd64.deb", "127.0.0.1").body == package);
        // Each folder serves only its own files; the Windows manifest is unchanged.
        QCOMPARE(rawGet(port, "/api/updates/linux/setup.exe", "127.0.0.1").status, 404);
        QCOMPARE(rawGet(port, "/api/updates/windows/velmora_1.2.0-3_amd64.deb", "127.0.0.1").status, 404);
        // The Windows manifest still reports build 2.
        QCOMPARE(QJsonDocument::fromJson(rawGet(port, kManifest, "127.0.0.1").body)
                     .object()
                     .value(QStringLiteral("build"))
                     .toInteger(),
            2);
    }

    // keygen makes the publisher's pair (the secret owner-only, never replaced); publish signs the
    // installer's raw SHA-256 digest with it, and only that key verifies the signature.
    void publishSignsWithTheKeyOfKeygen()
    {
        test::UpdateServer server;
        QVERIFY(server.start());
        const QString key = server.makeKey();
        // 64 hex characters, that is, a 32-byte public key.
        QCOMPARE(key.size(), 64);
        const QString secret = QDir(server.process().dataDir()).filePath(QStringLiteral("update-signing.key"));
        // For a file owned by the current user, Qt also reports the owner's rights as user rights,
        // so those bits are masked out; what remains must be exactly owner read and write, with no
        // group or other bits.
        QCOMPARE(QFile::permissions(secret) & ~(QFile::ReadUser | QFile::WriteUser),
            QFile::ReadOwner | QFile::WriteOwner); // no group or other rights
        QString output;
        // A second keygen exits with 1 and refuses to replace the existing key.
        QCOMPARE(server.process().runCommand({ QStringLiteral("keygen") }, {}, &output), 1);
        QVERIFY2(output.contains(QStringLiteral("une clé de signature existe déjà")), qPrintable(output));
        QVERIFY(!output.contains(key)); // the old key stays, nothing new is printed

        const QByteArray data = pattern(70000);
        QVERIFY(server.publish(data, QStringLiteral("setup.exe"), QStringLiteral("2.0"), 6));
        const QJsonObject m = QJsonDocument::fromJson(rawGet(server.process().port(), kManifest, "127.0.0.1").body).object();
        const QString digest = m.value(QStringLiteral("sha256")).toString();
        const QString signature = m.value(QStringLiteral("signature")).toString();
        QCOMPARE(digest, test::sha256Hex(data));
        // 128 hex characters, that is, a 64-byte signature.
        QCOMPARE(signature.size(), 128);

        update_signature::setPublicKey(key);
        QVERIFY(update_signature::verify(digest, signature));
        // Verification ignores hex case in both the digest and the signature.
        QVERIFY(update_signature::verify(digest.toUpper(), signature.toUpper()));
        QVERIFY(!update_signature::verify(test::sha256Hex(data + "x"), signature));
        QString altered = signature;
        // Flips the character at index 10 between '0' and '1', so the signature differs there
        // whatever value it held.
        altered[10] = altered.at(10) == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        QVERIFY(!update_signature::verify(digest, altered));
        QVERIFY(!update_signature::verify(digest, QString()));
        // Another publisher's key does not verify it.
        test::UpdateServer other;
        QVERIFY(other.start());
        const QString otherKey = other.makeKey();
        QVERIFY(otherKey != key);
        update_signature::setPublicKey(otherKey);
        QVERIFY(!update_signature::verify(digest, signature));
        // Restores the default public key so later tests see an unchanged verifier.
        update_signature::resetPublicKey();
    }

    void republishingReplacesInstallerAndManifest()
    {
        test::UpdateServer server;
        QVERIFY(server.start());
        QVERIFY(server.publish(pattern(5000), QStringLiteral("setup.exe"), QStringLiteral("1.1"), 2));
        // toUpper changes the pattern's lowercase ASCII bytes and the length differs as well, so
        // the new installer is clearly distinct from the first.
        const QByteArray newer = pattern(9000).toUpper();
        QVERIFY(server.publish(newer, QStringLiteral("setup.exe"), QStringLiteral("1.2"), 3));
        const int port = server.process().port();
        const QJsonObject m = QJsonDocument::fromJson(rawGet(port, kManifest, "127.0.0.1").body).object();
        QCOMPARE(m.value(QStringLiteral("version")).toString(), QStringLiteral("1.2"));
        QCOMPARE(m.value(QStringLiteral("build")).toInteger(), 3);
        QCOMPARE(m.value(QStringLiteral("sha256")).toString(), test::sha256Hex(newer));
        // The new manifest carries no changelog address.
        QVERIFY(!m.contains(QStringLiteral("changelog_url")));
        QVERIFY(rawGet(port, "/api/updates/windows/setup.exe", "127.0.0.1").body == newer);
    }

    // Only published installers go out: nothing else of the data folder, whatever the path.
    void onlyPublishedFilesAreServed_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("published") << QByteArray("/api/updates/windows/setup.exe") << 200;
        QTest::newRow("not published") << QByteArray("/api/updates/windows/other.exe") << 404;
        // The %2F-encoded and raw ../ forms both aim at the server database two levels up; rawGet
        // sends them unchanged.
        QTest::newRow("server database") << QByteArray("/api/updates/windows/..%2F..%2Fvelmora-server.db") << 404;
        QTest::newRow("dot dot") << QByteArray("/api/updates/windows/../../velmora-server.db") << 404;
        // This file is written into the windows folder below, so its 404 shows that being present
        // on disk is not enough to be served.
        QTest::newRow("hidden file") << QByteArray("/api/updates/windows/.setup.exe.tmp") << 404;
        QTest::newRow("other platform") << QByteArray("/api/updates/linux/setup.exe") << 404;
    }
    void onlyPublishedFilesAreServed()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        test::UpdateServer server;
        QVERIFY(server.start());
        QVERIFY(server.publish("installer", QStringLiteral("setup.exe"), QStringLiteral("1.1"), 2));
        QVERIFY(test::writeFile(
            QDir(server.process().dataDir()).filePath(QStringLiteral("updates/windows/.setup.exe.tmp")), "hidden"));
        const Answer answer = rawGet(server.process().port(), path, "127.0.0.1");
        QCOMPARE(answer.status, status);
        // Only the published row checks the body as well.
        if (status == 200)
            QCOMPARE(answer.body, QByteArray("installer"));
    }

    void unreadableStoredManifestIsAServerError()
    {
        test::UpdateServer server;
        QVERIFY(server.start());
        // "[1, 2]" is valid JSON but not an object; the server must answer 500 and keep running.
        QVERIFY(test::writeFile(server.manifestPath(), "[1, 2]"));
        const Answer answer = rawGet(server.process().port(), kManifest, "127.0.0.1");
        QCOMPARE(answer.status, 500);
        QVERIFY(server.process().isRunning());
    }
};

QTEST_GUILESS_MAIN(TestUpdateServer)
#include "test_update_server.moc"
