/*
 * Declares the users table's name and its table-creation call.
 */
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace velmora {

class UserDB {
public:
    const QString tableName = QStringLiteral("users");

    void createTable(QSqlDatabase& db) const;
};

} // namespace velmora
