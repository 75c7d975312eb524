/*
 * Tests how DatabaseService opens its SQLite file: creating the schema, copying a prefilled asset,
 * migrating an earlier file, refusing a newer one, sharing one connection, putting a file aside on
 * reset, using lookup indexes, and nesting transactions. Every slot makes its own TestEnv, which
 * supplies the database path, root and closeDatabase. writeDatabase writes a file through a
 * separate named connection, as an existing or prefilled file would be, before the service first
 * opens it. Helpers read schema and rows through sql on the service's connection, and LogCapture
 * shows whether the opening looked for an asset.
 */
#include "database/database_error.h"
#include "database/database_service.h"
#include "database/sql.h"
#include "support/test_env.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace velmora;
using velmora::test::LogCapture;
using velmora::test::TestEnv;

namespace {

// Logged when no prefilled asset is found and a new database is created; whether it appears tells
// which path the opening took.
const QString kNoAsset = QStringLiteral("Base pré-remplie non trouvée, création d'une nouvelle base de données");

// "name type notnull default pk" for every column, in table order.
QStringList tableInfo(const QString& table)
{
    QStringList out;
    QSqlQuery q = sql::exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (q.next()) {
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                       q.value(4).isNull() ? QStringLiteral("-") : q.value(4).toString(), q.value(5).toString());
    }
    return out;
}

// First column of each row of the statement.
QStringList names(const QString& statement)
{
    QStringList out;
    QSqlQuery q = sql::exec(statement);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

qint64 count(const QString& table) { return sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong(); }

// A database file written outside the service, as a pre-filled asset would be.
void writeDatabase(const QString& path, int version, const QStringList& statements)
{
    const QString name = QStringLiteral("asset_writer");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString& s : statements)
            QVERIFY2(q.exec(s), qPrintable(q.lastError().text()));
        // The version is set after the statements, as the stored version the service will read.
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The primary key row that starts every table; rest follows after the "|".
QString pk(const QString& rest) { return QStringLiteral("id INTEGER 0 - 1|") + rest; }

} // namespace

