#pragma once

#include <QSqlDatabase>
#include <QString>

namespace velmora {

class MigrationUtils {
public:
    // True when the table boutique has a column of exactly that name; any error answers false.
    static bool columnExists(const QSqlDatabase& db, const QString& column);
};

} // namespace velmora
