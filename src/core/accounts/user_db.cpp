/*
 * Reads and writes the users table through the sql helpers, and checks, repairs or rebuilds it.
 * create, update, upgradeDigest and updatePassword pass the password through requireDigest first,
 * so a plain text is refused before any statement runs. update and remove also look up the stored
 * account, so the main administrator is refused on what is stored as well as on what the caller
 * passes. authenticate reads the account, checks the password and the active flag, stamps the
 * login and may then swap a SHA-256 digest for an Argon2id one through upgradeDigest.
 * verifyTableStructure tries addMissingColumns before falling back to deleteAndRecreateDatabase,
 * which rebuilds the table and the default administrator.
 */
#include "accounts/user_db.h"

#include "database/database_error.h"
#include "database/database_service.h"
#include "database/migration_manager.h"
#include "database/query_row.h"
#include "database/schema.h"
#include "database/sql.h"
#include "records/record_support.h"
#include "util/clock.h"
#include "util/log.h"
#include "util/settings.h"

namespace velmora {

namespace {
// Log component of every message written here.
const QString kC = QStringLiteral("UserDB");

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

QString listText(const QStringList& names) { return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']'); }

// Reads the first row only. A RecordError from fromMap reaches the caller, unlike in getAllUsers,
// which skips such rows.
std::optional<User> firstUser(const QList<QVariantMap>& rows)
{
    if (rows.isEmpty())
        return std::nullopt;
    return User::fromMap(rows.first());
}

// Accepts either stored form accepted by User::isDigest, so a legacy SHA-256 digest still passes.
void requireDigest(const QString& password)
{
    if (!User::isDigest(password))
        throw DatabaseError(QStringLiteral("Le mot de passe doit être enregistré sous forme d'empreinte"));
}

} // namespace

// verifyTableStructure compares the live columns against these; a name absent from this list is
// never checked.
QStringList UserDB::expectedColumns()
{
    return { QStringLiteral("id"), QStringLiteral("username"), QStringLiteral("password"), QStringLiteral("email"),
        QStringLiteral("nomComplet"), QStringLiteral("role"), QStringLiteral("isActive"), QStringLiteral("createdAt"),
        QStringLiteral("updatedAt"), QStringLiteral("lastLoginAt") };
}

void UserDB::createTable(QSqlDatabase& db) const { sql::exec(db, schema::users()); }

QList<User> UserDB::getAllUsers() const
{
    QList<User> out;
    for (const auto& row : sql::selectMaps(QStringLiteral("SELECT * FROM users"))) {
        try {
            out << User::fromMap(row);
        } catch (const RecordError& e) {
            // A row fromMap cannot read is logged and left out, so one broken row does not hide
            // the other accounts.
            sql::logSkippedRow(kC, rec::MapRow(row), e);
        }
    }
    return out;
}

std::optional<User> UserDB::getUserByUsername(const QString& username) const
{
    return firstUser(sql::selectMaps(QStringLiteral("SELECT * FROM users WHERE username = ? LIMIT 1"), { username }));
}

std::optional<User> UserDB::getUserById(qint64 id) const
{
    return firstUser(sql::selectMaps(QStringLiteral("SELECT * FROM users WHERE id = ?"), { id }));
}

// True as soon as one row exists, whatever that row holds.
bool UserDB::hasUsers() const { return sql::scalar(QStringLiteral("SELECT COUNT(*) as count FROM users")).toLongLong() > 0; }

qint64 UserDB::create(const User& user) const
{
    requireDigest(user.password);
    // id, updatedAt and lastLoginAt are left to the column definitions. The role goes in by name,
    // isActive as 1 or 0, and createdAt in milliseconds.
    QSqlQuery q = sql::exec(
        QStringLiteral(
            "INSERT INTO users (username, password, email, nomComplet, role, isActive, createdAt) VALUES (?,?,?,?,?,?,?)"),
        { user.username, user.password, user.email, user.nomComplet, roleName(user.role), user.isActive ? 1 : 0,
            rec::toMs(user.createdAt) });
    return q.lastInsertId().toLongLong();
}

int UserDB::update(const User& user) const
{
    const QString refusal = QStringLiteral("L'administrateur principal ne peut pas être modifié");
    // This test comes before the id test, so the main administrator is refused even when nothing
    // would be written.
    if (user.isMainAdmin())
        throw DatabaseError(refusal);
    requireDigest(user.password);
    // An unsaved account changes nothing and reports 0 rows.
    if (!user.id)
        return 0;
    // The stored account decides too: renaming or demoting the main administrator is a change of it.
    const auto stored = getUserById(*user.id);
    if (stored && stored->isMainAdmin())
        throw DatabaseError(refusal);
    // updatedAt is stamped with the current time whatever the account holds, and createdAt and
    // lastLoginAt are not written.
    QSqlQuery q = sql::exec(QStringLiteral("UPDATE users SET username = ?, password = ?, email = ?, nomComplet = ?, role = ?, "
                                           "isActive = ?, updatedAt = ? WHERE id = ?"),
        { user.username, user.password, user.email, user.nomComplet, roleName(user.role), user.isActive ? 1 : 0, Clock::nowMs(),
            *user.id });
    return q.numRowsAffected();
}

