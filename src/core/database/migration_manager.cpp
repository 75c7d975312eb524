/*
 * Brings an older database up to the current schema, one numbered step at a time, on the
 * connection being opened. applyMigrations picks every step above the stored version, in ascending
 * order, so a database at version 11 runs the steps for 12, 14 and 15. Some steps swallow and log
 * their failures through attempt(), while others let the exception leave the migration. The steps
 * only check for what exists (tables, columns) and add what is missing.
 */
#include "database/migration_manager.h"

#include "accounts/user.h"
#include "database/schema.h"
#include "database/sql.h"
#include "settings/boutique_db.h"
#include "util/clock.h"
#include "util/log.h"
#include "util/settings.h"

#include <QSqlRecord>

namespace velmora {

namespace {
QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

// A value counts as missing when it is absent from the row, NULL, or converts to an empty string.
bool missingOrEmpty(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().isEmpty(); }

// One statement whose failure is logged and swallowed.
void attempt(QSqlDatabase& db, const QString& statement, const QString& done, const QString& failed)
{
    // The statement's exception is caught here, so a failed step is logged and the migration goes
    // on with the next statement.
    try {
        sql::exec(db, statement);
        Log::raw(done);
    } catch (const std::exception& e) {
        Log::raw(failed + errorText(e));
    }
}
} // namespace

void MigrationManager::applyMigrations(QSqlDatabase& db, int from, int to)
{
    Log::raw(QStringLiteral("🔄 Migration de la base de données: v%1 → v%2").arg(from).arg(to));
    // The checks are independent and not else-if, so every step above from runs; versions with no
    // step of their own are skipped.
    if (from < 2)
        migrateToV2(db);
    if (from < 11)
        migrateToV11(db);
    if (from < 12)
        migrateToV12(db);
    if (from < 14)
        migrateToV14(db);
    if (from < 15)
        migrateToV15(db);
    Log::raw(QStringLiteral("✅ Migration terminée avec succès"));
}

void MigrationManager::migrateToV2(QSqlDatabase& db)
{
    Log::raw(QStringLiteral("Migration vers la version 2: Ajout des champs utilisateur"));
    // Without a users table, the full table is created here and the column and row repair below is
    // not needed.
    if (!sql::tableExists(db, QStringLiteral("users"))) {
        Log::raw(QStringLiteral("Création de la table users avec la structure complète"));
        sql::exec(db, schema::users(false));
        Log::raw(QStringLiteral("Table users créée avec succès"));
        return;
    }

    // The columns a version-1 table lacks, in the order of the table's creation statement.
    // createdAt is required on reading: the rows it is added to get the time of the upgrade.
    const struct {
        const char* name;
        const char* definition;
    } columns[] = {
        { "email", "TEXT DEFAULT ''" },
        { "nomComplet", "TEXT DEFAULT ''" },
        { "role", "TEXT DEFAULT 'agent'" },
        { "isActive", "INTEGER DEFAULT 1" },
        { "createdAt", "INTEGER" },
        { "updatedAt", "INTEGER" },
        { "lastLoginAt", "INTEGER" },
    };
    bool roleAdded = false;
    // Each ADD COLUMN stands alone: a column that already exists makes only its own statement
    // fail, which is logged, and the remaining columns are still tried.
    for (const auto& column : columns) {
        const QString name = QLatin1String(column.name);
        try {
            sql::exec(db, QStringLiteral("ALTER TABLE users ADD COLUMN %1 %2").arg(name, QLatin1String(column.definition)));
            Log::raw(QStringLiteral("Colonne %1 ajoutée").arg(name));
            // Remembered so the row pass below can tell a role column filled with its default from
            // one that held real values.
            roleAdded = roleAdded || name == QLatin1String("role");
        } catch (const std::exception& e) {
            Log::raw(QStringLiteral("Colonne %1 existe déjà ou erreur: %2").arg(name, errorText(e)));
        }
    }

    Log::raw(QStringLiteral("Mise à jour des utilisateurs existants"));
    QList<QVariantMap> rows;
    {
        QSqlQuery q = sql::exec(db, QStringLiteral("SELECT * FROM users"));
        const QSqlRecord record = q.record();
        while (q.next()) {
            QVariantMap row;
            for (int i = 0; i < record.count(); ++i)
                row.insert(record.fieldName(i), q.value(i));
            rows << row;
        }
    }
    const QString domain = Settings::defaultEmailDomain();
    const qint64 now = Clock::nowMs();
    for (const QVariantMap& row : rows) {
        const QString username = row.value(QStringLiteral("username")).toString();
        QVariantMap changes;
        if (missingOrEmpty(row.value(QStringLiteral("email"))))
            changes.insert(QStringLiteral("email"), username + QLatin1Char('@') + domain);
        if (missingOrEmpty(row.value(QStringLiteral("nomComplet"))))
            changes.insert(QStringLiteral("nomComplet"), username);
        // A role column just added holds its default "agent" everywhere: the rule for a missing
        // role still gives the account with id 1 its administrator role.
        const bool firstAccount = row.value(QStringLiteral("id")).toLongLong() == 1;
        // Example: with role just added, the row with id 1 and username "jean" holds "agent" and
        // is set to "admin"; any other row that already has a role is left alone.
        if (missingOrEmpty(row.value(QStringLiteral("role"))) || (roleAdded && firstAccount))
            changes.insert(QStringLiteral("role"), firstAccount ? QStringLiteral("admin") : QStringLiteral("agent"));
        const QVariant active = row.value(QStringLiteral("isActive"));
        // Only NULL is replaced, so an account stored with isActive 0 stays inactive.
        if (!active.isValid() || active.isNull())
            changes.insert(QStringLiteral("isActive"), 1);
        const QVariant created = row.value(QStringLiteral("createdAt"));
        if (!created.isValid() || created.isNull())
            changes.insert(QStringLiteral("createdAt"), now);
        // Rows that already have every value get no UPDATE.
        if (changes.isEmpty())
            continue;
        QStringList sets;
        QVariantList binds;
        // The SET clauses and their binds come from the same ordered walk over changes, so each
        // placeholder lines up with its value.
        for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
            sets << it.key() + QStringLiteral(" = ?");
            binds << it.value();
        }
        // Bound last, to match the placeholder of the WHERE clause.
        binds << row.value(QStringLiteral("id"));
        sql::exec(db, QStringLiteral("UPDATE users SET %1 WHERE id = ?").arg(sets.join(QStringLiteral(", "))), binds);
        Log::raw(QStringLiteral("Utilisateur %1 mis à jour").arg(username));
    }
}

