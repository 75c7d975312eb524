/*
 * Owns the one named SQLite connection that every DatabaseService shares, guarded by a mutex and
 * tracked in process-wide state. The first database() call copies the bundled file if none exists,
 * opens it and, inside one transaction, creates or upgrades the schema and ensures columns,
 * indexes and the read models before marking it open. Transaction nests through that same state:
 * the outermost level begins and commits, and inner levels use numbered savepoints. resetDatabase
 * and closeShared drop the connection so that the next call opens it again.
 */
#include "database/database_service.h"

#include "accounts/user_db.h"
#include "catalogue/categorie_db.h"
#include "catalogue/fournisseur_db.h"
#include "catalogue/produit_db.h"
#include "catalogue/registre_stocks_db.h"
#include "catalogue/stock_db.h"
#include "database/database_error.h"
#include "database/migration_manager.h"
#include "database/schema.h"
#include "database/sql.h"
#include "expenses/depense_db.h"
#include "expenses/registre_depenses_db.h"
#include "records/record_support.h"
#include "reporting/registre_activite_db.h"
#include "requests/demande_db.h"
#include "requests/registre_demandes_db.h"
#include "sales/client_db.h"
#include "sales/payment_db.h"
#include "sales/registre_ventes_db.h"
#include "sales/vente_db.h"
#include "settings/boutique_db.h"
#include "util/clock.h"
#include "util/log.h"
#include "util/paths.h"

#include <QFile>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>

