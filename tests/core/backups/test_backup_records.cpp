// The backup records read from server answers, the request body, and the small formatters.
#include "backups/backup.h"
#include "backups/backup_config.h"
#include "backups/backup_service.h"
#include "backups/backup_texts.h"
#include "support/test_env.h"
#include "util/json_writer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace velmora;

namespace {
// Parses the text and returns its top-level object. Malformed text or a root that is not an object
// gives an empty object, and the reader then sees every key as missing.
QJsonObject object(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }
} // namespace

class TestBackupRecords : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a server answer with whether Backup::fromJson must accept it. When readable
    // is false, the remaining columns are placeholders that the test never compares.
    void backupFromJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("created"); // local, yyyy-MM-dd HH:mm:ss.zzz
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QString>("appVersion");

        // The expected local times equal the UTC instant of each answer, so these rows hold only
        // where the local offset is zero.
        QTest::newRow("protocol keys") << QByteArray(
            R"({"id":"7","nom":"B1","date_creation":"2026-03-05T09:05:00Z","taille":1536,"encrypted":true,"version_app":"1.0.0"})")
                                       << true << "B1"
                                       << "2026-03-05 09:05:00.000" << qint64(1536) << true << "1.0.0";
        // The alternative key names are read as well, and the .250 fraction of a second must
        // survive into the local time.
        QTest::newRow("alternative keys") << QByteArray(
            R"({"name":"B2","created_at":"2026-03-05T09:05:00.250Z","file_size":10,"is_encrypted":true,"app_version":"2.1"})")
                                          << true << "B2"
                                          << "2026-03-05 09:05:00.250" << qint64(10) << true << "2.1";
        // A null under the first key counts as absent, so the reader falls back to the alternative
        // key. A missing encryption flag and app version become false and an empty string.
        QTest::newRow("null first key falls back") << QByteArray(
            R"({"nom":null,"name":"B3","date_creation":null,"created_at":"2026-03-05T09:05:00Z","taille":null,"file_size":5})")
                                                   << true << "B3"
                                                   << "2026-03-05 09:05:00.000" << qint64(5) << false << "";
        // A time of 10:05 at +01:00 is 09:05 UTC, which is the expected local time here.
        QTest::newRow("offset converted to local time")
            << QByteArray(R"({"nom":"B4","date_creation":"2026-03-05T10:05:00+01:00"})") << true << "B4"
            << "2026-03-05 09:05:00.000" << qint64(0) << false << "";
        // A time with no zone is kept as written. A missing name, size and flag become an empty
        // string, 0 and false.
        QTest::newRow("defaults") << QByteArray(R"({"date_creation":"2026-03-05T09:05:00"})") << true << ""
                                  << "2026-03-05 09:05:00.000" << qint64(0) << false << "";
        // The creation date is required: a body with no date, or with one that cannot be parsed,
        // is refused.
        QTest::newRow("no date at all") << QByteArray(R"({"nom":"B"})") << false << ""
                                        << "" << qint64(0) << false << "";
        QTest::newRow("unreadable date") << QByteArray(R"({"nom":"B","date_creation":"hier"})") << false << ""
                                         << "" << qint64(0) << false << "";
        // Wrong JSON kinds are refused rather than converted: a number where text is expected, a
        // numeric id, a size of 1.5 that is not whole, and the text "yes" for a boolean.
        QTest::newRow("number where text") << QByteArray(R"({"nom":12,"date_creation":"2026-03-05T09:05:00Z"})") << false << ""
                                           << "" << qint64(0) << false << "";
        QTest::newRow("numeric id") << QByteArray(R"({"id":7,"date_creation":"2026-03-05T09:05:00Z"})") << false << ""
                                    << "" << qint64(0) << false << "";
        QTest::newRow("fractional size") << QByteArray(R"({"taille":1.5,"date_creation":"2026-03-05T09:05:00Z"})") << false << ""
                                         << "" << qint64(0) << false << "";
        QTest::newRow("text boolean") << QByteArray(R"({"encrypted":"yes","date_creation":"2026-03-05T09:05:00Z"})") << false
                                      << ""
                                      << "" << qint64(0) << false << "";
        // Metadata, when present, must be an object; an empty array is refused.
        QTest::newRow("metadata not an object")
            << QByteArray(R"({"metadata":[],"date_creation":"2026-03-05T09:05:00Z"})") << false << ""
            << "" << qint64(0) << false << "";
    }

    // A BackupFormatError is accepted only on rows marked unreadable, and its message is printed
    // if it occurs on a readable row. An unreadable row that parses without error fails at
    // QVERIFY(readable).
    void backupFromJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        Backup b;
        try {
            b = Backup::fromJson(object(json));
        } catch (const BackupFormatError& e) {
            QVERIFY2(!readable, qPrintable(e.message()));
            return;
        }
        QVERIFY(readable);
        QTEST(b.name, "name");
        QTEST(b.createdAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), "created");
        // The time spec is checked as well as the text, so a value tagged UTC that shows the same
        // wall time would still fail.
        QCOMPARE(b.createdAt.timeSpec(), Qt::LocalTime);
        QTEST(b.size, "size");
        QTEST(b.encrypted, "encrypted");
        // The app version is optional, and an absent one compares as an empty string.
        QTEST(b.appVersion.value_or(QString()), "appVersion");
    }

    // A metadata object with only total_records gets 0 tables, a ratio of 1.0, a duration of 0.0,
    // success true and no error message. A body without metadata leaves the optional unset.
    void metadataDefaults()
    {
        const Backup b = Backup::fromJson(object(R"({"date_creation":"2026-03-05T09:05:00Z","metadata":{"total_records":42}})"));
        QVERIFY(b.metadata);
        QCOMPARE(b.metadata->totalRecords, 42);
        QCOMPARE(b.metadata->totalTables, 0);
        QCOMPARE(b.metadata->compressionRatio, 1.0);
        QCOMPARE(b.metadata->backupDuration, 0.0);
        QCOMPARE(b.metadata->success, true);
        QVERIFY(!b.metadata->errorMessage);
        QVERIFY(!Backup::fromJson(object(R"({"date_creation":"2026-03-05T09:05:00Z"})")).metadata);
    }

    // Counts missing or null become 0, and the last date stays unset. A count given as text, or a
    // date given as a number, is refused.
    void statsFromJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<qint64>("backups");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("records");
        QTest::addColumn<QString>("last"); // dd/MM, empty: no date

        QTest::newRow("full") << QByteArray(
            R"({"total_backups":3,"total_size":2048,"total_records":900,"last_backup_date":"2026-03-05T09:05:00Z"})")
                              << true << qint64(3) << qint64(2048) << qint64(900) << "05/03";
        QTest::newRow("null last date") << QByteArray(R"({"total_backups":1,"last_backup_date":null})") << true << qint64(1)
                                        << qint64(0) << qint64(0) << "";
        QTest::newRow("missing counts") << QByteArray(R"({})") << true << qint64(0) << qint64(0) << qint64(0) << "";
        QTest::newRow("null counts") << QByteArray(R"({"total_backups":null,"total_size":null,"total_records":null})") << true
                                     << qint64(0) << qint64(0) << qint64(0) << "";
        QTest::newRow("count as text") << QByteArray(R"({"total_backups":"3"})") << false << qint64(0) << qint64(0) << qint64(0)
                                       << "";
        QTest::newRow("date as number") << QByteArray(R"({"last_backup_date":20260305})") << false << qint64(0) << qint64(0)
                                        << qint64(0) << "";
    }

    void statsFromJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        BackupStats s;
        try {
            s = BackupStats::fromJson(object(json));
        } catch (const BackupFormatError& e) {
            QVERIFY2(!readable, qPrintable(e.message()));
            return;
        }
        QVERIFY(readable);
        QTEST(s.totalBackups, "backups");
        QTEST(s.totalSize, "size");
        QTEST(s.totalRecords, "records");
        // Only the day and month of the last date are compared, with an empty string when the
        // optional is unset.
        QTEST(s.lastBackupDate ? s.lastBackupDate->toString(QStringLiteral("dd/MM")) : QString(), "last");
    }

    // Below 1024 the size is shown in whole bytes. From 1024 up it has one decimal: 1536 / 1024
    // gives 1.5 KB. 1048575 is still below 1048576, so it stays in KB as 1024.0, which shows the
    // unit is chosen from the raw byte count before rounding.
    void formatFileSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0 B";
        QTest::newRow("below a kibibyte") << qint64(1023) << "1023 B";
        QTest::newRow("one kibibyte") << qint64(1024) << "1.0 KB";
        QTest::newRow("one and a half") << qint64(1536) << "1.5 KB";
        QTest::newRow("just below a mebibyte") << qint64(1048575) << "1024.0 KB";
        QTest::newRow("one mebibyte") << qint64(1048576) << "1.0 MB";
        QTest::newRow("one and a half mebibytes") << qint64(1572864) << "1.5 MB";
        QTest::newRow("one gibibyte") << qint64(1073741824) << "1.0 GB";
        // qint64(5) is multiplied first, so the product of about 5.4 billion is computed in 64
        // bits instead of overflowing int.
        QTest::newRow("large") << qint64(5) * 1073741824 << "5.0 GB";
    }

    void formatFileSize()
    {
        QFETCH(qint64, bytes);
        QTEST(BackupService::formatFileSize(bytes), "text");
    }

    // The backup screen's texts: no leading zeros in day, month and hour; minutes on two digits.
    void screenTexts()
    {
        test::TestEnv env;
        QCOMPARE(backup_texts::created(QDateTime(QDate(2026, 3, 5), QTime(9, 5))), QStringLiteral("Créé le 5/3/2026 à 9:05"));
        QCOMPARE(
            backup_texts::created(QDateTime(QDate(2026, 12, 25), QTime(23, 40))), QStringLiteral("Créé le 25/12/2026 à 23:40"));
        QCOMPARE(backup_texts::sizeLine(1572864), QStringLiteral("Taille: 1.5 MB"));
        QCOMPARE(backup_texts::megabytes(0), QStringLiteral("0.0 MB"));
        // A time just after midnight still shows the same day, so no zone shift is applied to the
        // shown day and month.
        QCOMPARE(backup_texts::lastBackup(QDateTime(QDate(2026, 3, 5), QTime(0, 30))), QStringLiteral("5/3"));
        QCOMPARE(backup_texts::lastBackup(std::nullopt), QStringLiteral("Aucun"));
        QCOMPARE(backup_texts::restoreQuestion(QStringLiteral("B1")),
            QStringLiteral("Êtes-vous sûr de vouloir restaurer le backup \"B1\" ?\n\nCette action remplacera toutes les données "
                           "actuelles.\nLes comptes utilisateurs seront remplacés par ceux de la sauvegarde."));
    }

    // The name is Backup_ followed by date and hour-minute digits of the time given to TestEnv.
    // The 59 seconds are dropped, not rounded up to 0906.
    void generatedNameUsesLocalTime()
    {
        test::TestEnv env(QDateTime(QDate(2026, 3, 15), QTime(9, 5, 59)));
        QCOMPARE(BackupService::generateBackupName(), QStringLiteral("Backup_20260315_0905"));
    }

    // The token lives in BackupConfig's shared state, so it is cleared before and after the test
    // to keep other tests tokenless. Without a token there are three headers in this order, and a
    // token appends an Authorization header last, prefixed with "Token ".
    void defaultHeaders()
    {
        BackupConfig::clearToken();
        auto names = [] {
            QStringList out;
            // Name and value are byte arrays joined with ": " and decoded as Latin-1 for
            // comparison.
            for (const auto& [name, value] : BackupConfig::getDefaultHeaders())
                out << QString::fromLatin1(name + ": " + value);
            return out;
        };
        QCOMPARE(
            names(), QStringList({ "Content-Type: application/json", "Accept: application/json", "User-Agent: Velmora/1.0" }));
        BackupConfig::setToken(QStringLiteral("abc123"));
        QCOMPARE(names().last(), QStringLiteral("Authorization: Token abc123"));
        BackupConfig::clearToken();
        QVERIFY(!BackupConfig::hasToken());
    }

    // The exact byte comparison checks key order, which a QJsonObject would not keep because it
    // sorts keys. Fields left unset come out as null or the fixed values shown. The rows text is
    // embedded as a raw array, not as a quoted string, and the accented name stays unescaped.
    void createRequestKeepsProtocolOrder()
    {
        BackupCreateRequest request;
        request.nom = QStringLiteral("Backup été");
        request.deviceId = QStringLiteral("dev");
        request.versionApp = QStringLiteral("1.0.0");
        request.backupData << BackupData { QStringLiteral("clients"), R"([{"id":1,"nom":"A"}])", 1 };
        const QByteArray json = request.toJson();
        QCOMPARE(json,
            QByteArray(R"({"nom":"Backup été","description":null,"device_id":"dev","device_name":"Windows",)"
                       R"("version_app":"1.0.0","version_os":"windows","encrypted":true,"backup_data":[)"
                       R"({"table_name":"clients","data":[{"id":1,"nom":"A"}],"record_count":1,"data_hash":null}]})"));
        // Even with the rows embedded raw, the whole body must still parse as one JSON object.
        QVERIFY(QJsonDocument::fromJson(json).isObject());
    }

    // Database values keep their kind: a real stays a real, text is escaped, infinities become null.
    void jsonWriterValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("integer") << QVariant(qint64(-1234567890123)) << QByteArray("-1234567890123");
        QTest::newRow("whole real") << QVariant(5000.0) << QByteArray("5000.0");
        QTest::newRow("real") << QVariant(0.1) << QByteArray("0.1");
        QTest::newRow("large real") << QVariant(1e21) << QByteArray("1e+21");
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << QByteArray("null");
        QTest::newRow("null") << QVariant() << QByteArray("null");
        QTest::newRow("text") << QVariant(QStringLiteral("a\"b\\c\nd\x01é")) << QByteArray("\"a\\\"b\\\\c\\nd\\u0001é\"");
        QTest::newRow("boolean") << QVariant(true) << QByteArray("true");
    }

    void jsonWriterValues()
    {
        QFETCH(QVariant, value);
        QByteArray out;
        // The writer appends to the buffer it is given, so out holds exactly the one value.
        JsonWriter(&out).value(value);
        QTEST(out, "json");
    }
};

QTEST_GUILESS_MAIN(TestBackupRecords)
#include "test_backup_records.moc"