void MigrationManager::migrateToV11(QSqlDatabase& db)
{
    attempt(db, schema::payments(), QStringLiteral("  ✅ Table payments créée"),
        QStringLiteral("  ⚠️  Erreur lors de la création de payments : "));
}

void MigrationManager::migrateToV12(QSqlDatabase& db)
{
    // Each table is tried on its own, so a failure on demandes does not stop demande_details.
    attempt(db, schema::demandes(), QStringLiteral("  ✅ Table demandes créée"),
        QStringLiteral("  ⚠️  Erreur lors de la création de demandes : "));
    attempt(db, schema::demandeDetails(), QStringLiteral("  ✅ Table demande_details créée"),
        QStringLiteral("  ⚠️  Erreur lors de la création de demande_details : "));
    // One catch covers the whole index list: the first failing index stops the ones after it, and
    // the error is logged rather than thrown.
    try {
        const char* const indexes[] = {
            "idx_demandes_client ON demandes(clientId)",
            "idx_demandes_type ON demandes(type)",
            "idx_demandes_statut ON demandes(statut)",
            "idx_demande_details_demande ON demande_details(demandeId)",
            "idx_demande_details_produit ON demande_details(produitId)",
        };
        for (const char* index : indexes)
            sql::exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS ") + QLatin1String(index));
        Log::raw(QStringLiteral("  ✅ Index créés pour les tables demandes"));
    } catch (const std::exception& e) {
        Log::raw(QStringLiteral("  ⚠️  Erreur lors de la création des index : ") + errorText(e));
    }
}

void MigrationManager::migrateToV14(QSqlDatabase& db)
{
    Log::raw(QStringLiteral("🔄 Migration vers la version 14: Nouvelle base de données velmora.db"));
    // An existing users table is left untouched; only a database with no users table gets the
    // table and its default administrator.
    if (sql::tableExists(db, QStringLiteral("users")))
        return;
    Log::raw(QStringLiteral("📝 Création de l'utilisateur admin par défaut"));
    sql::exec(db, schema::users());
    createDefaultAdminUser(db);
}

void MigrationManager::createDefaultAdminUser(QSqlDatabase& db)
{
    QSqlQuery count = sql::exec(db, QStringLiteral("SELECT COUNT(*) FROM users"));
    // Any existing account stops the insert. If the count query gives no row, the insert still
    // goes ahead.
    if (count.next() && count.value(0).toLongLong() > 0)
        return;
    const User admin = User::createUser(Settings::defaultAdminEmail(), QStringLiteral("Administrateur Principal"),
        Settings::defaultAdminPassword(), UserRole::admin, QStringLiteral("admin"));
    // The role is stored as its name from roleName, and createdAt as milliseconds since the epoch,
    // the same unit the V2 step uses.
    sql::exec(db,
        QStringLiteral("INSERT INTO users (username, password, email, nomComplet, role, isActive, createdAt) "
                       "VALUES (?,?,?,?,?,?,?)"),
        { admin.username, admin.password, admin.email, admin.nomComplet, roleName(admin.role), 1,
            admin.createdAt.toMSecsSinceEpoch() });
    Log::raw(QStringLiteral("Utilisateur admin par défaut créé"));
}

void MigrationManager::migrateToV15(QSqlDatabase& db)
{
    Log::raw(
        QStringLiteral("🔄 Migration vers la version 15: Ajout des colonnes logoPath et headerImagePath à la table boutique"));
    // A missing boutique table is not an error: the step only adds columns to a table that is
    // already there.
    if (!sql::tableExists(db, QStringLiteral("boutique"))) {
        Log::raw(QStringLiteral("  ℹ️  Table boutique n'existe pas encore, elle sera créée avec toutes les colonnes"));
        return;
    }
    const BoutiqueDB boutique;
    // Each column is checked and added on its own, so a table that already has one of them still
    // gets the other.
    boutique.ensureColumnExists(db, QStringLiteral("logoPath"));
    boutique.ensureColumnExists(db, QStringLiteral("headerImagePath"));
}

} // namespace velmora
