#include "database/migration_utils.h"

#include <QSqlQuery>

namespace velmora {

bool MigrationUtils::columnExists(const QSqlDatabase& db, const QString& column)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(boutique)")))
        return false;
    while (q.next()) {
        // Index 1 of each table_info row is the column name, and the comparison is exact.
        if (q.value(1).toString() == column)
            return true;
    }
    return false;
}

} // namespace velmora
