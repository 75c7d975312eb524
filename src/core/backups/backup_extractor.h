#pragma once

#include "backups/backup.h"

#include <QSqlDatabase>
#include <QStringList>

namespace velmora {

struct JobProgress;

// Reads the business tables for a backup.
class BackupExtractor {
public:
    // The twelve tables of a backup, in the order they are sent. The shop profile is not one.
    static const QStringList& tables();

    // Every row of each table, all columns, encoded as JSON. A table that cannot be read is
    // skipped with a console line; the others still go. Reads inside one read transaction so the
    // tables agree with each other. progress (optional) counts rows.
    static QList<BackupData> extractAllData(QSqlDatabase& db, JobProgress* progress = nullptr);
};

} // namespace velmora
