/*
 * Declares the data access for clients: table creation, reads of all rows or of one by id, and
 * insert, update and delete by id.
 */
#pragma once

#include "models/contact.h"

#include <QList>
#include <QSqlDatabase>

#include <optional>

namespace velmora {

class ClientDB {
public:
    const QString tableName = QStringLiteral("clients");

    void createTable(QSqlDatabase& db) const;
    QList<Client> getAllClients() const; // unreadable rows left out, with a warning
    std::optional<Client> getClientById(qint64 id) const;
    qint64 create(const Client& record) const;
    int update(const Client& record) const;
    int remove(qint64 id) const;
};

} // namespace velmora
