#include "backups/local_copy_db.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <unistd.h>
#endif

#include <chrono>
#include <thread>

namespace velmora {

namespace {

// One connection, closed on every path.
class Connection {
public:
    Connection(const QString& path, int flags)
    {
        m_rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
        if (m_rc != SQLITE_OK)
            m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(m_rc));
    }
    ~Connection() { sqlite3_close_v2(m_db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool ok() const { return m_rc == SQLITE_OK; }
    int code() const { return m_rc & 0xff; }
    QString error() const { return m_error; }
    sqlite3* handle() const { return m_db; }
    QString lastError() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

private:
    sqlite3* m_db = nullptr;
    int m_rc = SQLITE_OK;
    QString m_error;
};

LocalCopyDB::Result failure(int rc, const QString& message) { return { false, rc & 0xff, message }; }

bool syncHandle(int handle)
{
#if defined(Q_OS_WIN)
    return _commit(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}

} // namespace

LocalCopyDB::Result LocalCopyDB::onlineCopy(const QString& source, const QString& target, const Options& options)
{
    // The source is only read; a read-write handle can still roll back a journal left by a crash.
    Connection from(source, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (!from.ok())
        return failure(from.code(), from.error());
    Connection to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    if (!to.ok())
        return failure(to.code(), to.error());
    // No waiting inside a step: a busy source is retried here, between steps, without any lock.
    sqlite3_busy_timeout(from.handle(), 0);
    // The last step commits the copy while it still reads the source: without a journal or a
    // sync that commit is quick even on a slow key, and a sale never waits for it. The file is
    // synced once the source is let go (a copy cut short is never renamed, so it needs no journal).
    sqlite3_exec(to.handle(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);

    sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!backup)
        return failure(sqlite3_errcode(to.handle()), to.lastError());
    const int pages = options.pagesPerStep > 0 ? options.pagesPerStep : 256;
    QElapsedTimer busySince;
    QFile written(target);
    int sinceSync = 0;
    int rc = SQLITE_OK;
    for (;;) {
        rc = sqlite3_backup_step(backup, pages);
        if (rc == SQLITE_DONE)
            break;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // A writer holds the source: let it finish.
            if (!busySince.isValid())
                busySince.start();
            else if (busySince.elapsed() > options.busyLimitMs)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        if (rc != SQLITE_OK)
            break;
        busySince.invalidate();
        if (options.syncEverySteps > 0 && ++sinceSync >= options.syncEverySteps) {
            sinceSync = 0;
            if (!written.isOpen())
                written.open(QIODevice::ReadWrite);
            if (written.isOpen())
                syncHandle(written.handle());
        }
        if (options.between)
            options.between();
        else
            std::this_thread::yield();
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        const QString message = rc == SQLITE_BUSY || rc == SQLITE_LOCKED
            ? QStringLiteral("la base est restée occupée trop longtemps")
            : QString::fromUtf8(sqlite3_errstr(rc));
        return failure(rc, message);
    }
    // The error of the finishing write, if any, stays on the destination.
    const int last = sqlite3_errcode(to.handle());
    if (last != SQLITE_OK && last != SQLITE_DONE)
        return failure(last, to.lastError());
    return { true, SQLITE_OK, {} };
}

bool LocalCopyDB::syncFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && syncHandle(file.handle());
}

QString LocalCopyDB::integrityCheck(const QString& path, bool full)
{
    Connection db(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    if (!db.ok())
        return db.error();
    sqlite3_stmt* statement = nullptr;
    const char* pragma = full ? "PRAGMA integrity_check(20)" : "PRAGMA quick_check(20)";
    if (sqlite3_prepare_v2(db.handle(), pragma, -1, &statement, nullptr) != SQLITE_OK)
        return db.lastError();
    QStringList findings;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        findings << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        return db.lastError();
    return findings.isEmpty() ? QStringLiteral("aucun résultat") : findings.join(QStringLiteral("; "));
}

qint64 LocalCopyDB::countSales(const QString& path)
{
    Connection db(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    if (!db.ok())
        return -1;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.handle(), "SELECT COUNT(*) FROM ventes", -1, &statement, nullptr) != SQLITE_OK)
        return -1;
    qint64 count = -1;
    if (sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return count;
}

} // namespace velmora
