/*
 * Keeps the shop profile as the first row of one table, and adds any of three columns a table
 * lacks before every read and write. getBoutique inserts and returns the default profile when the
 * table is empty. upsertBoutique updates the first row found, and createBoutique inserts only
 * inside a transaction that finds the table empty.
 */
#include "settings/boutique_db.h"

#include "database/database_error.h"
#include "database/database_service.h"
#include "database/migration_utils.h"
#include "database/query_row.h"
#include "database/schema.h"
#include "database/sql.h"
#include "util/clock.h"
#include "util/log.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velmora {

void BoutiqueDB::createTable(QSqlDatabase& db) const
{
    sql::exec(db, schema::boutique());
    ensureRequiredColumns(db);
}

void BoutiqueDB::ensureColumnExists(QSqlDatabase& db, const QString& column) const
{
    // An existing column is only logged, so running this before every access costs a lookup, not a
    // schema change.
    if (MigrationUtils::columnExists(db, column)) {
        Log::raw(QStringLiteral("  ℹ️  Colonne %1 existe déjà").arg(column));
        return;
    }
    try {
        // The name is checked before it is pasted into the ALTER statement, since identifiers
        // cannot be bound as parameters; a refusal is a DatabaseError and is logged below.
        sql::checkIdentifier(column);
        sql::exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT").arg(tableName, column));
        Log::raw(QStringLiteral("  ✅ Colonne %1 ajoutée à la table boutique").arg(column));
    } catch (const DatabaseError& e) {
        Log::raw(QStringLiteral("  ⚠️  Erreur lors de l'ajout de %1: %2").arg(column, e.message()));
    }
}

void BoutiqueDB::ensureRequiredColumns(QSqlDatabase& db) const
{
    // Each of these is added as TEXT when missing.
    for (const char* column : { "primaryColorHex", "ifu", "rccm" })
        ensureColumnExists(db, QLatin1String(column));
}

Boutique BoutiqueDB::defaultProfile()
{
    Boutique b;
    b.nom = QStringLiteral("Boutique");
    b.adresse = QStringLiteral("123 Rue, Ville");
    b.telephone = QStringLiteral("+226 123456789");
    b.email = QStringLiteral("contact@boutique.bf");
    b.siteWeb = QStringLiteral("www.boutique.bf");
    b.taxe = 0;
    b.primaryColorHex = QStringLiteral("#00BFA5");
    b.createdAt = Clock::now();
    return b;
}

Boutique BoutiqueDB::getBoutique() const
{
    QSqlDatabase db = DatabaseService().database();
    ensureRequiredColumns(db);
    // Only the first row counts; any further rows are ignored.
    const auto rows = sql::selectRecords<Boutique>(QStringLiteral("SELECT * FROM boutique"));
    if (!rows.isEmpty())
        return rows.first();
    const Boutique b = defaultProfile();
    // The default is stored so a later upsert finds a row to update; insert's returned id is not
    // set on b, so the profile returned here has no id.
    sql::insert(tableName, b.toMap());
    return b;
}

qint64 BoutiqueDB::upsertBoutique(const Boutique& boutique) const
{
    QSqlDatabase db = DatabaseService().database();
    ensureRequiredColumns(db);
    const auto rows = sql::selectMaps(QStringLiteral("SELECT id FROM boutique"));
    if (!rows.isEmpty()) // the first row is the profile, whatever id the record carries
        return sql::updateById(tableName, boutique.toMap(), rows.first().value(QStringLiteral("id")));
    return sql::insert(tableName, boutique.toMap());
}

qint64 BoutiqueDB::createBoutique(const Boutique& boutique) const
{
    QSqlDatabase db = DatabaseService().database();
    ensureRequiredColumns(db);
    return DatabaseService::transaction([&] {
        // The count runs inside the same transaction as the insert, so a profile present at that
        // moment makes the call throw without writing.
        if (sql::scalar(QStringLiteral("SELECT COUNT(*) FROM boutique")).toLongLong() > 0)
            throw DatabaseError(QStringLiteral("un profil de boutique est déjà enregistré ; il n'est pas remplacé "
                                               "par un profil qui n'a pas pu être lu"));
        return sql::insert(tableName, boutique.toMap());
    });
}

} // namespace velmora
