#pragma once

#include <QSqlDatabase>

namespace velmora {

// The numbered schema migrations. They run on the connection being upgraded (inside the
// opening transaction) and never ask DatabaseService for the database.
class MigrationManager {
public:
    // Runs every migration above from; to only appears in the log.
    static void applyMigrations(QSqlDatabase& db, int from, int to);
    // Inserts the default administrator when users is empty.
    static void createDefaultAdminUser(QSqlDatabase& db);

private:
    static void migrateToV2(QSqlDatabase& db);
    static void migrateToV11(QSqlDatabase& db);
    static void migrateToV12(QSqlDatabase& db);
    static void migrateToV14(QSqlDatabase& db);
    static void migrateToV15(QSqlDatabase& db);
};

} // namespace velmora