namespace velmora {

namespace {
const QString kConnection = QStringLiteral("velmora");

// path doubles as the open flag read by isOpen and by the fast path of database(); openings counts
// successful opens; txDepth is the nesting depth of live Transactions, reset whenever the
// connection drops.
struct Shared {
    QMutex openLock;
    QString path; // path of the open shared connection, empty when closed
    QString asset = QStringLiteral(":/assets/data1.db");
    int openings = 0;
    int txDepth = 0;
};

Shared& shared()
{
    static Shared s;
    return s;
}

void execOrThrow(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery q(db);
    if (!q.exec(statement))
        throw DatabaseError::fromSql(q.lastError());
}

// The rollback journal, write-ahead log and shared-memory files SQLite may keep beside the
// database.
const char* const kCompanions[] = { "-journal", "-wal", "-shm" };

// Used both to pick a free backup name and to tell whether a reset has anything to move.
bool anyExists(const QString& path)
{
    if (QFile::exists(path))
        return true;
    for (const char* suffix : kCompanions) {
        if (QFile::exists(path + QLatin1String(suffix)))
            return true;
    }
    return false;
}

// Renames the file and its SQLite companions to "<path>.bak-yyyyMMdd-HHmmss[-n]" together (a
// journal left beside a new file would be played into it); returns the new path.
QString moveAside(const QString& path)
{
    const QString base = path + QStringLiteral(".bak-") + Clock::now().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    // Taken names get -2, -3 and so on until neither the base name nor any of its companions
    // exists.
    for (int n = 2; anyExists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    // A missing main file is not an error: the companions alone are then moved.
    if (QFile::exists(path) && !QFile::rename(path, target))
        throw DatabaseError(QStringLiteral("Impossible de mettre de côté le fichier %1").arg(path));
    for (const char* suffix : kCompanions) {
        const QString companion = path + QLatin1String(suffix);
        if (QFile::exists(companion) && !QFile::rename(companion, target + QLatin1String(suffix)))
            throw DatabaseError(QStringLiteral("Impossible de mettre de côté le fichier %1").arg(companion));
    }
    return target;
}

// The lookup indexes, on the tables and columns the file has; a failure only costs speed.
// Throws DatabaseError: a file that cannot take the column cannot be used by this program.
void ensureColumns(QSqlDatabase& db)
{
    for (const schema::AddedColumn& added : schema::addedColumns()) {
        const QString table = QLatin1String(added.table);
        const QString column = QLatin1String(added.column);
        if (!sql::tableExists(db, table))
            continue;
        // Added only where the table exists and lacks the column, so each opening can run this
        // again.
        if (!sql::columnNames(db, table).contains(column))
            sql::exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, QLatin1String(added.definition)));
        if (added.uniqueIndex)
            sql::exec(db,
                QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2(%3) WHERE %3 IS NOT NULL")
                    .arg(QLatin1String(added.uniqueIndex), table, column));
    }
}

void ensureIndexes(QSqlDatabase& db)
{
    for (const schema::IndexDef& index : schema::lookupIndexes()) {
        const QString table = QLatin1String(index.table);
        const QString column = QLatin1String(index.column);
        // A failure is logged and the loop goes on to the next index.
        try {
            if (!sql::tableExists(db, table) || !sql::columnNames(db, table).contains(column))
                continue;
            sql::exec(
                db, QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(%3)").arg(QLatin1String(index.name), table, column));
        } catch (const DatabaseError& e) {
            Log::warning(QStringLiteral("DatabaseService"),
                QStringLiteral("Index %1 non créé: %2").arg(QLatin1String(index.name), e.message()));
        }
    }
}

void dropConnection()
{
    // The inner block ends the handle's life before removeDatabase, which Qt expects so that no
    // handle still uses the connection.
    if (QSqlDatabase::contains(kConnection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(kConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(kConnection);
    }
    // Clearing path and depth makes the next database() reopen and the next Transaction start with
    // BEGIN again.
    shared().path.clear();
    shared().txDepth = 0;
}
} // namespace

QString prepareDatabase()
{
    const QString path = Paths::appSupportDir() + QStringLiteral("/data1.db");
    // Only a file that does not exist yet is filled from the asset. An unreadable or empty asset,
    // or a failed write, leaves no file, and opening then starts an empty database; a partial copy
    // is removed so that no opening starts from a truncated file.
    if (!QFile::exists(path)) {
        bool copied = false;
        QFile asset(shared().asset);
        if (asset.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = asset.readAll();
            QFile out(path);
            if (!bytes.isEmpty() && out.open(QIODevice::WriteOnly)) {
                copied = out.write(bytes) == bytes.size() && out.flush();
                out.close();
                if (!copied)
                    QFile::remove(path);
            }
        }
        if (!copied)
            Log::raw(QStringLiteral("Base pré-remplie non trouvée, création d'une nouvelle base de données"));
    }
    return path;
}

QSqlDatabase DatabaseService::database()
{
    // Fast path without the lock: this instance already holds the connection and it is still open.
    if (!m_connection.isEmpty() && QSqlDatabase::contains(m_connection) && !shared().path.isEmpty())
        return QSqlDatabase::database(m_connection, false);

    Shared& s = shared();
    QMutexLocker lock(&s.openLock);
    // Called under the lock so that two first openings cannot copy the asset at once.
    const QString path = prepareDatabase();
    if (!s.path.isEmpty() && s.path == path && QSqlDatabase::contains(kConnection)) {
        m_connection = kConnection;
        return QSqlDatabase::database(kConnection, false);
    }
    if (!s.path.isEmpty())
        dropConnection(); // another file (tests redirect the folders)

    rec::pinLocalZoneLookup();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
    db.setDatabaseName(path);
    // On failure the error is taken first, then the handle is cleared and the name unregistered so
    // that a later call can add it again.
    if (!db.open()) {
        const DatabaseError error = DatabaseError::fromSql(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(kConnection);
        throw error;
    }
    try {
        // Setup runs in one transaction: any failure below rolls back, so a file is never left
        // half-created or half-migrated.
        execOrThrow(db, QStringLiteral("BEGIN"));
        try {
            const int stored = userVersion(db);
            // A newer program's file: nothing is run on it and its version stays as it is.
            if (stored > kSchemaVersion)
                throw NewerDatabaseError(QStringLiteral("Cette base de données provient d'une version plus récente de Velmora."));
            // Stored version 0 gets every table created; a lower one runs the migrations from it.
            if (stored == 0)
                create(db, kSchemaVersion);
            else if (stored < kSchemaVersion)
                upgrade(db, stored, kSchemaVersion);
            if (stored != kSchemaVersion)
                execOrThrow(db, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
            // These steps run at every opening, even when the version is already current.
            ensureColumns(db);
            sql::exec(db, schema::clotures());
            ensureIndexes(db);
            RegistreVentesDB::ensure(db);
            RegistreStocksDB::ensure(db);
            RegistreDepensesDB::ensure(db);
            RegistreDemandesDB::ensure(db);
            RegistreActiviteDB::ensure(db);
            execOrThrow(db, QStringLiteral("COMMIT"));
        } catch (...) {
            // The rollback's own result is ignored so that the original exception is the one
            // thrown.
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    } catch (...) {
        // Any failure, a newer file included, closes and unregisters the connection without
        // setting path, so the service stays closed.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(kConnection);
        throw;
    }
    s.path = path;
    ++s.openings;
    m_connection = kConnection;
    return db;
}

bool DatabaseService::isShared(const QSqlDatabase& db) { return db.connectionName() == kConnection; }

// Returns the backup path, or an empty string when neither the file nor a companion existed; the
// next database() then prepares the file again, from the asset.
QString DatabaseService::resetDatabase()
{
    m_connection.clear();
    QMutexLocker lock(&shared().openLock);
    dropConnection();
    const QString path = Paths::appSupportDir() + QStringLiteral("/data1.db");
    return anyExists(path) ? moveAside(path) : QString();
}

void DatabaseService::checkEngine()
{
    // A separate in-memory connection under its own name leaves the shared one untouched; the
    // error is thrown only after that name is removed.
    const QString name = QStringLiteral("velmora_engine_check");
    QString failure;
    {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
            throw DatabaseError(QStringLiteral("Le moteur SQLite (pilote QSQLITE) est introuvable"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT sqlite_version()")) || !q.next())
                failure = q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!failure.isEmpty())
        throw DatabaseError(failure);
}

void DatabaseService::create(QSqlDatabase& db, int /*version*/)
{
    CategorieDB().createTable(db);
    ProduitDB().createTable(db);
    ClientDB().createTable(db);
    FournisseurDB().createTable(db);
    VenteDB().createTables(db);
    DemandeDB().createTables(db);
    DepenseDB().createTable(db);
    BoutiqueDB().createTable(db);
    UserDB().createTable(db);
    StockDB().createTable(db);
    PaymentDB().createTable(db);
}

void DatabaseService::upgrade(QSqlDatabase& db, int from, int to)
{
    MigrationManager::applyMigrations(db, from, to);
    // An old file may lack tables that no migration creates (boutique, stocks...): add them
    // with their current statement so that every data-access class finds its table.
    const QList<QPair<QString, QString>> tables = {
        { QStringLiteral("categories"), schema::categories() },
        { QStringLiteral("produits"), schema::produits() },
        { QStringLiteral("clients"), schema::clients() },
        { QStringLiteral("fournisseurs"), schema::fournisseurs() },
        { QStringLiteral("ventes"), schema::ventes() },
        { QStringLiteral("vente_details"), schema::venteDetails() },
        { QStringLiteral("demandes"), schema::demandes() },
        { QStringLiteral("demande_details"), schema::demandeDetails() },
        { QStringLiteral("depenses"), schema::depenses() },
        { QStringLiteral("boutique"), schema::boutique() },
        { QStringLiteral("users"), schema::users() },
        { QStringLiteral("stocks"), schema::stocks() },
        { QStringLiteral("payments"), schema::payments() },
    };
    for (const auto& [name, statement] : tables) {
        if (!sql::tableExists(db, name))
            sql::exec(db, statement);
    }
}

int DatabaseService::userVersion(const QSqlDatabase& db)
{
    QSqlQuery q = sql::exec(db, QStringLiteral("PRAGMA user_version"));
    return q.next() ? q.value(0).toInt() : 0;
}

// Read only by prepareDatabase, so it matters only before the file first exists.
void DatabaseService::setAssetPath(const QString& path) { shared().asset = path; }

void DatabaseService::closeShared()
{
    QMutexLocker lock(&shared().openLock);
    dropConnection();
}

bool DatabaseService::isOpen() { return !shared().path.isEmpty(); }

int DatabaseService::openCount() { return shared().openings; }

// Depth 1 takes the write lock at once with BEGIN IMMEDIATE; deeper levels open a savepoint named
// after their level, e.g. the third nested one uses velmora_sp3. A failed start restores the
// depth.
DatabaseService::Transaction::Transaction()
{
    QSqlDatabase db = DatabaseService().database();
    Shared& s = shared();
    m_level = ++s.txDepth;
    try {
        if (m_level == 1)
            execOrThrow(db, QStringLiteral("BEGIN IMMEDIATE"));
        else
            execOrThrow(db, QStringLiteral("SAVEPOINT velmora_sp%1").arg(m_level));
    } catch (...) {
        --s.txDepth;
        throw;
    }
}

// An uncommitted level is undone: the outermost rolls back, and an inner one rolls back to its
// savepoint and then releases it to drop it from the stack.
DatabaseService::Transaction::~Transaction()
{
    if (m_done)
        return;
    Shared& s = shared();
    if (s.path.isEmpty() || !QSqlDatabase::contains(kConnection))
        return; // connection already closed: nothing to roll back
    QSqlDatabase db = QSqlDatabase::database(kConnection, false);
    QSqlQuery q(db);
    if (m_level == 1) {
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        q.exec(QStringLiteral("ROLLBACK TO velmora_sp%1").arg(m_level));
        q.exec(QStringLiteral("RELEASE velmora_sp%1").arg(m_level));
    }
    // Set from the level, not decremented, so the depth matches this level's parent.
    s.txDepth = m_level - 1;
}

void DatabaseService::Transaction::commit()
{
    if (m_done)
        return;
    QSqlDatabase db = DatabaseService().database();
    if (m_level == 1)
        execOrThrow(db, QStringLiteral("COMMIT"));
    else
        execOrThrow(db, QStringLiteral("RELEASE velmora_sp%1").arg(m_level));
    // m_done is set only after the statement succeeded: a failed commit leaves the destructor to
    // roll back.
    m_done = true;
    shared().txDepth = m_level - 1;
}

} // namespace velmora
