#pragma once

#include <QString>

#include <functional>

namespace velmora {

// The statements of a local copy, through SQLite's own interface on connections of their own
// (Qt's driver does not offer the online backup). Safe to call from any thread.
class LocalCopyDB {
public:
    struct Result {
        bool ok = false;
        int code = 0; // SQLite's primary result code of the failure
        QString error; // SQLite's message
    };

    struct Options {
        int pagesPerStep = 256;
        // Called between two steps, while no lock is held on the source; a writer waiting for
        // the source gets it then.
        std::function<void()> between;
        // How long the source may stay busy before the copy gives up.
        int busyLimitMs = 60000;
        // The copy is written through to its disk every so many steps, so that little of it
        // waits in the system's cache: a sale's commit syncs its own file, and on some file
        // systems (ext4) that also writes out whatever else is pending. 0: only at the end.
        int syncEverySteps = 4;
    };

    // Copies the database at source into a new file at target with the online backup interface,
    // a few pages per step: a consistent snapshot, taken while other connections keep writing
    // (a write between two steps makes the copy start again from its first page). target must
    // not exist.
    static Result onlineCopy(const QString& source, const QString& target, const Options& options);
    static Result onlineCopy(const QString& source, const QString& target) { return onlineCopy(source, target, Options {}); }

    // Writes the file's data through to its disk (a key that is pulled out keeps a whole copy).
    static bool syncFile(const QString& path);

    // "ok" when PRAGMA integrity_check finds nothing, else its first findings (or why the file
    // could not be read), on a read-only connection of its own.
    // With full false, PRAGMA quick_check: the pages, the b-trees and the records, not whether
    // each index matches its table (a fraction of the time on a large file).
    static QString integrityCheck(const QString& path, bool full = true);

    // The number of sales of the database at path; -1 when it cannot be read.
    static qint64 countSales(const QString& path);
};

} // namespace velmora
