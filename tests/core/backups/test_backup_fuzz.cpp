// Thousands of malformed answers and restore bodies, from a fixed seed: the readers only ever
// refuse with their own error, and a restore either writes exactly the body or changes nothing.
#include "backups/backup.h"
#include "backups/backup_extractor.h"
#include "backups/backup_restorer.h"
#include "backups/backup_service.h"
#include "database/database_service.h"
#include "database/scoped_connection.h"
#include "database/sql.h"
#include "settings/boutique_db.h"
#include "support/async_wait.h"
#include "support/db_snapshot.h"
#include "support/fuzz.h"
#include "support/test_env.h"
#include "util/clock.h"
#include "util/log.h"
#include "util/paths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>

using namespace velmora;
using velmora::test::TestEnv;

namespace {

// Snapshots cover the extracted tables plus "boutique", so that the refusal check at 186 also
// catches a restore that touched the profile table.
const QStringList kAllTables = BackupExtractor::tables() + QStringList { QStringLiteral("boutique") };

const QStringList kHostileNames { "boutique", "sqlite_master", "sqlite_sequence", "users; DROP TABLE ventes", "", "clients ",
    "CLIENTS", "x) VALUES (1); --", "\"", "rowid", "_rowid_", "id\u0000", "nom'" };

// Picks one of seven kinds with equal odds. Small integers run from -5 to 14, since bounded(20)
// gives 0..19 minus 5. The last case shifts generate64 right by one so the value fits in qint64
// without going negative.
QJsonValue randomScalar(QRandomGenerator& r)
{
    switch (r.bounded(7)) {
    case 0:
        return QJsonValue(QJsonValue::Null);
    case 1:
        return r.bounded(2) == 1;
    case 2:
        return qint64(r.bounded(20)) - 5;
    case 3:
        return r.generateDouble() * 1e6;
    case 4:
        return QStringLiteral("x'); DROP TABLE ventes; --");
    case 5:
        return QString::fromUtf8("été \"cité\"\n\t\\");
    default:
        return qint64(r.generate64() >> 1);
    }
}

QJsonValue randomValue(QRandomGenerator& r)
{
    // A scalar 11 times in 12; otherwise a one-element array or a one-key object, values no column
    // can hold as they are.
    if (r.bounded(12) > 0)
        return randomScalar(r);
    return r.bounded(2) ? QJsonValue(QJsonArray { randomScalar(r) }) : QJsonValue(QJsonObject { { "a", randomScalar(r) } });
}

QString randomName(QRandomGenerator& r, const QStringList& usual)
{
    // 7 times in 8 a name from usual, otherwise a hostile one.
    return r.bounded(8) > 0 ? usual.at(r.bounded(int(usual.size()))) : kHostileNames.at(r.bounded(int(kHostileNames.size())));
}

QJsonObject randomBody(QRandomGenerator& r, const QHash<QString, QStringList>& columns)
{
    QJsonObject tables;
    // t runs from 0 to n inclusive, so 1 to 4 table entries. A name drawn twice replaces the
    // earlier entry in the object.
    for (int t = 0, n = r.bounded(4); t <= n; ++t) {
        const QString table = randomName(r, BackupExtractor::tables());
        // One table in 15 holds a scalar instead of an array of rows.
        if (r.bounded(15) == 0) {
            tables.insert(table, randomScalar(r));
            continue;
        }
        QJsonArray rows;
        // 0 to 4 rows, one in 30 of them a scalar.
        for (int i = 0, count = r.bounded(5); i < count; ++i) {
            if (r.bounded(30) == 0) {
                rows.append(randomScalar(r));
                continue;
            }
            QJsonObject row;
            // Ids are drawn from 1..12, so two rows of one table can share an id.
            row.insert(QStringLiteral("id"), qint64(1 + r.bounded(12)));
            for (int c = 0, k = r.bounded(4); c < k; ++c)
                row.insert(randomName(r, columns.value(table, { QStringLiteral("nom") })), randomValue(r));
            rows.append(row);
        }
        tables.insert(table, rows);
    }
    // Most bodies hold every table and an administrator, as a real backup does; the others are
    // refused for it.
    if (r.bounded(4) > 0) {
        for (const QString& table : BackupExtractor::tables())
            if (!tables.contains(table))
                tables.insert(table, QJsonArray());
        // A users entry made scalar at 75 stays scalar and gets no administrator.
        if (tables.value(QStringLiteral("users")).isArray()) {
            QJsonArray users = tables.value(QStringLiteral("users")).toArray();
            // Id 50 lies outside the 1..12 drawn for random rows.
            users.append(QJsonObject { { QStringLiteral("id"), 50 }, { QStringLiteral("username"), QStringLiteral("gerant") },
                { QStringLiteral("password"), QString(64, QLatin1Char('a')) },
                { QStringLiteral("role"), QStringLiteral("admin") }, { QStringLiteral("isActive"), 1 },
                { QStringLiteral("createdAt"), 1000 } });
            tables.insert(QStringLiteral("users"), users);
        }
    }
    // Half the bodies are wrapped under "data" with a status and half are bare, so tableMap at 191
    // has to read both shapes.
    if (r.bounded(2))
        return QJsonObject { { QStringLiteral("data"), tables }, { QStringLiteral("status"), QStringLiteral("ok") } };
    return tables;
}

QHash<QString, QStringList> localColumns()
{
    QHash<QString, QStringList> out;
    // Reads each table's columns from the service database, so it is only called once TestEnv has
    // set one up.
    QSqlDatabase db = DatabaseService().database();
    for (const QString& table : BackupExtractor::tables())
        out.insert(table, sql::columnNames(db, table));
    return out;
}

} // namespace