int UserDB::remove(qint64 id) const
{
    // An id with no row is not an error; the delete still runs.
    const auto stored = getUserById(id);
    if (stored && stored->isMainAdmin())
        throw DatabaseError(QStringLiteral("L'administrateur principal ne peut pas être supprimé"));
    return sql::deleteById(tableName, id);
}

std::optional<User> UserDB::authenticate(const QString& username, const QString& password) const
{
    Log::info(kC, QStringLiteral("Tentative d'authentification pour: %1").arg(username));
    const auto user = getUserByUsername(username);
    if (!user) {
        Log::error(kC, QStringLiteral("Utilisateur non trouvé: %1").arg(username));
        return std::nullopt;
    }
    Log::info(kC,
        QStringLiteral("Utilisateur trouvé: %1, actif: %2")
            .arg(user->username, user->isActive ? QStringLiteral("true") : QStringLiteral("false")));
    // The password is checked before the active flag, and each failure logs its own reason before
    // returning nothing.
    if (!user->verifyPassword(password)) {
        Log::error(kC, QStringLiteral("Mot de passe incorrect pour: %1").arg(username));
        return std::nullopt;
    }
    if (!user->isActive) {
        Log::error(kC, QStringLiteral("Utilisateur inactif: %1").arg(username));
        return std::nullopt;
    }
    // lastLoginAt is stamped before any digest change, so a failed upgrade still records the
    // login.
    updateLastLogin(*user->id);
    Log::success(kC, QStringLiteral("Authentification réussie pour: %1").arg(username));
    if (!user->hasLegacyDigest())
        return user;
    // An older SHA-256 digest gives way to an Argon2id one now that the password is known. The
    // account is returned with the digest it holds afterwards (the session's proof covers it).
    QString upgraded;
    try {
        upgraded = User::hashPassword(password);
    } catch (const std::runtime_error& e) {
        Log::warning(kC, QStringLiteral("Empreinte non renouvelée pour: %1: %2").arg(username, errorText(e)));
        return user;
    }
    // The row changes only if it still holds the digest just verified. If another write changed it
    // meanwhile, 0 rows change and the account is returned as it was read.
    if (upgradeDigest(*user->id, user->password, upgraded) == 1) {
        Log::write(Log::Marker::Migration, kC, QStringLiteral("Empreinte du mot de passe renouvelée pour: %1").arg(username));
        User result = *user;
        result.password = upgraded;
        return result;
    }
    return user;
}

int UserDB::upgradeDigest(qint64 id, const QString& oldDigest, const QString& newDigest) const
{
    requireDigest(newDigest);
    QSqlQuery q
        = sql::exec(QStringLiteral("UPDATE users SET password = ? WHERE id = ? AND password = ?"), { newDigest, id, oldDigest });
    return q.numRowsAffected();
}

void UserDB::updateLastLogin(qint64 id) const
{
    // No row count is returned, so a missing id changes nothing without notice.
    sql::exec(QStringLiteral("UPDATE users SET lastLoginAt = ? WHERE id = ?"), { Clock::nowMs(), id });
}

int UserDB::updatePassword(qint64 id, const QString& digest) const
{
    requireDigest(digest);
    // updatedAt is stamped here, unlike in upgradeDigest.
    QSqlQuery q
        = sql::exec(QStringLiteral("UPDATE users SET password = ?, updatedAt = ? WHERE id = ?"), { digest, Clock::nowMs(), id });
    return q.numRowsAffected();
}

void UserDB::createDefaultUser() const
{
    // Any existing row, even an inactive account, prevents the default account.
    if (hasUsers()) {
        Log::info(kC, QStringLiteral("Des utilisateurs existent déjà, pas de création d'utilisateur par défaut"));
        return;
    }
    // createUser hashes the configured password, so create's digest check passes; a runtime_error
    // from hashing leaves the table empty.
    const User admin = User::createUser(Settings::defaultAdminEmail(), QStringLiteral("Administrateur Principal"),
        Settings::defaultAdminPassword(), UserRole::admin, QStringLiteral("admin"));
    create(admin);
    Log::success(kC, QStringLiteral("Utilisateur par défaut créé: admin"));
}

