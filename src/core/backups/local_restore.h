#pragma once

#include "backups/backup_service.h"

namespace velmora {

// Restores a local copy into the open database: the copy's twelve tables are read on a
// background thread (read-only) into a restore body, which then goes through the same restore as
// a server backup (BackupService::applyBackupData: checked whole, the current file kept aside,
// one transaction). The shop profile stays as it is.
void restoreLocalCopy(
    const QString& copyPath, QObject* context, std::function<void(BackupResult)> done, BackupService::Progress progress = {});

} // namespace velmora
