#include "database/database_service.h"

#include "database/boutique_db.h"
#include "database/categorie_db.h"
#include "database/client_db.h"
#include "database/database_error.h"
#include "database/demande_db.h"
#include "database/depense_db.h"
#include "database/fournisseur_db.h"
#include "database/migration_manager.h"
#include "database/payment_db.h"
#include "database/produit_db.h"
#include "database/schema.h"
#include "database/sql.h"
#include "database/stock_db.h"
#include "database/user_db.h"
#include "database/vente_db.h"
#include "models/record_support.h"
#include "util/log.h"
#include "util/paths.h"

#include <QFile>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>

namespace velmora {

namespace {
const QString kConnection = QStringLiteral("velmora");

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
        throw DatabaseError(q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText());
}

void dropConnection()
{
    if (QSqlDatabase::contains(kConnection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(kConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(kConnection);
    }
    shared().path.clear();
    shared().txDepth = 0;
}
} // namespace

QString prepareDatabase()
{
    const QString path = Paths::appSupportDir() + QStringLiteral("/data1.db");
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
    if (!m_connection.isEmpty() && QSqlDatabase::contains(m_connection) && !shared().path.isEmpty())
        return QSqlDatabase::database(m_connection, false);

    Shared& s = shared();
    QMutexLocker lock(&s.openLock);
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
    if (!db.open()) {
        const QString message = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(kConnection);
        throw DatabaseError(message);
    }
    try {
        execOrThrow(db, QStringLiteral("BEGIN"));
        try {
            const int stored = userVersion(db);
            if (stored == 0)
                create(db, kSchemaVersion);
            else if (stored < kSchemaVersion)
                upgrade(db, stored, kSchemaVersion);
            if (stored != kSchemaVersion)
                execOrThrow(db, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
            execOrThrow(db, QStringLiteral("COMMIT"));
        } catch (...) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    } catch (...) {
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

void DatabaseService::resetDatabase()
{
    m_connection.clear();
    QMutexLocker lock(&shared().openLock);
    dropConnection();
    const QString path = Paths::appSupportDir() + QStringLiteral("/data1.db");
    if (QFile::exists(path) && !QFile::remove(path))
        throw DatabaseError(QStringLiteral("Impossible de supprimer le fichier %1").arg(path));
}

void DatabaseService::checkEngine()
{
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

void DatabaseService::setAssetPath(const QString& path) { shared().asset = path; }
QString DatabaseService::assetPath() { return shared().asset; }

void DatabaseService::closeShared()
{
    QMutexLocker lock(&shared().openLock);
    dropConnection();
}

bool DatabaseService::isOpen() { return !shared().path.isEmpty(); }

int DatabaseService::openCount() { return shared().openings; }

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
    m_done = true;
    shared().txDepth = m_level - 1;
}

} // namespace velmora
