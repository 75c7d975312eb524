/*
 * Creates the users table on a connection from schema::users().
 */
#include "database/user_db.h"

#include "database/schema.h"
#include "database/sql.h"

namespace velmora {

void UserDB::createTable(QSqlDatabase& db) const { sql::exec(db, schema::users()); }

} // namespace velmora
