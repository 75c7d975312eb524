#include "database/migration_manager.h"

namespace velmora {

void MigrationManager::applyMigrations(QSqlDatabase& /*db*/, int /*from*/, int /*to*/) {}

} // namespace velmora
