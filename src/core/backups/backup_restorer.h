#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QStringList>

#include <optional>

namespace velmora {

struct JobProgress;

// Writes a restore body into the database: all of it or nothing.
//
// The body is checked whole before anything is cleared: it must hold the twelve tables of a
// backup (the day's closings may be absent, from an older backup) and no other, each a list of objects whose keys are columns of
// that local table, every value a JSON scalar, and its users an active administrator. Names written into SQL only ever come from
// the local table's own column list; values are always bound. Then, inside one transaction, the database file is copied aside,
// the tables are emptied (the closings too) and the rows inserted; any failure rolls the whole restore back. The shop profile is
// never touched.
class BackupRestorer {
public:
    struct Outcome {
        bool success = false;
        QString error; // names the table and, where there is one, the column or the row's id
        QString safetyCopy; // where the previous database was copied (success only)
    };

    // The order in which the tables are emptied.
    static const QStringList& clearOrder();

    // The map of tables in a restore body: its "data" object when it has one, else the body
    // without the keys "metadata", "backup_info", "status", "message" and "data".
    static QJsonObject tableMap(const QJsonObject& body);

    // The reason the table map cannot be restored, or nothing. rows receives the number of rows.
    // Besides the shape of each table, the map must hold all twelve tables, and its users at
    // least one active administrator that can log in.
    static std::optional<QString> check(QSqlDatabase& db, const QJsonObject& tables, qint64* rows = nullptr);
    // Whether the rows of users hold an active administrator with a user name and a digest.
    static bool hasActiveAdministrator(const QJsonArray& users);

    // Restores body over db. When safetyCopyPath is not empty, the database file is copied there
    // once the write lock is held and before anything changes; a failed restore removes it.
    static Outcome apply(
        QSqlDatabase& db, const QJsonObject& body, const QString& safetyCopyPath = {}, JobProgress* progress = nullptr);

    // A name not yet taken for the dated copy, beside the database file.
    static QString safetyCopyPath(const QString& databasePath, const QDateTime& now);
};

} // namespace velmora
