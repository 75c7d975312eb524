#pragma once

#include "accounts/user.h"

#include <QList>

namespace velmora::users {

// What the users screen reads and writes (the checks before a write are in user_rules). The list
// leaves out a row it cannot read (with a warning); every failure throws DatabaseError.
QList<User> loadUsers();
// Creates the account when it has no id, otherwise updates it (its password already a digest).
void saveUser(const User& user);
void removeUser(qint64 id);

} // namespace velmora::users
