/*
 * Declares the client register as a contact register whose two reads forward to getAll and
 * getById.
 */
#pragma once

#include "database/contact_db.h"

namespace velmora {

class ClientDB : public ContactDB<Client> {
public:
    ClientDB();
    QList<Client> getAllClients() const { return getAll(); }
    std::optional<Client> getClientById(qint64 id) const { return getById(id); }
};

} // namespace velmora
