/*
 * Reads and writes the clients table through the sql helpers, one statement per call with no
 * transaction of its own. getAllClients skips unreadable rows under the name ClientDB, and
 * getClientById returns the first row for the id or nothing.
 */
#include "database/client_db.h"

#include "database/query_row.h"
#include "database/schema.h"
#include "database/sql.h"

namespace velmora {

void ClientDB::createTable(QSqlDatabase& db) const { sql::exec(db, schema::clients()); }

QList<Client> ClientDB::getAllClients() const
{
    return sql::selectRecords<Client>(QStringLiteral("SELECT * FROM clients"), {}, BadRows::Skip, QStringLiteral("ClientDB"));
}

std::optional<Client> ClientDB::getClientById(qint64 id) const
{
    const auto rows = sql::selectRecords<Client>(QStringLiteral("SELECT * FROM clients WHERE id = ?"), { id });
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

qint64 ClientDB::create(const Client& record) const { return sql::insert(tableName, record.toMap()); }

int ClientDB::update(const Client& record) const
{
    // A client without id passes a null key to updateById.
    return sql::updateById(tableName, record.toMap(), record.id ? QVariant(*record.id) : QVariant());
}

int ClientDB::remove(qint64 id) const { return sql::deleteById(tableName, id); }

} // namespace velmora
