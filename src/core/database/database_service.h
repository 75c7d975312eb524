#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace velmora {

inline constexpr int kSchemaVersion = 15;

// Path of data1.db in the application support folder, after copying the pre-filled asset
// there when the file does not exist yet.
QString prepareDatabase();

// Light holder of the one shared connection. Any number may exist; the first database()
// of the process opens the file and runs the version handling once.
class DatabaseService {
public:
    DatabaseService() = default;

    // The shared connection; the first call of the process opens the file. Throws
    // NewerDatabaseError, without changing the file, when its version is above kSchemaVersion.
    QSqlDatabase database();
    // Closes the shared connection and moves the database file, with its journal companions,
    // aside to data1.db.bak-<time>; the next database() starts a new file. Returns the path of
    // the kept copy (empty when there was no file).
    QString resetDatabase();

    // Opens and closes a throw-away in-memory database; throws DatabaseError when the
    // SQLite driver is missing or broken.
    static void checkEngine();

    // The creation hook: all thirteen tables, no index, no row. (The lookup indexes of
    // schema::lookupIndexes are made sure of after the version handling of every opening.)
    static void create(QSqlDatabase& db, int version);
    // The upgrade hook: the numbered migrations.
    static void upgrade(QSqlDatabase& db, int from, int to);

    static int userVersion(const QSqlDatabase& db);
    // Whether db is the shared connection (whose transactions go through Transaction).
    static bool isShared(const QSqlDatabase& db);

    // Where the pre-filled database is looked for (a Qt resource path by default).
    static void setAssetPath(const QString& path);

    // Closes the shared connection without touching the file (tests, restarts).
    static void closeShared();
    static bool isOpen();
    static int openCount(); // actual openings of the process, for tests

    // Runs body inside one transaction (a savepoint when nested); rolls back on throw.
    template <typename F> static auto transaction(F&& body);

    class Transaction;

private:
    QString m_connection;
};

// RAII transaction scope over the shared connection. The outermost scope issues BEGIN
// and COMMIT; inner scopes use savepoints. Destroyed without commit(): rolled back.
class DatabaseService::Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    int m_level = 0;
    bool m_done = false;
};

template <typename F> auto DatabaseService::transaction(F&& body)
{
    Transaction scope;
    if constexpr (std::is_void_v<decltype(body())>) {
        body();
        scope.commit();
    } else {
        auto result = body();
        scope.commit();
        return result;
    }
}

} // namespace velmora
