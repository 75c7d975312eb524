// Writing a restore body into the database: refusals that change nothing (a body missing a table
// or an administrator among them), the all-or-nothing rule, the copy of the database file made
// first, and values that survive extraction and restore.
#include "accounts/user_db.h"
#include "backups/backup_extractor.h"
#include "backups/backup_service.h"
#include "database/database_service.h"
#include "database/scoped_connection.h"
#include "database/sql.h"
#include "sales/sales_service.h"
#include "settings/boutique_db.h"
#include "support/async_wait.h"
#include "support/db_snapshot.h"
#include "support/test_env.h"
#include "util/paths.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace velmora;
using velmora::test::LogCapture;
using velmora::test::TestEnv;

namespace {

// JSON written with single quotes, which keeps the samples readable in C++ strings.
QByteArray json(const char* text) { return QByteArray(text).replace('\'', '"'); }

// The extractor's tables plus boutique, which the restore must not touch. Snapshots cover it so
// that any change to it is caught.
const QStringList kAllTables = BackupExtractor::tables() + QStringList { QStringLiteral("boutique") };

// A full snapshot also includes the schema; the same flag with no tables gives the schema alone,
// as used when checking indexes. A restore that changed table definitions or indexes would
// therefore show up.
QString snapshot(QSqlDatabase db, const QStringList& tables = kAllTables)
{
    return test::tableSnapshot(db, tables, tables == kAllTables);
}

// Reads the application's own shared connection, the one the restore writes through.
QString snapshot() { return snapshot(DatabaseService().database()); }

// The account a restore body needs: an active administrator that can log in.
QJsonObject adminRow()
{
    // Role admin, isActive 1 and createdAt are what the administrator checks look at. The password
    // field holds the stored form, not clear text.
    return QJsonDocument::fromJson(json("{'id':1,'username':'admin','password':'"
                                        "6d596e5543870524242d824216771edd40c4b73f006a983418d05e2b1bcbde88',"
                                        "'email':'a@b.bf','nomComplet':'A','role':'admin','isActive':1,'createdAt':1000}"))
        .object();
}

// A restore body with the twelve tables, empty but for users (the administrator), then changes:
// a table to set, or null to leave the table out. Under "data", or at the top of the body.
QByteArray fullBody(const char* changes = "{}", bool underData = true)
{
    // Every table starts as an empty array, so the body is complete before the changes are
    // applied.
    QJsonObject tables;
    for (const QString& table : BackupExtractor::tables())
        tables.insert(table, QJsonArray());
    tables.insert(QStringLiteral("users"), QJsonArray { adminRow() });
    const QJsonObject edits = QJsonDocument::fromJson(json(changes)).object();
    for (auto e = edits.begin(); e != edits.end(); ++e) {
        // A null in the changes removes that table, which is how incomplete bodies are built.
        if (e.value().isNull())
            tables.remove(e.key());
        else
            tables.insert(e.key(), e.value());
    }
    // With underData false, the tables sit at the top of the body; the restore accepts both
    // shapes.
    if (!underData)
        return QJsonDocument(tables).toJson();
    return QJsonDocument(QJsonObject { { QStringLiteral("data"), tables } }).toJson();
}

// Gives each table some content, so that a snapshot left unchanged after a refusal is meaningful.
// The payment refers to sale 1, the sale to client 1, and the products to category 1; one product
// has a NULL unite.
void fillShop()
{
    UserDB().createDefaultUser();
    sql::exec(QStringLiteral("INSERT INTO categories (id, nom, description, createdAt) VALUES (1, 'Boissons', NULL, 1000)"));
    sql::exec(QStringLiteral("INSERT INTO produits (id, nom, prix, quantiteEnStock, categorieId, unite) VALUES "
                             "(1, 'Jus', 500.0, 10, 1, 'bouteille'), (2, 'Eau', 250.5, 3, 1, NULL)"));
    sql::exec(QStringLiteral("INSERT INTO clients (id, nom, telephone, createdAt) VALUES (1, 'Awa', '70000000', 1000)"));
    sql::exec(
        QStringLiteral("INSERT INTO ventes (id, clientId, date, total, createdAt) VALUES (1, 1, 1700000000000, 1000.0, 1)"));
    sql::exec(QStringLiteral("INSERT INTO payments (id, venteId, amount, createdAt, note) VALUES (1, 1, 400.0, 1, 'Espèces')"));
    BoutiqueDB().getBoutique(); // the default shop profile row
}

// applyBackupData reports through a callback, and waitFor supplies the context and the callback.
// Callers check the optional before reading it. A body that does not parse becomes an empty
// object.
std::optional<BackupResult> apply(const QByteArray& json)
{
    const QJsonObject body = QJsonDocument::fromJson(json).object();
    return test::waitFor<BackupResult>([&](QObject* context, std::function<void(BackupResult)> done) {
        BackupService::applyBackupData(body, context, std::move(done));
    });
}

// Safety copies are found by the "avant-restauration" marker in their file name. QDir sorts the
// list by name, so a "-2.db" copy sorts before ".db" because '-' precedes '.'.
QStringList safetyCopies()
{
    return QDir(Paths::appSupportDir()).entryList({ QStringLiteral("*avant-restauration*") }, QDir::Files);
}

} // namespace

