#pragma once

#include <QString>

namespace velmora::startup {

// What the data store's preparation left for the first screen.
struct Outcome {
    bool ready = true; // false: start-up stops at the error screen, the file untouched
    QString message; // French text of the error screen when not ready
    bool reset = false; // the database was recreated
    QString keptCopy; // where the old file was kept by the reset (empty: there was none)
};

// Checks the SQLite engine, then verifies the users table, which opens and if need be creates,
// upgrades or repairs the database. The database is recreated (its old file kept aside) only
// when SQLite reports the file as not a database or corrupt, or when the users table cannot be
// repaired; a file that is busy, locked, unreachable for now or from a newer program is left
// as it is and the outcome is not ready. A failed reset is logged and start-up goes on.
Outcome prepareDataStore();

// The French text of the start-up error screen for a failure of the data store.
QString failureMessage(const std::exception& error);

// The French text that tells the user, on the first screen, that the database was recreated.
QString resetNotice(const QString& keptCopy);

} // namespace velmora::startup
