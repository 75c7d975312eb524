#pragma once

#include "backups/backup.h"

#include <QSqlDatabase>
#include <QStringList>

namespace velmora {

struct JobProgress;

// Reads the business tables for a backup.
class BackupExtractor {
public:
    // The tables of a backup, in the order they are sent: the twelve business tables, then the
    // day's closings. The shop profile is not one.
    static const QStringList& tables();
    // Whether a backup may lack the table: the closings, which older files and backups do not
    // have (restored as none).
    static bool isOptional(const QString& table);

    // Every row of each table, all columns, encoded as JSON. A table that cannot be read is
    // skipped with a console line; the others still go. Reads inside one read transaction so the
    // tables agree with each other. progress (optional) counts rows.
    static QList<BackupData> extractAllData(QSqlDatabase& db, JobProgress* progress = nullptr);
};

} // namespace velmora