class TestBackupFuzz : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Log::setConsoleEnabled(false); }

    void readersRefuseOnlyWithTheirOwnError()
    {
        const QByteArray list
            = R"([{"id":"1","nom":"A","description":null,"device_id":"d","date_creation":"2026-03-05T09:05:00Z",)"
              R"("taille":10,"encrypted":true,"metadata":{"total_tables":12,"total_records":5,"success":true}}])";
        const QByteArray stats
            = R"({"total_backups":3,"total_size":2048,"total_records":9,"last_backup_date":"2026-03-05T09:05:00Z"})";
        // Fixed seed, so any failure repeats on every run.
        QRandomGenerator random(20261215);
        int read = 0;
        int refused = 0;
        for (int i = 0; i < 6000; ++i) {
            // Odd rounds damage the list sample and even rounds the stats sample. Output that no
            // longer parses gives a null document, whose empty object still goes through the
            // readers.
            const QJsonDocument doc = QJsonDocument::fromJson(test::mutateJson(i % 2 ? list : stats, random));
            // A stats object is wrapped into an array so that both shapes take the same loop.
            QJsonArray items = doc.isArray() ? doc.array() : QJsonArray { doc.object() };
            for (const QJsonValue& item : items) {
                try {
                    // A BackupFormatError is counted as a refusal. Any other exception leaves the
                    // loop and fails the test.
                    const Backup b = Backup::fromJson(item.toObject());
                    // An accepted entry must carry a readable creation date.
                    QVERIFY(b.createdAt.isValid());
                    BackupStats::fromJson(item.toObject());
                    ++read;
                } catch (const BackupFormatError&) {
                    ++refused;
                }
            }
        }
        // Both lower bounds show that the mutations reach both outcomes.
        QVERIFY(read > 100);
        QVERIFY(refused > 100);
    }

    void restoreWritesAllOrNothing()
    {
        TestEnv env;
        // Existing rows give a refused restore something it must leave in place.
        sql::exec(QStringLiteral("INSERT INTO clients (id, nom) VALUES (1, 'Awa'), (2, 'Issa')"));
        sql::exec(QStringLiteral("INSERT INTO ventes (id, clientId, total) VALUES (1, 1, 10.0)"));
        BoutiqueDB().getBoutique();
        const QHash<QString, QStringList> columns = localColumns();
        ScopedConnection connection(env.databasePath(), false);
        QVERIFY(connection.isOpen());
        QSqlDatabase& db = connection.database();
        // Taken once: no applied restore may change the profile table.
        const QString profile = test::tableSnapshot(db, { QStringLiteral("boutique") }, true);

        QRandomGenerator random(4242);
        // Refreshed after each applied restore at 197, so a refusal is compared with the state the
        // last success left.
        QString before = test::tableSnapshot(db, kAllTables, true);
        int applied = 0;
        int refused = 0;
        for (int i = 0; i < 1500; ++i) {
            QJsonObject body = randomBody(random, columns);
            if (i % 2) {
                // Damaged bodies that no longer parse as an object are skipped and counted neither
                // way.
                const QJsonDocument damaged = QJsonDocument::fromJson(test::mutateJson(QJsonDocument(body).toJson(), random));
                if (!damaged.isObject())
                    continue;
                body = damaged.object();
            }
            const BackupRestorer::Outcome outcome = BackupRestorer::apply(db, body);
            if (!outcome.success) {
                ++refused;
                QVERIFY(!outcome.error.isEmpty());
                // A refusal must leave every table, the profile included, exactly as it was.
                QCOMPARE(test::tableSnapshot(db, kAllTables, true), before);
                continue;
            }
            ++applied;
            QCOMPARE(test::tableSnapshot(db, { QStringLiteral("boutique") }, true), profile);
            const QJsonObject tables = BackupRestorer::tableMap(body);
            for (const QString& table : BackupExtractor::tables()) {
                QSqlQuery count(db);
                // The table name comes from the extractor's own list, not from the body.
                QVERIFY(count.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) && count.next());
                // Each table must end with exactly as many rows as the body gives it. A table
                // missing from the body, or a scalar in it, reads as an empty array and so
                // requires zero rows.
                QCOMPARE(count.value(0).toLongLong(), tables.value(table).toArray().size());
            }
            before = test::tableSnapshot(db, kAllTables, true);
        }
        QVERIFY(applied > 50);
        QVERIFY(refused > 200);
    }

    // The same through the service, on its background thread, with the copy of the file: a
    // refused body leaves no copy behind, an applied one leaves exactly one.
    void serviceRestoreWritesAllOrNothing()
    {
        TestEnv env;
        sql::exec(QStringLiteral("INSERT INTO clients (id, nom) VALUES (1, 'Awa')"));
        BoutiqueDB().getBoutique();
        const QHash<QString, QStringList> columns = localColumns();
        QRandomGenerator random(77);
        // The starting state, refreshed after each applied restore.
        QString before = test::tableSnapshot(DatabaseService().database(), kAllTables, true);
        int copies = 0;
        for (int i = 0; i < 150; ++i) {
            const QJsonObject body = randomBody(random, columns);
            // waitFor runs the service call and waits for its callback. An empty optional means no
            // answer came.
            const std::optional<BackupResult> result = test::waitFor<BackupResult>(
                [&](QObject* c, auto done) { BackupService::applyBackupData(body, c, std::move(done)); });
            QVERIFY(result);
            if (result->success) {
                ++copies;
                // Each applied restore must report a copy of the database file that exists on
                // disk.
                QVERIFY(QFile::exists(result->safetyCopy));
                before = test::tableSnapshot(DatabaseService().database(), kAllTables, true);
            } else {
                QVERIFY(result->error.startsWith(QStringLiteral("Erreur lors de la restauration: ")));
                QCOMPARE(test::tableSnapshot(DatabaseService().database(), kAllTables, true), before);
            }
            Clock::advance(1000); // one copy name per second
            // The copies matching the name pattern must number exactly the restores applied so
            // far.
            QCOMPARE(QDir(Paths::appSupportDir()).entryList({ QStringLiteral("*avant-restauration*") }).size(), copies);
        }
        QVERIFY(copies > 5);
    }
};

QTEST_GUILESS_MAIN(TestBackupFuzz)
#include "test_backup_fuzz.moc"
