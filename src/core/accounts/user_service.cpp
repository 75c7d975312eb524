/*
 * Each call opens a new UserDB and hands it the list, save or removal, so no database state is
 * kept between the users screen's calls.
 */
#include "accounts/user_service.h"

#include "accounts/user_db.h"
#include "database/save_record.h"

namespace velmora::users {

QList<User> loadUsers() { return UserDB().getAllUsers(); }
void saveUser(const User& user) { saveRecord<UserDB>(user); }
void removeUser(qint64 id) { UserDB().remove(id); }

} // namespace velmora::users
