/*
 * Checks how the program brings an existing database file up to date: step-by-step upgrades chosen
 * by the stored user_version, in-place repair or full reset of the users table during start-up,
 * and refusal to touch files it cannot use. Each test first writes a fixture file through a
 * separate QSQLITE connection, then lets DatabaseService, UserDB, AuthService or
 * startup::prepareDataStore open it. The test then compares the lines caught by LogCapture and the
 * rows left behind. init gives every test a fresh TestEnv and clears AuthService state, and
 * cleanup drops that environment, so no file or session carries over between tests.
 */
#include "accounts/auth_service.h"
#include "accounts/user_db.h"
#include "catalogue/produit_db.h"
#include "database/database_error.h"
#include "database/database_service.h"
#include "database/schema.h"
#include "database/sql.h"
#include "sales/client_db.h"
#include "sales/vente_db.h"
#include "shell/startup.h"
#include "support/test_env.h"
#include "util/clock.h"
#include "util/password_hash.h"
#include "util/paths.h"
#include "util/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>
#include <tuple>

using namespace velmora;
using velmora::test::LogCapture;
using velmora::test::TestEnv;

namespace {
// Connection name shared by buildFile and readFile; each removes it before returning, so the two
// helpers must not be nested or run while the other holds it.
const QString kFixture = QStringLiteral("fixture");

// Writes a database file with plain SQLite, outside the program's connection.
void buildFile(const QString& path, int version, const QStringList& statements)
{
    {
        // The inner scope destroys this handle before removeDatabase runs; removing a connection
        // while a handle is alive makes Qt warn that it is still in use, and init turns that
        // warning into a test failure.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kFixture);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString& statement : statements) {
            QSqlQuery q(db);
            // On failure the message carries both the statement and the driver's error text, so a
            // broken fixture shows which statement failed.
            QVERIFY2(q.exec(statement), qPrintable(statement + QStringLiteral(": ") + q.lastError().text()));
        }
        QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
        db.close();
    }
    QSqlDatabase::removeDatabase(kFixture);
}

