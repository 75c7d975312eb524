/*
 * Turns a local copy file into the same JSON body a server backup delivers and hands it to
 * BackupService::applyBackupData. A background job checks the copy, opens it and extracts every
 * table. It returns a ReadCopy to a continuation that either reports the failure through done or
 * starts the restore.
 */
#include "backups/local_restore.h"

#include "backups/backup_extractor.h"
#include "backups/local_copy_db.h"
#include "database/scoped_connection.h"
#include "util/background_job.h"
#include "util/json_writer.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>

namespace velmora {

namespace {
// Only one of the two is used: a non-empty failure wins and body is then ignored.
struct ReadCopy {
    QJsonObject body;
    QString failure;
};
} // namespace

void restoreLocalCopy(
    const QString& copyPath, QObject* context, std::function<void(BackupResult)> done, BackupService::Progress progress)
{
    std::function<ReadCopy(JobProgress&)> work = [copyPath](JobProgress& job) {
        ReadCopy read;
        if (!QFileInfo(copyPath).isFile()) {
            read.failure = QStringLiteral("copie introuvable: %1").arg(copyPath);
            return read;
        }
        // A damaged copy is never restored, not even in part.
        const QString check = LocalCopyDB::integrityCheck(copyPath);
        // Anything other than exactly "ok" stops here, so extraction never reads a damaged file;
        // the finding is cut to 200 characters for the message.
        if (check != QLatin1String("ok")) {
            read.failure = QStringLiteral("copie endommagée ou illisible: %1").arg(check.left(200));
            return read;
        }
        ScopedConnection connection(copyPath, true);
        if (!connection.isOpen()) {
            read.failure = QStringLiteral("copie illisible: %1").arg(connection.errorText());
            return read;
        }
        // The tables as a server sends them: {"table": [rows], ...}.
        QByteArray json;
        // Each table's raw row text is spliced into one object and parsed back, so a table whose
        // rowsJson is not valid JSON fails the whole read.
        JsonWriter w(&json);
        w.beginObject();
        for (const BackupData& table : BackupExtractor::extractAllData(connection.database(), &job)) {
            w.key(table.tableName);
            w.rawValue(table.rowsJson);
        }
        w.endObject();
        QJsonParseError error {};
        const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            read.failure = QStringLiteral("copie illisible: %1").arg(error.errorString());
        else
            read.body = doc.object();
        return read;
    };
    QPointer<QObject> guard(context);
    std::function<void(ReadCopy)> then = [guard, done, progress](const ReadCopy& read) {
        // If context was destroyed meanwhile, done is never called.
        if (!guard)
            return;
        if (!read.failure.isEmpty()) {
            BackupResult result;
            result.error = QStringLiteral("Erreur lors de la restauration: %1").arg(read.failure);
            done(result);
            return;
        }
        BackupService::applyBackupData(read.body, guard.data(), done, progress);
    };
    std::function<void(int, qint64, qint64)> report;
    // The job's first report argument is dropped; read and total go out as a Reading step.
    if (progress)
        report = [progress](int, qint64 read, qint64 total) { progress({ BackupProgress::Step::Reading, read, total }); };
    runInBackground(context, std::move(work), std::move(then), std::move(report));
}

} // namespace velmora