class TestBackupRestore : public QObject {
    Q_OBJECT

private slots:
    // Each row must be refused with the database left as it was. Table names are checked against
    // the known list, including names that carry SQL. Column names are matched with their exact
    // case, so "ID" is unknown. Row positions in messages count from 1, so the 7 is element 2.
    void refusedBodiesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");

        QTest::newRow("engine table") << json("{'data':{'sqlite_master':[{'name':'x'}]}}")
                                      << "table non restaurable: « sqlite_master »";
        QTest::newRow("shop profile") << json("{'data':{'boutique':[{'id':1,'nom':'Autre'}]}}")
                                      << "table non restaurable: « boutique »";
        QTest::newRow("statement in a table name")
            << json("{'data':{'users; DROP TABLE ventes':[]}}") << "table non restaurable: « users; DROP TABLE ventes »";
        QTest::newRow("statement in a column name") << json("{'data':{'clients':[{'id':9,'x) VALUES (1); --':1}]}}")
                                                    << "clients: colonne inconnue « x) VALUES (1); -- » (id 9)";
        QTest::newRow("column of another case") << json("{'data':{'clients':[{'ID':9}]}}") << "clients: colonne inconnue « ID »";
        // With no "data" key, the top level is taken as the table map, so a stray key is treated
        // as an unknown table.
        QTest::newRow("unknown top-level key") << json("{'clients':[],'extra':1}") << "table non restaurable: « extra »";
        QTest::newRow("table not a list") << json("{'data':{'clients':{'id':1}}}")
                                          << "les données de clients ne sont pas une liste";
        QTest::newRow("row not an object") << json("{'data':{'clients':[{'id':1,'nom':'A'},7]}}")
                                           << "clients: l'élément n° 2 n'est pas un objet";
        QTest::newRow("nested value") << json("{'data':{'clients':[{'id':3,'nom':{'a':1}}]}}")
                                      << "clients: valeur invalide pour la colonne nom (id 3)";
        // The categories rows are valid and come first, yet nothing may be written because ventes
        // is refused.
        QTest::newRow("bad table after good ones")
            << json("{'data':{'categories':[{'id':7,'nom':'C'}],'ventes':[{'id':1,'bogus':1}]}}")
            << "ventes: colonne inconnue « bogus » (id 1)";
        // A duplicate id passes validation and fails only at the UNIQUE constraint during
        // insertion, after the categories row was written. The unchanged snapshot therefore shows
        // the whole restore was rolled back.
        QTest::newRow("duplicate id") << fullBody(
            "{'categories':[{'id':7,'nom':'C'}],'clients':[{'id':5,'nom':'A'},{'id':5,'nom':'B'}]}")
                                      << "clients: enregistrement (id 5) refusé: UNIQUE constraint failed: clients.id";
        // SQLite rejects text in an INTEGER PRIMARY KEY column with "datatype mismatch", again
        // after insertion has started.
        QTest::newRow("text id") << fullBody("{'ventes':[{'id':'abc','total':1}]}")
                                 << "ventes: enregistrement (id abc) refusé: datatype mismatch";
        // A body that would empty a table, or leave nobody able to manage the accounts.
        QTest::newRow("a table missing") << fullBody("{'stocks':null}") << "la sauvegarde est incomplète, table absente: stocks";
        QTest::newRow("accounts missing") << fullBody("{'users':null}", false)
                                          << "la sauvegarde est incomplète, table absente: users";
        // All twelve tables are named, in the extractor's order.
        QTest::newRow("no table") << json("{'data':{}}")
                                  << "tables absentes: categories, produits, clients, fournisseurs, ventes, "
                                     "vente_details, demandes, demande_details, depenses, users, stocks, payments";
        // The users table must hold at least one row with role admin, isActive 1, a password in
        // stored form rather than clear text, and a createdAt field that lets it be read as a
        // user.
        const QString noAdmin = QStringLiteral("la table users de la sauvegarde ne contient aucun administrateur actif");
        QTest::newRow("no account") << fullBody("{'users':[]}") << noAdmin;
        QTest::newRow("no administrator") << fullBody(
            "{'users':[{'id':2,'username':'awa','password':'6d596e5543870524242d824216771edd40c4b73f006a983418d05e2b1bcbde88',"
            "'role':'vendeur','isActive':1,'createdAt':1000}]}")
                                          << noAdmin;
        QTest::newRow("administrator inactive") << fullBody(
            "{'users':[{'id':1,'username':'admin','password':'6d596e5543870524242d824216771edd40c4b73f006a983418d05e2b1bcbde88',"
            "'role':'admin','isActive':0,'createdAt':1000}]}")
                                                << noAdmin;
        QTest::newRow("administrator with a clear password") << fullBody(
            "{'users':[{'id':1,'username':'admin','password':'tulip408','role':'admin','isActive':1,'createdAt':1000}]}")
                                                             << noAdmin;
        QTest::newRow("administrator that cannot be read") << fullBody(
            "{'users':[{'id':1,'username':'admin','password':'6d596e5543870524242d824216771edd40c4b73f006a983418d05e2b1bcbde88',"
            "'role':'admin','isActive':1}]}") << noAdmin;
    }

    // Each refused body must give a result that is not a success, with the common prefix and the
    // expected reason. The snapshot, schema included, must be unchanged, and no safety copy may be
    // left behind.
    void refusedBodiesChangeNothing()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        TestEnv env;
        fillShop();
        const QString before = snapshot();

        const std::optional<BackupResult> result = apply(body);
        QVERIFY(result);
        QVERIFY(!result->success);
        QVERIFY2(result->error.startsWith(QStringLiteral("Erreur lors de la restauration: ")), qPrintable(result->error));
        QVERIFY2(result->error.contains(error), qPrintable(result->error));
        QCOMPARE(snapshot(), before);
        QCOMPARE(safetyCopies(), QStringList());
    }

    // Every table is replaced by the body's; the shop profile is kept; the old file is copied
    // aside first.
    void restoresTheBodyOverACopy_data()
    {
        // Besides the tables, the keys status, message and metadata are tolerated at the top,
        // while "extra" is refused. Under "data", the status key outside the map is ignored.
        QTest::addColumn<QByteArray>("body");
        QJsonObject underData
            = QJsonDocument::fromJson(fullBody("{'clients':[{'id':4,'nom':'Binta'},{'id':9,'nom':'Issa','telephone':null}]}"))
                  .object();
        underData.insert(QStringLiteral("status"), QStringLiteral("ok"));
        QTest::newRow("tables under data") << QJsonDocument(underData).toJson();
        QJsonObject atTop = QJsonDocument::fromJson(
            fullBody("{'clients':[{'id':4,'nom':'Binta'},{'id':9,'nom':'Issa','telephone':null}]}", false))
                                .object();
        atTop.insert(QStringLiteral("status"), QStringLiteral("ok"));
        atTop.insert(QStringLiteral("message"), QStringLiteral("x"));
        atTop.insert(QStringLiteral("metadata"), QJsonObject());
        QTest::newRow("tables at the top") << QJsonDocument(atTop).toJson();
    }

    void restoresTheBodyOverACopy()
    {
        QFETCH(QByteArray, body);
        TestEnv env;
        fillShop();
        // The shop name is changed first, so keeping the profile is seen as keeping this value,
        // not a default.
        sql::exec(QStringLiteral("UPDATE boutique SET nom = 'Ma boutique'"));
        const QString before = snapshot();
        const QString schema = test::tableSnapshot(DatabaseService().database(), {}, true);
        QVERIFY(schema.contains(QStringLiteral("CREATE INDEX"))); // the restore drops and rebuilds them

        const std::optional<BackupResult> result = apply(body);
        QVERIFY(result);
        QVERIFY2(result->success, qPrintable(result->error));
        QCOMPARE(result->message, QStringLiteral("Backup restauré avec succès"));

        // Columns absent from the body, and the explicit null telephone, come back as NULL.
        QCOMPARE(snapshot(DatabaseService().database(), { QStringLiteral("clients") }),
            QStringLiteral("clients:4|'Binta'|NULL|NULL|NULL|NULL|NULL\nclients:9|'Issa'|NULL|NULL|NULL|NULL|NULL"));
        // Every other table is empty afterwards, including those fillShop had filled.
        for (const QString& table : BackupExtractor::tables())
            if (table != QLatin1String("clients") && table != QLatin1String("users"))
                QVERIFY2(sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt() == 0, qPrintable(table));
        // Only the body's administrator remains, and its stored password still verifies.
        const QList<User> accounts = UserDB().getAllUsers();
        QCOMPARE(accounts.size(), 1);
        QVERIFY(accounts.first().isMainAdmin());
        QVERIFY(accounts.first().verifyPassword(QStringLiteral("tulip408")));
        QCOMPARE(sql::scalar(QStringLiteral("SELECT nom FROM boutique")).toString(), QStringLiteral("Ma boutique"));
        // The schema, indexes included, is identical after the restore drops and rebuilds the
        // indexes.
        QCOMPARE(test::tableSnapshot(DatabaseService().database(), {}, true), schema);

        // The copy is named after the database file, the marker and the fixed time of the test
        // environment.
        QCOMPARE(safetyCopies(), QStringList { QStringLiteral("data1-avant-restauration-20261215-101500.db") });
        QCOMPARE(result->safetyCopy, Paths::appSupportDir() + QStringLiteral("/data1-avant-restauration-20261215-101500.db"));
        ScopedConnection copy(result->safetyCopy, true);
        QVERIFY(copy.isOpen());
        // The copy holds the database exactly as it was before the restore, shop profile included.
        QCOMPARE(snapshot(copy.database()), before);
    }

    // Two restores within the same second must not overwrite the first copy; the second copy gets
    // a "-2" suffix.
    void secondCopyInTheSameSecondGetsItsOwnName()
    {
        TestEnv env;
        fillShop();
        QVERIFY(apply(fullBody())->success);
        QVERIFY(apply(fullBody())->success);
        QCOMPARE(safetyCopies(),
            QStringList({ "data1-avant-restauration-20261215-101500-2.db", "data1-avant-restauration-20261215-101500.db" }));
    }

    // Only the order of these lines is checked, so other log lines may come between them.
    // payments, which refers to ventes, is emptied ahead of categories. An empty table logs a
    // warning and still reports completion.
    void logsTheCourseOfTheRestore()
    {
        TestEnv env;
        LogCapture log;
        QVERIFY(apply(fullBody("{'clients':[{'id':1,'nom':'A'}]}"))->success);
        const QStringList expected {
            "🔄 Début de la transaction de restauration",
            "✅ Table payments vidée avec succès",
            "✅ Table categories vidée avec succès",
            "✅ Tables vidées, début de la restauration",
            "🔄 Traitement de la table: clients",
            "✅ Restauration terminée pour la table clients",
            "🔄 Traitement de la table: depenses",
            "⚠️ Aucune donnée à restaurer pour la table depenses",
            "✅ Restauration terminée pour la table depenses",
            "✅ Transaction de restauration terminée",
        };
        // Searching from one past each match enforces the order and stops one log line from
        // matching two expectations.
        int at = 0;
        for (const QString& line : expected) {
            const int found = log.indexOf(line, at);
            QVERIFY2(found >= 0, qPrintable(line + QStringLiteral("\n") + log.joined()));
            at = found + 1;
        }
    }

    // Values written by the extraction come back exactly: integers, whole and fractional reals,
    // text with quotes, line breaks and accents, nulls, large millisecond dates.
    void extractedValuesComeBackExactly()
    {
        // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so it comes back only
        // if integers never pass through a double. The stock date is text carrying milliseconds.
        TestEnv env;
        fillShop();
        sql::exec(QStringLiteral("INSERT INTO depenses (id, montant, description, date) VALUES "
                                 "(1, 1500.0, 'Loyer \"mars\"\nligne 2 — été', 1741165500123), "
                                 "(2, -0.1, '', NULL), (3, 1e15, 'x', 9007199254740993)"));
        sql::exec(QStringLiteral("INSERT INTO stocks (id, fournisseurId, produitId, quantite, prixUnitaire, dateEntree) VALUES "
                                 "(1, 1, 2, 5, 300, '2026-03-05T09:05:00.123')"));
        const QString before = snapshot();

        QJsonObject tables;
        QSqlDatabase shared = DatabaseService().database();
        for (const BackupData& t : BackupExtractor::extractAllData(shared))
            tables.insert(t.tableName, QJsonDocument::fromJson(t.rowsJson).array());
        QCOMPARE(tables.size(), 13); // the twelve tables and the day's closings
        // The data changes after extraction, so a restore that wrote nothing would fail the
        // snapshot comparison.
        sql::exec(QStringLiteral("DELETE FROM depenses"));
        sql::exec(QStringLiteral("UPDATE produits SET prix = 1"));

        const std::optional<BackupResult> result
            = apply(QJsonDocument(QJsonObject { { QStringLiteral("data"), tables } }).toJson());
        QVERIFY(result && result->success);
        QCOMPARE(snapshot(), before);
        // The sales register's model is built from the restored rows, with nothing left queued.
        QCOMPARE(sql::scalar(QStringLiteral("SELECT COUNT(*) FROM registre_ventes_a_jour")).toInt(), 0);
        QVERIFY(sql::scalar(QStringLiteral("SELECT COUNT(*) FROM ventes")).toInt() > 0);
        // A register count with no filter must equal the number of restored sales.
        QCOMPARE(sales::countRegister({}), sql::scalar(QStringLiteral("SELECT COUNT(*) FROM ventes")).toInt());
    }

    // A table that cannot be read is logged and left out, while the others are still extracted in
    // list order.
    void unreadableTableIsSkipped()
    {
        TestEnv env;
        fillShop();
        sql::exec(QStringLiteral("DROP TABLE stocks"));
        LogCapture log;
        QSqlDatabase shared = DatabaseService().database();
        const QList<BackupData> data = BackupExtractor::extractAllData(shared);
        QStringList names;
        for (const BackupData& t : data)
            names << t.tableName;
        QStringList expected = BackupExtractor::tables();
        expected.removeAll(QStringLiteral("stocks"));
        QCOMPARE(names, expected);
        QVERIFY(log.contains(QStringLiteral("Erreur lors de l'extraction de la table stocks: no such table: stocks")));
        // Index 1 is produits, the second table in the list, and fillShop gave it two rows.
        QCOMPARE(data.at(1).recordCount, 2);
    }
};

QTEST_GUILESS_MAIN(TestBackupRestore)
#include "test_backup_restore.moc"
