#include "database/client_db.h"

#include "database/schema.h"
#include "database/sql.h"

namespace velmora {

void ClientDB::createTable(QSqlDatabase& db) const { sql::exec(db, schema::clients()); }

QList<Client> ClientDB::getAllClients() const
{
    QList<Client> out;
    for (const auto& row : sql::selectMaps(QStringLiteral("SELECT * FROM clients")))
        out << Client::fromMap(row);
    return out;
}

std::optional<Client> ClientDB::getClientById(qint64 id) const
{
    const auto rows = sql::selectMaps(QStringLiteral("SELECT * FROM clients WHERE id = ?"), { id });
    if (rows.isEmpty())
        return std::nullopt;
    return Client::fromMap(rows.first());
}

qint64 ClientDB::create(const Client& record) const { return sql::insert(tableName, record.toMap()); }

int ClientDB::update(const Client& record) const
{
    return sql::updateById(tableName, record.toMap(), record.id ? QVariant(*record.id) : QVariant());
}

int ClientDB::remove(qint64 id) const { return sql::deleteById(tableName, id); }

} // namespace velmora
