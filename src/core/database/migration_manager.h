#pragma once

#include <QSqlDatabase>

namespace velmora {

class MigrationManager {
public:
    static void applyMigrations(QSqlDatabase& db, int from, int to);
};

} // namespace velmora
