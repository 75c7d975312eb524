#pragma once

namespace velmora::startup {

// Checks the SQLite engine (throws DatabaseError when it is missing or broken), then verifies
// the users table, which opens and if need be creates or upgrades the database; a failed
// verification falls back to the full reset, whose own failure is logged and ignored.
void prepareDataStore();

} // namespace velmora::startup