// Opens the file on its own connection, runs one query and returns each row as a map from column
// name to value. A file that will not open or a query that fails yields an empty list instead of a
// test failure, so callers check the size.
QList<QVariantMap> readFile(const QString& path, const QString& statement)
{
    QList<QVariantMap> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kFixture);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(statement)) {
                while (q.next()) {
                    QVariantMap row;
                    for (int i = 0; i < q.record().count(); ++i)
                        row.insert(q.record().fieldName(i), q.value(i));
                    rows << row;
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(kFixture);
    return rows;
}

// Older files hold plain SHA-256 digests.
QString digest(const char* password) { return password_hash::legacyDigest(QLatin1String(password)); }

// Builds the full ten-column users table minus one column, matched by its name followed by a
// space; for example "role" drops only "role TEXT DEFAULT 'agent'". A name that matches nothing
// leaves all ten columns in place.
QString usersWithout(const QString& column)
{
    QStringList columns = { "id INTEGER PRIMARY KEY AUTOINCREMENT", "username TEXT UNIQUE", "password TEXT", "email TEXT",
        "nomComplet TEXT", "role TEXT DEFAULT 'agent'", "isActive INTEGER DEFAULT 1", "createdAt INTEGER", "updatedAt INTEGER",
        "lastLoginAt INTEGER" };
    columns.erase(std::remove_if(columns.begin(), columns.end(), [&](const QString& c) { return c.startsWith(column + ' '); }),
        columns.end());
    return QStringLiteral("CREATE TABLE users (%1)").arg(columns.join(QStringLiteral(", ")));
}

// Reads index names through the program's own connection, sorted by name, so a comparison against
// a literal list does not depend on creation order.
QStringList indexNames()
{
    QStringList names;
    for (const auto& row : sql::selectMaps(
             QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%' ORDER BY name")))
        names << row.value("name").toString();
    return names;
}

// Constructing a DatabaseService and asking for its database may itself open the file and run
// pending migrations, so this reads the version after any upgrade.
int version() { return DatabaseService::userVersion(DatabaseService().database()); }

// Fails with the leaked value as its message if the log holds the default administrator password
// or any of the three digests used by the fixtures.
void verifyNoSecret(const LogCapture& log)
{
    for (const QString& secret : { QStringLiteral("tulip408"), digest("tulip408"), digest("old1"), digest("old2") })
        QVERIFY2(!log.contains(secret), qPrintable(secret));
}

// Name appended to the app support directory for a kept copy of a replaced file; the first reset
// in a test is expected to get exactly this name, and later resets at the same moment get "-2" and
// "-3" added.
const QString kBackup = QStringLiteral("/data1.db.bak-20261215-101500");
} // namespace

class TestMigrations : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    void init()
    {
        // Any warning matching this text fails the running test, which catches a connection
        // removed while one of its handles is still alive.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use")));
        m_env = std::make_unique<TestEnv>();
        // Clears AuthService's own state, such as the current session, so a login from an earlier
        // test cannot affect this one.
        AuthService::resetForTests();
    }
    void cleanup() { m_env.reset(); }

    void versionOneUsersTableIsUpgraded()
    {
        // The domain set here is what migration 2 appends to each username to build a missing
        // email.
        Settings::setValue(QLatin1String(Settings::kDefaultEmailDomain), QStringLiteral("boutique.bf"));
        // A version 1 file holds only id, username and password, so every step from 2 upward
        // applies.
        buildFile(m_env->databasePath(), 1,
            { QStringLiteral("CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT UNIQUE, password TEXT)"),
                QStringLiteral("INSERT INTO users (username, password) VALUES ('admin', '%1'), ('awa', '%2')")
                    .arg(digest("old1"), digest("old2")) });
        LogCapture log;
        // The first call to database() runs all pending migrations. The log is then compared line
        // by line, so adding, removing or reordering any migration message breaks this list.
        DatabaseService().database();

        const QStringList expected = {
            "🔄 Migration de la base de données: v1 → v15",
            "Migration vers la version 2: Ajout des champs utilisateur",
            "Colonne email ajoutée",
            "Colonne nomComplet ajoutée",
            "Colonne role ajoutée",
            "Colonne isActive ajoutée",
            "Colonne createdAt ajoutée",
            "Colonne updatedAt ajoutée",
            "Colonne lastLoginAt ajoutée",
            "Mise à jour des utilisateurs existants",
            "Utilisateur admin mis à jour",
            "Utilisateur awa mis à jour",
            "  ✅ Table payments créée",
            "  ✅ Table demandes créée",
            "  ✅ Table demande_details créée",
            "  ✅ Index créés pour les tables demandes",
            "🔄 Migration vers la version 14: Nouvelle base de données velmora.db",
            "🔄 Migration vers la version 15: Ajout des colonnes logoPath et headerImagePath à la table boutique",
            "  ℹ️  Table boutique n'existe pas encore, elle sera créée avec toutes les colonnes",
            "✅ Migration terminée avec succès",
        };
        QCOMPARE(log.lines(), expected);
        QCOMPARE(version(), 15);
        QCOMPARE(sql::columnNames(DatabaseService().database(), QStringLiteral("users")), UserDB::expectedColumns());

        const auto rows = sql::selectMaps(QStringLiteral("SELECT * FROM users ORDER BY id"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value("email").toString(), QStringLiteral("admin@boutique.bf"));
        QCOMPARE(rows[0].value("nomComplet").toString(), QStringLiteral("admin"));
        // Migration 2 gives the account with id 1 the admin role even though the new column's
        // default is 'agent'.
        QCOMPARE(rows[0].value("role").toString(), QStringLiteral("admin")); // not the new column's default
        QCOMPARE(rows[0].value("isActive").toInt(), 1);
        // An exact match with Clock::nowMs() holds only while the test clock does not move during
        // the migration.
        QCOMPARE(rows[0].value("createdAt").toLongLong(), Clock::nowMs());
        QVERIFY(rows[0].value("updatedAt").isNull());
        QVERIFY(rows[0].value("lastLoginAt").isNull());
        // The upgrade leaves the legacy digest untouched; only missing fields are filled.
        QCOMPARE(rows[0].value("password").toString(), digest("old1"));
        QCOMPARE(rows[1].value("email").toString(), QStringLiteral("awa@boutique.bf"));
        QCOMPARE(rows[1].value("role").toString(), QStringLiteral("agent"));
        QCOMPARE(rows[1].value("createdAt").toLongLong(), Clock::nowMs());
        // Reading every account through UserDB proves each upgraded row converts back into a user
        // object.
        QCOMPARE(UserDB().getAllUsers().size(), 2); // every account reads back

        for (const char* table : { "payments", "demandes", "demande_details" })
            QVERIFY(sql::tableExists(DatabaseService().database(), QLatin1String(table)));
        // Exactly these five idx_ indexes exist after the upgrade, listed in name order by
        // indexNames.
        QCOMPARE(indexNames(),
            QStringList({ "idx_demande_details_demande", "idx_demande_details_produit", "idx_demandes_client",
                "idx_demandes_statut", "idx_demandes_type" }));
        const auto indexed
            = sql::selectMaps(QStringLiteral("SELECT tbl_name, sql FROM sqlite_master WHERE name = 'idx_demandes_statut'"));
        // The stored CREATE INDEX text proves this index is on the statut column of demandes, not
        // only that the name exists.
        QVERIFY(indexed.value(0).value("sql").toString().contains(QStringLiteral("demandes(statut)")));
        verifyNoSecret(log);
    }

    // Row 1 has a NULL email, an empty role and a NULL isActive; row 2 has a NULL role and
    // isActive 0; row 3 is complete. Each ALTER for a column that already exists fails with
    // SQLite's duplicate column error, which is logged, and the migration goes on.
    void userFillInsOnlyTouchEmptyValues()
    {
        // A table half way through: email, role and isActive exist already.
        buildFile(m_env->databasePath(), 1,
            { QStringLiteral("CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT, password TEXT, "
                             "email TEXT, role TEXT, isActive INTEGER)"),
                QStringLiteral("INSERT INTO users VALUES (1, 'chef', 'x', NULL, '', NULL)"),
                QStringLiteral("INSERT INTO users VALUES (2, 'awa', 'x', 'awa@shop.bf', NULL, 0)"),
                QStringLiteral("INSERT INTO users VALUES (3, 'ali', 'x', 'ali@shop.bf', 'manager', 1)") });
        LogCapture log;
        DatabaseService().database();
        QVERIFY(log.lines().contains(QStringLiteral("Colonne email existe déjà ou erreur: duplicate column name: email")));
        QVERIFY(log.lines().contains(QStringLiteral("Colonne nomComplet ajoutée")));
        QVERIFY(log.lines().contains(QStringLiteral("Colonne isActive existe déjà ou erreur: duplicate column name: isActive")));
        QVERIFY(log.lines().contains(QStringLiteral("Utilisateur chef mis à jour")));
        QVERIFY(log.lines().contains(QStringLiteral("Utilisateur awa mis à jour"))); // nomComplet got '' from its default

        const auto rows = sql::selectMaps(QStringLiteral("SELECT * FROM users ORDER BY id"));
        // With no email domain setting stored, the filled email uses the program's default domain.
        QCOMPARE(rows[0].value("email").toString(), QStringLiteral("chef@velmora.local"));
        // An empty string counts as missing, like NULL, so the first account still becomes admin.
        QCOMPARE(rows[0].value("role").toString(), QStringLiteral("admin")); // empty role of id 1
        QCOMPARE(rows[0].value("isActive").toInt(), 1);
        QCOMPARE(rows[1].value("email").toString(), QStringLiteral("awa@shop.bf"));
        QCOMPARE(rows[1].value("nomComplet").toString(), QStringLiteral("awa"));
        QCOMPARE(rows[1].value("role").toString(), QStringLiteral("agent"));
        QCOMPARE(rows[1].value("isActive").toInt(), 0); // present: kept
        QCOMPARE(rows[2].value("role").toString(), QStringLiteral("manager"));
        QCOMPARE(version(), 15);
    }

    // Starting from version 12, only the steps above 12 run and log.
    void versionTwelveRunsOnlyTheLaterMigrations()
    {
        // The boutique table already has logoPath, so migration 15 must detect it and add only
        // headerImagePath, keeping the stored row.
        buildFile(m_env->databasePath(), 12,
            { schema::users(), QStringLiteral("CREATE TABLE boutique (id INTEGER PRIMARY KEY, nom TEXT, logoPath TEXT)"),
                QStringLiteral("INSERT INTO boutique (id, nom, logoPath) VALUES (1, 'Chez Awa', '/img/logo.png')") });
        LogCapture log;
        DatabaseService().database();
        const QStringList expected = {
            "🔄 Migration de la base de données: v12 → v15",
            "🔄 Migration vers la version 14: Nouvelle base de données velmora.db",
            "🔄 Migration vers la version 15: Ajout des colonnes logoPath et headerImagePath à la table boutique",
            "  ℹ️  Colonne logoPath existe déjà",
            "  ✅ Colonne headerImagePath ajoutée à la table boutique",
            "✅ Migration terminée avec succès",
        };
        QCOMPARE(log.lines(), expected);
        QCOMPARE(version(), 15);
        // migration 11 did not run (no log line), but tables an old file lacks are added after the migrations
        for (const char* table : { "payments", "produits", "stocks", "ventes", "demandes" })
            QVERIFY2(sql::tableExists(DatabaseService().database(), QLatin1String(table)), table);
        // Together with the next test, this shows migration 14 decides on the default admin by
        // whether a users table exists, not by how many rows it holds.
        QVERIFY(!UserDB().hasUsers()); // users existed: migration 14 adds nobody
        const auto shop = sql::selectMaps(QStringLiteral("SELECT * FROM boutique"));
        QCOMPARE(shop.value(0).value("logoPath").toString(), QStringLiteral("/img/logo.png"));
        QVERIFY(shop.value(0).contains(QStringLiteral("headerImagePath")));
    }

    void versionTwelveWithoutUsersGetsTheDefaultAdmin()
    {
        // The password set here becomes the default administrator's password instead of the
        // built-in one.
        Settings::setValue(QLatin1String(Settings::kDefaultAdminPassword), QStringLiteral("depart-77"));
        // The file holds no users table at all, so migration 14 creates the table and the default
        // admin.
        buildFile(m_env->databasePath(), 12, { schema::categories() });
        LogCapture log;
        DatabaseService().database();
        const int at = log.indexOf(QStringLiteral("🔄 Migration vers la version 14: Nouvelle base de données velmora.db"));
        QVERIFY(at >= 0);
        // The two admin messages must follow migration 14's header directly.
        QCOMPARE(log.lines().mid(at + 1, 2),
            QStringList({ "📝 Création de l'utilisateur admin par défaut", "Utilisateur admin par défaut créé" }));
        const auto admin = UserDB().getUserById(1);
        QVERIFY(admin);
        QVERIFY(admin->isMainAdmin());
        QCOMPARE(admin->nomComplet, QStringLiteral("Administrateur Principal"));
        QCOMPARE(admin->email, Settings::defaultAdminEmail());
        QVERIFY(admin->verifyPassword(QStringLiteral("depart-77")));
        QCOMPARE(sql::columnNames(DatabaseService().database(), QStringLiteral("users")), UserDB::expectedColumns());
        // Neither the configured password nor the hash stored for it may appear in the log.
        QVERIFY(!log.contains(QStringLiteral("depart-77")) && !log.contains(admin->password));
    }

    // The first call brings a new file to version 15; after closing and reopening, no migration
    // marker may be logged, and forceMigration only reports that the versions match.
    void currentVersionRunsNothing()
    {
        DatabaseService().database();
        m_env->closeDatabase();
        LogCapture log;
        DatabaseService().database();
        QVERIFY(!log.contains(QStringLiteral("🔄")));
        UserDB().forceMigration();
        QCOMPARE(log.lines(),
            QStringList({ "🔵 [UserDB] Forçage de la migration de la base de données...",
                "🔵 [UserDB] Version actuelle: 15, Version cible: 15", "🔵 [UserDB] Base de données déjà à jour" }));
    }

    void forceMigrationRunsFromAnOlderStoredVersion()
    {
        DatabaseService().database();
        // Lowering the stored version on an already current file makes every step from 13 upward
        // run again on tables that already have their columns.
        sql::exec(QStringLiteral("PRAGMA user_version = 12"));
        LogCapture log;
        // AuthService's forcing delegates to UserDB, so both prefixes appear, with AuthService's
        // message first and its closing message last.
        AuthService::forceMigration();
        QCOMPARE(log.lines().first(), QStringLiteral("🔵 [AuthService] Forçage de la migration de la base de données..."));
        QVERIFY(log.lines().contains(QStringLiteral("🔵 [UserDB] Version actuelle: 12, Version cible: 15")));
        QVERIFY(log.lines().contains(QStringLiteral("🔄 Migration de la base de données: v12 → v15")));
        QVERIFY(log.lines().contains(QStringLiteral("  ℹ️  Colonne headerImagePath existe déjà")));
        QCOMPARE(log.lines().mid(log.lines().size() - 2),
            QStringList({ "🟢 [UserDB] Migration réussie", "🔵 [AuthService] Migration terminée" }));
        QCOMPARE(version(), 12); // this path leaves the stored version alone
    }

    // With no database file, prepareDataStore builds the whole store but no account.
    // AuthService::initialize then adds the default administrator, after its own check and
    // migration step.
    void freshStartBuildsTheStoreAndTheAdmin()
    {
        LogCapture log;
        startup::prepareDataStore();
        QCOMPARE(log.lines().first(), QStringLiteral("🔴 [MAIN] VÉRIFICATION ET RÉPARATION DE LA BASE DE DONNÉES..."));
        QCOMPARE(log.lines().last(), QStringLiteral("🟢 [MAIN] Base de données vérifiée et réparée avec succès"));
        const int verify = log.indexOf(QStringLiteral("🔵 [UserDB] Vérification de la structure de la table users..."));
        // AuthService starts its structure check before UserDB logs its own.
        QVERIFY(verify > log.indexOf(QStringLiteral("🔵 [AuthService] Vérification de la structure de la table users...")));
        QVERIFY(log.indexOf(QStringLiteral("🔵 [UserDB] Colonnes trouvées: [id, username, password, email, nomComplet, role, "
                                           "isActive, createdAt, updatedAt, lastLoginAt]"))
            > verify);
        QVERIFY(log.lines().contains(QStringLiteral("🟢 [UserDB] Structure de table correcte")));
        QCOMPARE(version(), 15);
        QVERIFY(!UserDB().hasUsers());

        log.clear();
        AuthService::initialize();
        QCOMPARE(log.lines().first(), QStringLiteral("🔵 [AuthService] Initialisation du service d'authentification..."));
        QCOMPARE(log.lines().last(), QStringLiteral("🟢 [AuthService] Initialisation terminée avec succès"));
        QVERIFY(log.indexOf(QStringLiteral("🔵 [AuthService] Création de l'utilisateur par défaut..."))
            > log.indexOf(QStringLiteral("🔵 [AuthService] Vérification et migration de la base de données...")));
        QVERIFY(UserDB().getUserById(1)->isMainAdmin());
        // A second initialize finds the administrator and adds no further account.
        AuthService::initialize(); // a second pass changes nothing
        QCOMPARE(UserDB().getAllUsers().size(), 1);
        verifyNoSecret(log);
    }

    // A version 15 file missing only the users table gets that table created in place; the
    // products row proves nothing was deleted or reset.
    void missingUsersTableIsCreatedWithoutReset()
    {
        buildFile(m_env->databasePath(), 15,
            { schema::produits(), QStringLiteral("INSERT INTO produits (nom, prix) VALUES ('Savon', 500)") });
        LogCapture log;
        startup::prepareDataStore();
        QVERIFY(log.lines().contains(QStringLiteral("🔴 [UserDB] Table users n'existe pas, création...")));
        QVERIFY(log.lines().contains(QStringLiteral("🟢 [UserDB] Table users créée")));
        QVERIFY(!log.contains(QStringLiteral("Suppression complète")));
        QCOMPARE(sql::scalar(QStringLiteral("SELECT COUNT(*) FROM produits")).toInt(), 1);
    }

    // A users table without some of its columns is repaired in place: every row stays.
    void missingUserColumnsAreAddedAndRowsKept_data()
    {
        // Each row names one column removed from the fixture's users table.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("firstRole"); // role of the account with id 1 afterwards
        QTest::newRow("lastLoginAt") << "lastLoginAt"
                                     << "admin";
        QTest::newRow("createdAt: filled with now") << "createdAt"
                                                    << "admin";
        QTest::newRow("role: the first account stays administrator") << "role"
                                                                     << "admin";
        QTest::newRow("email") << "email"
                               << "admin";
        QTest::newRow("isActive: default 1") << "isActive"
                                             << "admin";
    }
    void missingUserColumnsAreAddedAndRowsKept()
    {
        QFETCH(QString, column);
        QFETCH(QString, firstRole);
        QStringList inserts;
        // Two accounts, ids 1 and 2; createdAt is 1000 times the id, so account 2 starts with
        // 2000.
        for (const auto& [id, name, role, digestOf] :
            { std::tuple { 1, "admin", "admin", "old1" }, std::tuple { 2, "awa", "vendeur", "old2" } }) {
            QVariantMap row { { "id", id }, { "username", QLatin1String(name) }, { "password", digest(digestOf) },
                { "email", QStringLiteral("%1@shop.bf").arg(QLatin1String(name)) }, { "nomComplet", QLatin1String(name) },
                { "role", QLatin1String(role) }, { "isActive", 1 }, { "createdAt", 1000 * id } };
            // Dropping the removed column from the map keeps the INSERT limited to columns that
            // exist in the fixture table.
            row.remove(column);
            QStringList values;
            for (const QVariant& v : row)
                values << (v.typeId() == QMetaType::QString ? QStringLiteral("'%1'").arg(v.toString()) : v.toString());
            inserts << QStringLiteral("INSERT INTO users (%1) VALUES (%2)").arg(row.keys().join(','), values.join(','));
        }
        // The users table and products come first so the INSERTs that follow find their tables.
        buildFile(m_env->databasePath(), 15,
            QStringList { usersWithout(column), schema::produits(),
                QStringLiteral("INSERT INTO produits (nom, prix) VALUES "
                               "('Savon', 500)") }
                + inserts);
        LogCapture log;
        const startup::Outcome outcome = startup::prepareDataStore();
        QVERIFY(outcome.ready);
        QVERIFY(!outcome.reset);
        // The missing-column report must be followed directly by the three repair lines naming the
        // same column.
        const int at = log.indexOf(QStringLiteral("🔴 [UserDB] Colonnes manquantes: [%1]").arg(column));
        QVERIFY(at > 0);
        QCOMPARE(log.lines().mid(at + 1, 3),
            QStringList({ "🔵 [UserDB] Réparation de la table users: ajout des colonnes manquantes...",
                "🔵 [UserDB] Colonne " + column + " ajoutée", "🟢 [UserDB] Table users réparée, aucune donnée perdue" }));
        QVERIFY(!log.contains(QStringLiteral("Suppression complète")));
        QCOMPARE(log.lines().last(), QStringLiteral("🟢 [MAIN] Base de données vérifiée et réparée avec succès"));
        // An in-place repair writes no kept copy of the file.
        QVERIFY(QDir(Paths::appSupportDir()).entryList({ QStringLiteral("data1.db.bak*") }).isEmpty());

        // After repair the table has all ten columns again, whichever one was missing.
        QCOMPARE(sql::columnNames(DatabaseService().database(), QStringLiteral("users")).size(), 10);
        const auto users = UserDB().getAllUsers();
        QCOMPARE(users.size(), 2);
        QCOMPARE(roleName(users[0].role), firstRole);
        // When role was dropped, the second account falls back to agent while the first still
        // becomes admin.
        QCOMPARE(users[1].role, column == QLatin1String("role") ? UserRole::agent : UserRole::vendeur);
        // When createdAt was dropped, the second account is filled with the current time;
        // otherwise its stored 2000 survives.
        QCOMPARE(users[1].createdAt.toMSecsSinceEpoch(), column == QLatin1String("createdAt") ? Clock::nowMs() : 2000);
        QVERIFY(users[1].isActive);
        QCOMPARE(sql::scalar(QStringLiteral("SELECT COUNT(*) FROM produits")).toInt(), 1);
        // Login with the plain old password still succeeds against the legacy digest after repair.
        QVERIFY(AuthService::login(QStringLiteral("awa"), QStringLiteral("old2")));
        verifyNoSecret(log);
    }

    // A column that cannot be added (a key, a unique name) leaves only the reset, which keeps the old file.
    void unrepairableUsersTableIsResetAndTheOldFileKept()
    {
        // username is missing, and SQLite cannot add a UNIQUE column with ALTER TABLE, so the
        // repair fails and the whole file is replaced while its old copy is kept.
        buildFile(m_env->databasePath(), 15,
            { usersWithout(QStringLiteral("username")), schema::produits(),
                QStringLiteral("INSERT INTO users (password, role, createdAt) VALUES ('%1', 'admin', 1), ('%2', 'vendeur', 2)")
                    .arg(digest("old1"), digest("old2")),
                QStringLiteral("INSERT INTO produits (nom, prix) VALUES ('Savon', 500)") });
        // A session of the old database.
        QSettings().setValue(QStringLiteral("current_user"), QStringLiteral("{\"id\":2,\"username\":\"awa\"}"));
        // A stored session from the old file must be cleared by the reset, since its account no
        // longer exists.
        QSettings().setValue(QStringLiteral("is_logged_in"), true);

        LogCapture log;
        const startup::Outcome outcome = startup::prepareDataStore();
        const QString copy = Paths::appSupportDir() + kBackup;
        QVERIFY(outcome.ready);
        QVERIFY(outcome.reset);
        QCOMPARE(outcome.keptCopy, copy);
        // The notice shown to the user ends with the path of the kept copy.
        QVERIFY(startup::resetNotice(outcome.keptCopy).endsWith(QStringLiteral("L'ancien fichier a été conservé ici : ") + copy));
        const QStringList tail = {
            "🔵 [UserDB] Colonnes trouvées: [id, password, email, nomComplet, role, isActive, createdAt, updatedAt, lastLoginAt]",
            "🔴 [UserDB] Colonnes manquantes: [username]",
            "🔵 [UserDB] Réparation de la table users: ajout des colonnes manquantes...",
            "🔴 [UserDB] Réparation impossible: Cannot add a UNIQUE column",
            "🔴 [UserDB] Structure de table incorrecte, suppression et recréation...",
            "🔵 [UserDB] Suppression complète de la base de données...",
            "🔴 [UserDB] Ancienne base de données conservée: " + copy,
            "🔵 [UserDB] Service de base de données réinitialisé",
            "Base pré-remplie non trouvée, création d'une nouvelle base de données",
        };
        // The tail is found by its first line and then compared as one contiguous block.
        const int at = log.indexOf(tail.first());
        QVERIFY(at > 0);
        QCOMPARE(log.lines().mid(at, tail.size()), tail);
        const QStringList end = { "🔵 [UserDB] Table users recréée avec la bonne structure",
            "🟢 [UserDB] Utilisateur par défaut créé: admin", "🟢 [UserDB] Base de données recréée avec succès",
            "🔵 [AuthService] Vérification terminée", "🟢 [MAIN] Base de données vérifiée et réparée avec succès" };
        QCOMPARE(log.lines().mid(log.lines().size() - end.size()), end);

        // The old rows survive in the copy next to the new file.
        QCOMPARE(readFile(copy, QStringLiteral("SELECT password FROM users ORDER BY id")).size(), 2);
        QCOMPARE(
            readFile(copy, QStringLiteral("SELECT nom FROM produits")).value(0).value("nom").toString(), QStringLiteral("Savon"));
        // The new database holds only the default administrator.
        const auto users = UserDB().getAllUsers();
        QCOMPARE(users.size(), 1);
        QVERIFY(users[0].isMainAdmin());
        // With no password setting, the recreated administrator gets the built-in default
        // password.
        QVERIFY(users[0].verifyPassword(QStringLiteral("tulip408")));
        QCOMPARE(sql::columnNames(DatabaseService().database(), QStringLiteral("users")), UserDB::expectedColumns());
        // No pre-filled asset was found, so the new file starts with an empty products table.
        QCOMPARE(sql::scalar(QStringLiteral("SELECT COUNT(*) FROM produits")).toInt(), 0);
        QCOMPARE(version(), 15);
        // The session named an account of the old database.
        QVERIFY(!QSettings().contains(QStringLiteral("current_user")));
        QVERIFY(!AuthService::isLoggedIn());
        verifyNoSecret(log);
    }

    // 4096 bytes of 'x' are not a SQLite file, so the check at start-up fails with SQLite's error
    // and a full reset follows.
    void unreadableFileIsResetAtStartup()
    {
        {
            QFile f(m_env->databasePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        LogCapture log;
        const startup::Outcome outcome = startup::prepareDataStore();
        QVERIFY(outcome.ready);
        QVERIFY(outcome.reset);
        QCOMPARE(outcome.keptCopy, Paths::appSupportDir() + kBackup);
        // The anchored pattern demands the exact failure message, including SQLite's error text.
        const int failed = log.lines().indexOf(
            QRegularExpression(QStringLiteral("^🔴 \\[MAIN\\] Erreur lors de la vérification: file is not a database$")));
        QVERIFY(failed > 0);
        QCOMPARE(log.lines().value(failed + 1), QStringLiteral("🔴 [MAIN] Tentative de réinitialisation complète..."));
        QCOMPARE(log.lines().value(failed + 2),
            QStringLiteral("🔵 [AuthService] Suppression et recréation complète de la base de données..."));
        QCOMPARE(log.lines().mid(log.lines().size() - 2),
            QStringList({ "🔵 [AuthService] Base de données recréée", "🟢 [MAIN] Réinitialisation complète réussie" }));
        // The kept copy must be byte-for-byte the unreadable file.
        QFile kept(Paths::appSupportDir() + kBackup);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray(4096, 'x'));
        QVERIFY(UserDB().getUserById(1)->isMainAdmin());
    }

    void failedResetIsLoggedAndStartupGoesOn()
    {
        // A broken pre-filled asset makes the recreation fail too.
        const QString asset = m_env->root() + QStringLiteral("/broken-asset.db");
        {
            QFile f(asset);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'y'));
        }
        // Pointing the pre-filled asset at garbage makes the recreation fail after the original
        // file has been copied aside.
        DatabaseService::setAssetPath(asset);
        {
            QFile f(m_env->databasePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        LogCapture log;
        startup::prepareDataStore(); // does not throw
        // Both the UserDB failure and the final start-up failure are logged instead of thrown.
        QVERIFY(log.contains(QStringLiteral("🔴 [UserDB] Erreur lors de la suppression/recréation: ")));
        QVERIFY(log.lines().last().startsWith(QStringLiteral("🔴 [MAIN] Erreur lors de la réinitialisation complète: ")));
        // The original file is kept even though recreation failed.
        QFile kept(Paths::appSupportDir() + kBackup);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray(4096, 'x'));
    }

    // A shop upgrading from the first version: its data and its administrator survive the
    // start-up sequence, then a second start.
    void versionOneShopKeepsItsDataAcrossStarts()
    {
        buildFile(m_env->databasePath(), 1,
            { QStringLiteral("CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT UNIQUE, password TEXT)"),
                QStringLiteral("INSERT INTO users (username, password) VALUES ('patron', '%1'), ('awa', '%2')")
                    .arg(digest("old1"), digest("old2")),
                schema::clients(),
                QStringLiteral("INSERT INTO clients (nom, email, telephone, adresse, createdAt) VALUES "
                               "('Moussa', '', '70000000', '', 5)"),
                schema::produits(),
                QStringLiteral("INSERT INTO produits (nom, description, prix, quantiteEnStock, categorieId) VALUES "
                               "('Savon', '', 500.0, 7, 1)"),
                schema::ventes(), QStringLiteral("INSERT INTO ventes (clientId, date, total) VALUES (1, 6, 1500.0)") });
        // Closing the database and clearing AuthService before each pass simulates two separate
        // program starts: the first upgrades from version 1, the second finds version 15.
        for (int start = 1; start <= 2; ++start) {
            m_env->closeDatabase();
            AuthService::resetForTests();
            LogCapture log;
            const startup::Outcome outcome = startup::prepareDataStore();
            QVERIFY(outcome.ready);
            // On failure the joined log is printed to show why a reset happened.
            QVERIFY2(!outcome.reset, qPrintable(log.joined()));
            AuthService::initialize();
            QVERIFY(!log.contains(QStringLiteral("Suppression complète")));
            QVERIFY(QDir(Paths::appSupportDir()).entryList({ QStringLiteral("data1.db.bak*") }).isEmpty());
        }
        QCOMPARE(ClientDB().getAllClients().value(0).nom, QStringLiteral("Moussa"));
        QCOMPARE(ProduitDB().getAllProduits().value(0).quantiteEnStock, 7);
        QCOMPARE(VenteDB().getAllVentes().value(0).total, 1500.0);
        const auto users = UserDB().getAllUsers();
        QCOMPARE(users.size(), 2); // no default administrator added beside them
        QCOMPARE(users[0].username, QStringLiteral("patron"));
        QCOMPARE(users[0].role, UserRole::admin);
        // The administrator kept from version 1 gets the admin permissions under these keys.
        QVERIFY(users[0].canAccess(QStringLiteral("rododan_utilisateurs")));
        QVERIFY(users[0].canAccess(QStringLiteral("parametres")));
        QCOMPARE(users[1].role, UserRole::agent);
        QVERIFY(AuthService::login(QStringLiteral("patron"), QStringLiteral("old1")));
        QVERIFY(AuthService::login(QStringLiteral("awa"), QStringLiteral("old2")));
    }

    // A file that cannot be used right now, or that belongs to a newer program, is left exactly
    // as it is: no repair, no reset, a French message for the start-up error screen.
    void unusableFileIsLeftAsItIs_data()
    {
        // kind picks how the file is made unusable; message is a prefix the start-up error must
        // begin with.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("locked by another program") << "locked"
                                                   << "La base de données est utilisée par un autre programme (database "
                                                      "is locked). Elle n'a pas été modifiée : fermez ce programme puis "
                                                      "relancez Velmora.";
        QTest::newRow("cannot be opened") << "folder"
                                          << "La base de données ne peut pas être lue pour le moment";
        QTest::newRow("newer program") << "newer"
                                       << "Cette base de données provient d'une version plus récente de Velmora.";
    }
    void unusableFileIsLeftAsItIs()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString path = m_env->databasePath();
        const QString holder = QStringLiteral("other_program");
        // A directory at the database path cannot be opened as a file.
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            // Otherwise the file misses lastLoginAt, which would normally be repaired; version 16
            // is above the target 15.
            buildFile(path, kind == QLatin1String("newer") ? 16 : 15,
                { usersWithout(QStringLiteral("lastLoginAt")),
                    QStringLiteral("INSERT INTO users (username, password, role, createdAt) VALUES ('admin', '%1', 'admin', 1)")
                        .arg(digest("old1")) });
        }
        QByteArray before;
        // The bytes read here are compared afterwards to prove the file was not written; for the
        // folder case the open fails and before stays empty.
        if (QFile f(path); f.open(QIODevice::ReadOnly))
            before = f.readAll();
        // A second connection holding an exclusive transaction makes the program's access fail
        // with "database is locked".
        if (kind == QLatin1String("locked")) {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        }

        LogCapture log;
        const startup::Outcome outcome = startup::prepareDataStore();

        if (kind == QLatin1String("locked")) {
            {
                // Fetches the existing connection without opening it again, then releases the
                // lock; the inner scope ends before removeDatabase to avoid the still-in-use
                // warning.
                QSqlDatabase other = QSqlDatabase::database(holder, false);
                QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
                other.close();
            }
            QSqlDatabase::removeDatabase(holder);
        }
        QVERIFY(!outcome.ready);
        QVERIFY2(outcome.message.startsWith(message), qPrintable(outcome.message));
        QVERIFY(!outcome.reset);
        QVERIFY(!log.contains(QStringLiteral("réinitialisation")));
        QVERIFY(!log.contains(QStringLiteral("Réparation")));
        QCOMPARE(log.lines().last(), QStringLiteral("🔴 [MAIN] Base de données laissée telle quelle, démarrage interrompu"));
        // After refusing the file, the program must hold no open connection.
        QVERIFY(!DatabaseService::isOpen());
        // Dirs is included so the folder case still lists its path; any kept copy or other file
        // with this prefix would show up here.
        QCOMPARE(QDir(Paths::appSupportDir()).entryList({ QStringLiteral("data1.db*") }, QDir::Files | QDir::Dirs),
            QStringList({ QStringLiteral("data1.db") }));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QFileInfo(path).isDir());
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
    }

    // A file already sits at the first backup name, so the reset must pick another name and leave
    // the earlier copy unchanged.
    void keptCopiesNeverOverwriteEachOther()
    {
        DatabaseService().database();
        UserDB().createDefaultUser();
        QFile earlier(Paths::appSupportDir() + kBackup);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier copy");
        earlier.close();

        const QString kept = UserDB().deleteAndRecreateDatabase();
        QCOMPARE(kept, Paths::appSupportDir() + kBackup + QStringLiteral("-2"));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier copy"));
        // The copy holds the default user created before the reset.
        QCOMPARE(readFile(kept, QStringLiteral("SELECT username FROM users")).size(), 1);

        // The same second again: a third name.
        QCOMPARE(UserDB().deleteAndRecreateDatabase(), Paths::appSupportDir() + kBackup + QStringLiteral("-3"));
        // data1.db plus the three kept copies.
        QCOMPARE(QDir(Paths::appSupportDir()).entryList({ QStringLiteral("data1.db*") }, QDir::Files).size(), 4);
    }

    // A reset through AuthService ends the logged-in session and leaves a kept copy.
    void serviceResetEndsTheSession()
    {
        DatabaseService().database();
        UserDB().createDefaultUser();
        // The default administrator created by UserDB has the built-in password.
        QVERIFY(AuthService::login(QStringLiteral("admin"), QStringLiteral("tulip408")));
        QVERIFY(AuthService::currentUser());
        LogCapture log;
        AuthService::deleteAndRecreateDatabase();
        QCOMPARE(
            log.lines().first(), QStringLiteral("🔵 [AuthService] Suppression et recréation complète de la base de données..."));
        QCOMPARE(log.lines().last(), QStringLiteral("🔵 [AuthService] Base de données recréée"));
        QVERIFY(!AuthService::currentUser());
        QVERIFY(!AuthService::isLoggedIn());
        QVERIFY(!AuthService::getCurrentUser());
        QVERIFY(QFile::exists(Paths::appSupportDir() + kBackup));
    }
};

// Runs the tests with a console application and no GUI; the moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestMigrations)
#include "test_migrations.moc"
