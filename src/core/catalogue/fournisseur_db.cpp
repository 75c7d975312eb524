/*
 * Sets up the supplier store on the fournisseurs table with its schema.
 */
#include "catalogue/fournisseur_db.h"

#include "database/schema.h"

namespace velmora {

FournisseurDB::FournisseurDB()
    : ContactDB(QStringLiteral("fournisseurs"), schema::fournisseurs(), QStringLiteral("FournisseurDB"))
{
}

} // namespace velmora
