/*
 * Binds the client register to the clients table and its schema.
 */
#include "sales/client_db.h"

#include "database/schema.h"

namespace velmora {

ClientDB::ClientDB()
    : ContactDB(QStringLiteral("clients"), schema::clients(), QStringLiteral("ClientDB"))
{
}

} // namespace velmora
