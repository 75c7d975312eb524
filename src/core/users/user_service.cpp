/*
 * Loads, saves and deletes users, forwarding each call to a fresh UserDB instance.
 */
#include "users/user_service.h"

#include "database/save_record.h"
#include "database/user_db.h"

namespace velmora::users {

QList<User> loadUsers() { return UserDB().getAllUsers(); }
void saveUser(const User& user) { saveRecord<UserDB>(user); }
void removeUser(qint64 id) { UserDB().remove(id); }

} // namespace velmora::users