class TestDatabaseService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newDatabaseHasTheSchema_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        // "0 - 0" reads as nullable, no default, not part of the key.
        QTest::newRow("categories")
            << "categories" << pk("nom TEXT 0 - 0|description TEXT 0 - 0|createdAt INTEGER 0 - 0|updatedAt INTEGER 0 - 0");
        QTest::newRow("produits") << "produits"
                                  << pk("nom TEXT 0 - 0|description TEXT 0 - 0|prix REAL 0 - 0|quantiteEnStock INTEGER 0 - 0|"
                                        "categorieId INTEGER 0 - 0|imagePath TEXT 0 - 0|createdAt INTEGER 0 - 0|"
                                        "updatedAt INTEGER 0 - 0|unite TEXT 0 - 0|codeBarres TEXT 0 - 0");
        // Clients and suppliers have the same columns.
        const QString contact = pk("nom TEXT 0 - 0|email TEXT 0 - 0|telephone TEXT 0 - 0|adresse TEXT 0 - 0|"
                                   "createdAt INTEGER 0 - 0|updatedAt INTEGER 0 - 0");
        QTest::newRow("clients") << "clients" << contact;
        QTest::newRow("fournisseurs") << "fournisseurs" << contact;
        QTest::newRow("ventes") << "ventes"
                                << pk("clientId INTEGER 0 - 0|date INTEGER 0 - 0|total REAL 0 - 0|createdAt INTEGER 0 - 0|"
                                      "updatedAt INTEGER 0 - 0|userId INTEGER 0 - 0|montantVerse REAL 0 - 0");
        QTest::newRow("vente_details") << "vente_details"
                                       << pk("venteId INTEGER 0 - 0|produitId INTEGER 0 - 0|quantite INTEGER 0 - 0|"
                                             "prixUnitaire REAL 0 - 0|total REAL 0 - 0");
        QTest::newRow("demandes") << "demandes"
                                  << pk("clientId INTEGER 0 - 0|type TEXT 0 - 0|date INTEGER 0 - 0|total REAL 0 - 0|"
                                        "statut TEXT 0 - 0|observations TEXT 0 - 0|dateValidite INTEGER 0 - 0|"
                                        "createdAt INTEGER 0 - 0|updatedAt INTEGER 0 - 0");
        QTest::newRow("demande_details") << "demande_details"
                                         << pk("demandeId INTEGER 0 - 0|produitId INTEGER 0 - 0|quantite INTEGER 0 - 0|"
                                               "prixUnitaire REAL 0 - 0|total REAL 0 - 0|observations TEXT 0 - 0");
        QTest::newRow("depenses") << "depenses"
                                  << pk("montant REAL 0 - 0|description TEXT 0 - 0|date INTEGER 0 - 0|"
                                        "createdAt INTEGER 0 - 0|updatedAt INTEGER 0 - 0");
        QTest::newRow("boutique") << "boutique"
                                  << pk("nom TEXT 0 - 0|adresse TEXT 0 - 0|telephone TEXT 0 - 0|email TEXT 0 - 0|"
                                        "siteWeb TEXT 0 - 0|taxe INTEGER 0 - 0|logoPath TEXT 0 - 0|"
                                        "headerImagePath TEXT 0 - 0|primaryColorHex TEXT 0 - 0|ifu TEXT 0 - 0|"
                                        "rccm TEXT 0 - 0|createdAt INTEGER 0 - 0|updatedAt INTEGER 0 - 0");
        // role and isActive carry defaults, the only columns here with one except the clotures
        // user id.
        QTest::newRow("users") << "users"
                               << pk("username TEXT 0 - 0|password TEXT 0 - 0|email TEXT 0 - 0|nomComplet TEXT 0 - 0|"
                                     "role TEXT 0 'agent' 0|isActive INTEGER 0 1 0|createdAt INTEGER 0 - 0|"
                                     "updatedAt INTEGER 0 - 0|lastLoginAt INTEGER 0 - 0");
        // The unit price is stored as INTEGER here, unlike the REAL prices of sales and requests.
        QTest::newRow("stocks") << "stocks"
                                << pk("fournisseurId INTEGER 0 - 0|produitId INTEGER 0 - 0|quantite INTEGER 0 - 0|"
                                      "prixUnitaire INTEGER 0 - 0|dateEntree TEXT 0 - 0|createdAt INTEGER 0 - 0|"
                                      "updatedAt INTEGER 0 - 0");
        QTest::newRow("payments") << "payments"
                                  << pk("venteId INTEGER 0 - 0|amount REAL 0 - 0|createdAt INTEGER 0 - 0|"
                                        "updatedAt INTEGER 0 - 0|note TEXT 0 - 0|userId INTEGER 0 - 0");
        // jour is NOT NULL, and userId is NOT NULL with a default of 0.
        QTest::newRow("clotures") << "clotures"
                                  << pk("jour TEXT 1 - 0|userId INTEGER 1 0 0|caissier TEXT 0 - 0|nombreVentes INTEGER 0 - 0|"
                                        "totalVentes REAL 0 - 0|especes REAL 0 - 0|mobileMoney REAL 0 - 0|"
                                        "carteBancaire REAL 0 - 0|cheque REAL 0 - 0|virement REAL 0 - 0|autres REAL 0 - 0|"
                                        "depenses REAL 0 - 0|attendu REAL 0 - 0|compte REAL 0 - 0|ecart REAL 0 - 0|"
                                        "clotureParId INTEGER 0 - 0|clotureParNom TEXT 0 - 0|createdAt INTEGER 0 - 0");
    }
    void newDatabaseHasTheSchema()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        TestEnv env;
        // In a fresh environment the first query opens the service's database, which creates the
        // file and schema.
        QCOMPARE(tableInfo(table).join(QLatin1Char('|')), columns);
    }

    void newDatabaseHasItsTablesLookupIndexesNoRow()
    {
        TestEnv env;
        LogCapture log;
        // The first access creates the file and logs that no asset was found.
        DatabaseService().database();
        QVERIFY(log.indexOf(kNoAsset) >= 0);
        QVERIFY(QFile::exists(env.databasePath()));

        // The thirteen tables of the records and the day's closings, beside the registers' read models (derived,
        // rebuilt at will).
        QStringList tables = names(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> "
                                                  "'sqlite_sequence' AND name NOT LIKE 'registre_%' ORDER BY name"));
        QCOMPARE(tables,
            QStringList({ "boutique", "categories", "clients", "clotures", "demande_details", "demandes", "depenses",
                "fournisseurs", "payments", "produits", "stocks", "users", "vente_details", "ventes" }));
        // Only the sales and payments read models are required by name here.
        QCOMPARE(
            names(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name IN ('registre_ventes', "
                                 "'registre_ventes_a_jour', 'registre_ventes_etat', 'registre_ventes_fts', 'registre_paiements', "
                                 "'registre_paiements_fts', 'registre_paiements_totaux') ORDER BY name")),
            QStringList({ "registre_paiements", "registre_paiements_fts", "registre_paiements_totaux", "registre_ventes",
                "registre_ventes_a_jour", "registre_ventes_etat", "registre_ventes_fts" }));
        // Only the lookup indexes, each on its table and column, and the makers' codes kept unique.
        QCOMPARE(names(QStringLiteral("SELECT name || ' ' || sql FROM sqlite_master WHERE type = 'index' AND name NOT LIKE "
                                      "'sqlite_autoindex_%' AND name NOT LIKE 'registre_%' ORDER BY name")),
            QStringList({ "ix_depenses_date CREATE INDEX ix_depenses_date ON depenses(date)",
                "ix_payments_createdAt CREATE INDEX ix_payments_createdAt ON payments(createdAt)",
                "ix_payments_venteId CREATE INDEX ix_payments_venteId ON payments(venteId)",
                "ix_stocks_produitId CREATE INDEX ix_stocks_produitId ON stocks(produitId)",
                "ix_vente_details_produitId CREATE INDEX ix_vente_details_produitId ON vente_details(produitId)",
                "ix_vente_details_venteId CREATE INDEX ix_vente_details_venteId ON vente_details(venteId)",
                "ix_ventes_clientId CREATE INDEX ix_ventes_clientId ON ventes(clientId)",
                "ix_ventes_date CREATE INDEX ix_ventes_date ON ventes(date)",
                "ux_produits_codeBarres CREATE UNIQUE INDEX ux_produits_codeBarres ON produits(codeBarres) WHERE codeBarres IS "
                "NOT "
                "NULL" }));
        // 15 is the version a new file gets, the same one versionHandling treats as current.
        QCOMPARE(DatabaseService::userVersion(DatabaseService().database()), 15);
        // No default user or shop profile row is seeded.
        QCOMPARE(count(QStringLiteral("users")), 0);
        QCOMPARE(count(QStringLiteral("boutique")), 0);

        // The profile table is made sure of its three late columns, which a new table already has.
        for (const char* column : { "primaryColorHex", "ifu", "rccm" })
            QVERIFY(log.indexOf(QStringLiteral("  ℹ️  Colonne %1 existe déjà").arg(QLatin1String(column))) >= 0);
    }

    // Opening an existing file: what the stored version decides.
    void versionHandling_data()
    {
        // The version written into the file before the service opens it.
        QTest::addColumn<int>("stored");
        // Whether the service must create the schema inside that file.
        QTest::addColumn<bool>("created");
        QTest::addColumn<int>("after");
        // Version 0 means no schema yet: the tables are created beside the existing content.
        QTest::newRow("no version: created") << 0 << true << 15;
        // At the current version the file is opened without creating tables.
        QTest::newRow("current: untouched") << 15 << false << 15;
    }
    void versionHandling()
    {
        QFETCH(int, stored);
        QFETCH(bool, created);
        QFETCH(int, after);
        TestEnv env;
        writeDatabase(env.databasePath(), stored,
            { QStringLiteral("CREATE TABLE marker (note TEXT)"), QStringLiteral("INSERT INTO marker VALUES ('gardé')") });
        LogCapture log;
        DatabaseService().database();
        QCOMPARE(log.indexOf(kNoAsset), -1); // the file existed: no copy attempted
        // The table written outside the service survives either way.
        QCOMPARE(sql::scalar(QStringLiteral("SELECT note FROM marker")).toString(), QStringLiteral("gardé"));
        // The tables exist only when the opening created the schema.
        QCOMPARE(sql::tableExists(DatabaseService().database(), QStringLiteral("produits")), created);
        QCOMPARE(DatabaseService::userVersion(DatabaseService().database()), after);
    }

    void prefilledAssetIsCopiedAndOpenedUnchanged()
    {
        TestEnv env;
        // An asset file under the environment's root, registered before any opening.
        const QString asset = env.root() + QStringLiteral("/asset.db");
        writeDatabase(asset, 15,
            { QStringLiteral("CREATE TABLE produits (id INTEGER PRIMARY KEY, nom TEXT)"),
                QStringLiteral("INSERT INTO produits VALUES (7, 'Riz parfumé')") });
        DatabaseService::setAssetPath(asset);
        // No database file yet, so the opening copies the asset instead of creating one.
        QVERIFY(!QFile::exists(env.databasePath()));

        LogCapture log;
        QSqlDatabase db = DatabaseService().database();
        QCOMPARE(log.indexOf(kNoAsset), -1);
        QCOMPARE(sql::scalar(QStringLiteral("SELECT nom FROM produits WHERE id = 7")).toString(), QStringLiteral("Riz parfumé"));
        // No hook ran but the columns added at every opening: the copy has only its own table, with
        // the maker's code beside its columns, and no profile-column check was logged.
        QVERIFY(!sql::tableExists(db, QStringLiteral("clients")));
        QVERIFY(!log.contains(QStringLiteral("Colonne")));
        QCOMPARE(DatabaseService::userVersion(db), 15);
        // The maker's code column is added at opening, so the asset's table gains it while its one
        // row stays.
        QCOMPARE(sql::columnNames(db, QStringLiteral("produits")), QStringList({ "id", "nom", "codeBarres" }));
        QCOMPARE(sql::scalar(QStringLiteral("SELECT COUNT(*) FROM produits")).toInt(), 1);
    }

    void unreadableAssetFallsBackToANewDatabase()
    {
        TestEnv env;
        const QString asset = env.root() + QStringLiteral("/empty.db");
        // A zero-byte file as asset: the opening must fall back to a new database and log it.
        QFile f(asset);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        DatabaseService::setAssetPath(asset);
        LogCapture log;
        QSqlDatabase db = DatabaseService().database();
        QVERIFY(log.indexOf(kNoAsset) >= 0);
        QVERIFY(sql::tableExists(db, QStringLiteral("payments")));
    }

    void serviceObjectsShareOneConnection()
    {
        TestEnv env;
        // openCount counts real openings across every service object, so the test works from the
        // value before it.
        const int before = DatabaseService::openCount();
        DatabaseService a;
        DatabaseService b;
        QSqlDatabase da = a.database();
        QSqlDatabase db = b.database();
        // Two objects, one opening.
        QCOMPARE(DatabaseService::openCount(), before + 1);
        QCOMPARE(da.connectionName(), db.connectionName());
        // A temporary table lives in one connection only.
        sql::exec(da, QStringLiteral("CREATE TEMP TABLE seen (x INTEGER)"));
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("SELECT * FROM temp.seen")));
        a.database();
        DatabaseService().database();
        QCOMPARE(DatabaseService::openCount(), before + 1);

        // After a close the next access opens once more, and later accesses reuse it again.
        env.closeDatabase(); // a restart opens the file again, once
        b.database();
        DatabaseService().database();
        QCOMPARE(DatabaseService::openCount(), before + 2);
    }

    void failedOpeningIsForgotten()
    {
        TestEnv env;
        QFile garbage(env.databasePath());
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // 4096 bytes of text are not an SQLite file, so the opening throws.
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();
        const int before = DatabaseService::openCount();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, DatabaseService().database());
        // A failed opening leaves no open state and is not counted, so the next access tries
        // again.
        QVERIFY(!DatabaseService::isOpen());
        QCOMPARE(DatabaseService::openCount(), before);

        QVERIFY(QFile::remove(env.databasePath()));
        // With the bad file gone, the next access creates a new database.
        QSqlDatabase db = DatabaseService().database();
        QVERIFY(sql::tableExists(db, QStringLiteral("ventes")));
        QCOMPARE(DatabaseService::openCount(), before + 1);
    }

    // A newer program's file: refused before anything runs on it or is written to it.
    void newerFileIsRefusedAndLeftAsItIs()
    {
        TestEnv env;
        // Version 16 is newer than the 15 this service knows.
        writeDatabase(env.databasePath(), 16,
            { QStringLiteral("CREATE TABLE ventes (id INTEGER PRIMARY KEY, total REAL, remise REAL)"),
                QStringLiteral("INSERT INTO ventes VALUES (1, 5000, 0)") });
        QFile file(env.databasePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file's bytes before the attempt, to prove nothing was written.
        const QByteArray before = file.readAll();
        file.close();
        try {
            DatabaseService().database();
            QFAIL("a newer file was opened");
        } catch (const NewerDatabaseError& e) {
            // A NewerDatabaseError carries this message for the user.
            QCOMPARE(e.message(), QStringLiteral("Cette base de données provient d'une version plus récente de Velmora."));
        }
        QVERIFY(!DatabaseService::isOpen());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        // No journal either, so no write was started on the file.
        QVERIFY(!QFile::exists(env.databasePath() + QStringLiteral("-journal")));
    }

    // A reset keeps the old file, with its journal, under one new name: nothing is deleted and
    // no journal is left beside the new file.
    void resetKeepsTheFileAsideWithItsJournal()
    {
        TestEnv env;
        DatabaseService service;
        // The write goes through the service's open connection.
        sql::exec(QStringLiteral("INSERT INTO clients (nom) VALUES ('Awa')"));
        // A journal beside the file, to check it moves with the file on reset.
        QFile journal(env.databasePath() + QStringLiteral("-journal"));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write("journal of the old file");
        journal.close();

        const QString kept = service.resetDatabase();
        // The kept file is the path plus ".bak-" and a stamp; the expected stamp is constant, so
        // under TestEnv the service's clock yields the same instant each run.
        QCOMPARE(kept, env.databasePath() + QStringLiteral(".bak-20261215-101500"));
        QVERIFY(!DatabaseService::isOpen());
        QVERIFY(!QFile::exists(env.databasePath()));
        QVERIFY(!QFile::exists(env.databasePath() + QStringLiteral("-journal")));
        QFile keptJournal(kept + QStringLiteral("-journal"));
        QVERIFY(keptJournal.open(QIODevice::ReadOnly));
        QCOMPARE(keptJournal.readAll(), QByteArray("journal of the old file"));
        QVERIFY(QFile::remove(kept + QStringLiteral("-journal"))); // else SQLite would play it into the copy
        {
            // A separate named connection reads the kept file without touching the service's.
            const QString name = QStringLiteral("kept_reader");
            QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            copy.setDatabaseName(kept);
            QVERIFY(copy.open());
            QSqlQuery q(copy);
            QVERIFY(q.exec(QStringLiteral("SELECT nom FROM clients")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("Awa"));
            copy.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("kept_reader"));

        // After a reset the next access creates a new, empty file.
        QCOMPARE(count(QStringLiteral("clients")), 0); // the next access starts a new file
        QVERIFY(QFile::exists(env.databasePath()));
        // A second reset at the same instant gets a "-2" suffix instead of overwriting the first
        // kept file.
        QCOMPARE(DatabaseService().resetDatabase(), env.databasePath() + QStringLiteral(".bak-20261215-101500-2"));
    }

    // Reading by a reference column goes through its index, not through the whole table.
    void lookupsUseTheIndexes_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("index");
        QTest::newRow("lines of a sale") << "SELECT * FROM vente_details WHERE venteId = ?"
                                         << "ix_vente_details_venteId";
        QTest::newRow("payments of a sale") << "SELECT * FROM payments WHERE venteId = ?"
                                            << "ix_payments_venteId";
        QTest::newRow("sales of a client") << "SELECT * FROM ventes WHERE clientId = ?"
                                           << "ix_ventes_clientId";
        QTest::newRow("sale lines of a product") << "SELECT * FROM vente_details WHERE produitId = ?"
                                                 << "ix_vente_details_produitId";
        QTest::newRow("stock entries of a product") << "SELECT * FROM stocks WHERE produitId = ?"
                                                    << "ix_stocks_produitId";
        QTest::newRow("lines of several sales") << "SELECT venteId, SUM(total) FROM vente_details WHERE venteId IN (?, ?) "
                                                   "GROUP BY venteId"
                                                << "ix_vente_details_venteId";
        QTest::newRow("sales of a day") << "SELECT id, total FROM ventes WHERE date >= ? AND date < ? AND userId = ? ORDER BY id"
                                        << "ix_ventes_date";
        QTest::newRow("payments of a day") << "SELECT id, amount, note FROM payments WHERE createdAt >= ? AND createdAt < ? "
                                              "ORDER BY id"
                                           << "ix_payments_createdAt";
    }
    void lookupsUseTheIndexes()
    {
        QFETCH(QString, statement);
        QFETCH(QString, index);
        // The file is at version 15, so no schema is created; the opening only adds what it adds
        // at every opening.
        TestEnv env;
        // A file of an earlier run, without any index: the opening adds them, and changes nothing else.
        writeDatabase(env.databasePath(), 15,
            { QStringLiteral("CREATE TABLE ventes (id INTEGER PRIMARY KEY AUTOINCREMENT, clientId INTEGER, date INTEGER, "
                             "total REAL, createdAt INTEGER, updatedAt INTEGER)"),
                QStringLiteral("CREATE TABLE vente_details (id INTEGER PRIMARY KEY AUTOINCREMENT, venteId INTEGER, produitId "
                               "INTEGER, quantite INTEGER, prixUnitaire REAL, total REAL)"),
                QStringLiteral("CREATE TABLE payments (id INTEGER PRIMARY KEY AUTOINCREMENT, venteId INTEGER, amount REAL, "
                               "createdAt INTEGER, updatedAt INTEGER, note TEXT)"),
                QStringLiteral("CREATE TABLE stocks (id INTEGER PRIMARY KEY AUTOINCREMENT, fournisseurId INTEGER, produitId "
                               "INTEGER, quantite INTEGER, prixUnitaire INTEGER, dateEntree TEXT, createdAt INTEGER, "
                               "updatedAt INTEGER)"),
                QStringLiteral("INSERT INTO ventes (clientId, date, total) VALUES (1, 0, 100)") });
        // Detail texts of the query plan.
        QStringList plan;
        QSqlQuery q(DatabaseService().database());
        QVERIFY(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + statement));
        // One bound value per "?", numbered from 1.
        for (int i = 0; i < statement.count(QLatin1Char('?')); ++i)
            q.addBindValue(i + 1);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        // Column 3 of EXPLAIN QUERY PLAN holds the detail text.
        while (q.next())
            plan << q.value(3).toString();
        // The plan must name the expected index and must not scan any table.
        QVERIFY2(plan.join(QLatin1Char('|')).contains(QStringLiteral("USING INDEX ") + index), qPrintable(plan.join('|')));
        QVERIFY2(!plan.join(QLatin1Char('|')).contains(QStringLiteral("SCAN")), qPrintable(plan.join('|')));
        QCOMPARE(DatabaseService::userVersion(DatabaseService().database()), 15);
        // The opening adds clotures beside the four written tables and no other table.
        QCOMPARE(names(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' "
                                      "ORDER BY name")),
            QStringList({ "clotures", "payments", "stocks", "vente_details", "ventes" }));
        // The row written outside the service survives.
        QCOMPARE(count(QStringLiteral("ventes")), 1);
    }

    // Transactions: a scope that ends by a throw leaves nothing; inner scopes are savepoints.
    void transactionScopes_data()
    {
        QTest::addColumn<bool>("innerThrows");
        QTest::addColumn<bool>("outerThrows");
        QTest::addColumn<QStringList>("kept");
        // Inner scopes commit into the outer one, and only the outer commit writes.
        QTest::newRow("both commit") << false << false << QStringList({ "externe", "interne" });
        // The inner throw rolls back to its savepoint; the outer scope catches it and commits its
        // own row.
        QTest::newRow("inner rolls back, outer keeps its work") << true << false << QStringList({ "externe" });
        // An outer throw undoes the inner row too, though the inner scope ended normally.
        QTest::newRow("outer rolls back everything") << false << true << QStringList();
        QTest::newRow("both roll back") << true << true << QStringList();
    }
    void transactionScopes()
    {
        QFETCH(bool, innerThrows);
        QFETCH(bool, outerThrows);
        QFETCH(QStringList, kept);
        TestEnv env;
        // Inserts through the service's connection with the name bound.
        auto insert = [](const char* nom) {
            sql::exec(QStringLiteral("INSERT INTO clients (nom) VALUES (?)"), { QString::fromUtf8(nom) });
        };
        try {
            DatabaseService::transaction([&] {
                insert("externe");
                // The inner failure is caught here, so the outer scope goes on.
                try {
                    DatabaseService::transaction([&] {
                        insert("interne");
                        if (innerThrows)
                            throw DatabaseError(QStringLiteral("interne"));
                    });
                } catch (const DatabaseError&) {
                }
                if (outerThrows)
                    throw DatabaseError(QStringLiteral("externe"));
            });
            // Reached only when the outer scope did not throw.
            QVERIFY(!outerThrows);
        } catch (const DatabaseError& e) {
            // The outer error comes back to the caller unchanged.
            QVERIFY(outerThrows);
            QCOMPARE(e.message(), QStringLiteral("externe"));
        }
        // Closing makes the next read open the file again, so only what reached disk is counted.
        env.closeDatabase(); // what was committed is on disk
        QCOMPARE(names(QStringLiteral("SELECT nom FROM clients ORDER BY id")), kept);

        // The connection is back in auto-commit mode: a plain write persists on its own.
        insert("après");
        env.closeDatabase();
        // kept rows plus the row written after the transactions.
        QCOMPARE(count(QStringLiteral("clients")), kept.size() + 1);
    }

    void transactionObjectRollsBackWithoutCommit()
    {
        TestEnv env;
        {
            // A Transaction that ends without commit rolls back its writes.
            DatabaseService::Transaction t;
            sql::exec(QStringLiteral("INSERT INTO clients (nom) VALUES ('perdu')"));
        }
        {
            DatabaseService::Transaction t;
            sql::exec(QStringLiteral("INSERT INTO clients (nom) VALUES ('gardé')"));
            // commit keeps the work done in its scope.
            t.commit();
        }
        // transaction returns what its function returns.
        const int value = DatabaseService::transaction([] { return 42; });
        QCOMPARE(value, 42);
        env.closeDatabase();
        QCOMPARE(names(QStringLiteral("SELECT nom FROM clients")), QStringList({ "gardé" }));
    }
};

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TestDatabaseService)
#include "test_database_service.moc"