std::optional<QString> UserDB::verifyTableStructure() const
{
    Log::info(kC, QStringLiteral("Vérification de la structure de la table users..."));
    try {
        QStringList missing;
        {
            // The handle is released before a reset closes the connection.
            QSqlDatabase db = DatabaseService().database();
            // A missing table is created and then treated as correct, without a column check.
            if (!sql::tableExists(db, tableName)) {
                Log::error(kC, QStringLiteral("Table users n'existe pas, création..."));
                createTable(db);
                Log::success(kC, QStringLiteral("Table users créée"));
                return std::nullopt;
            }
            const QStringList columns = sql::columnNames(db, tableName);
            Log::info(kC, QStringLiteral("Colonnes trouvées: %1").arg(listText(columns)));
            // Only absence is checked: extra columns or different types pass.
            for (const QString& expected : expectedColumns()) {
                if (!columns.contains(expected))
                    missing << expected;
            }
        }
        if (missing.isEmpty()) {
            Log::success(kC, QStringLiteral("Structure de table correcte"));
            return std::nullopt;
        }
        Log::error(kC, QStringLiteral("Colonnes manquantes: %1").arg(listText(missing)));
        try {
            addMissingColumns(missing);
            Log::success(kC, QStringLiteral("Table users réparée, aucune donnée perdue"));
            return std::nullopt;
        } catch (const DatabaseError& e) {
            if (e.isTransient())
                throw; // busy or unreachable for now: the file stays as it is
            // Any other repair failure falls through to the full rebuild below.
            Log::error(kC, QStringLiteral("Réparation impossible: %1").arg(e.message()));
        }
        Log::error(kC, QStringLiteral("Structure de table incorrecte, suppression et recréation..."));
        // Returns the kept copy's path, which may be empty.
        return deleteAndRecreateDatabase();
    } catch (const std::exception& e) {
        Log::error(kC, QStringLiteral("Erreur lors de la vérification: %1").arg(errorText(e)));
        throw;
    }
}

void UserDB::addMissingColumns(const QStringList& missing) const
{
    Log::info(kC, QStringLiteral("Réparation de la table users: ajout des colonnes manquantes..."));
    // All the ALTER and UPDATE statements run inside one DatabaseService transaction.
    DatabaseService::transaction([&] {
        QSqlDatabase db = DatabaseService().database();
        // Walks schema::userColumns, so columns are added in schema order with their creation
        // definitions; a missing name absent from that list is not added.
        for (const schema::ColumnDef& column : schema::userColumns()) {
            const QString name = QLatin1String(column.name);
            if (!missing.contains(name))
                continue;
            sql::exec(db, QStringLiteral("ALTER TABLE users ADD COLUMN %1 %2").arg(name, QLatin1String(column.definition)));
            Log::info(kC, QStringLiteral("Colonne %1 ajoutée").arg(name));
        }
        // Every account must stay readable and the first one keeps its administrator role.
        if (missing.contains(QStringLiteral("createdAt")))
            sql::exec(db, QStringLiteral("UPDATE users SET createdAt = ? WHERE createdAt IS NULL"), { Clock::nowMs() });
        if (missing.contains(QStringLiteral("role")))
            sql::exec(db, QStringLiteral("UPDATE users SET role = 'admin' WHERE id = 1"));
    });
}

void UserDB::forceMigration() const
{
    Log::info(kC, QStringLiteral("Forçage de la migration de la base de données..."));
    try {
        QSqlDatabase db = DatabaseService().database();
        // The stored version is the starting point, and applyMigrations runs from it to
        // kSchemaVersion inside one transaction.
        const int version = DatabaseService::userVersion(db);
        Log::info(kC, QStringLiteral("Version actuelle: %1, Version cible: %2").arg(version).arg(kSchemaVersion));
        if (version >= kSchemaVersion) {
            Log::info(kC, QStringLiteral("Base de données déjà à jour"));
            return;
        }
        DatabaseService::transaction([&] { MigrationManager::applyMigrations(db, version, kSchemaVersion); });
        Log::success(kC, QStringLiteral("Migration réussie"));
    } catch (const std::exception& e) {
        Log::error(kC, QStringLiteral("Erreur lors de la migration: %1").arg(errorText(e)));
        throw;
    }
}

QString UserDB::deleteAndRecreateDatabase() const
{
    Log::info(kC, QStringLiteral("Suppression complète de la base de données..."));
    try {
        // The file is not opened first: a file that cannot be opened is what a reset must get past.
        const QString kept = DatabaseService().resetDatabase();
        if (!kept.isEmpty())
            Log::error(kC, QStringLiteral("Ancienne base de données conservée: %1").arg(kept));
        Log::info(kC, QStringLiteral("Service de base de données réinitialisé"));
        // A new handle is taken only after the reset, on the new file.
        QSqlDatabase db = DatabaseService().database();
        createTable(db);
        Log::info(kC, QStringLiteral("Table users recréée avec la bonne structure"));
        // On the new, empty table this creates the default administrator.
        createDefaultUser();
        Log::success(kC, QStringLiteral("Base de données recréée avec succès"));
        return kept;
    } catch (const std::exception& e) {
        Log::error(kC, QStringLiteral("Erreur lors de la suppression/recréation: %1").arg(errorText(e)));
        throw;
    }
}

} // namespace velmora
