/*
 * Runs one table export. It asks for a destination path, fixes the extension, then starts an
 * ExportJob owned by a TableExport object parented to the anchor. When the job finishes, the
 * outcome is shown as a toast while the anchor still exists, errors are logged, finished() is
 * emitted with the path, and the exporter deletes itself.
 */
#include "ui/documents/table_export.h"

#include "documents/export_job.h"
#include "ui/components/dialogs.h"
#include "ui/components/toast.h"
#include "util/log.h"
#include "util/paths.h"

#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace velmora::ui {

// Parented to the anchor, so the exporter, and the job it owns, is destroyed along with the
// anchor.
TableExport::TableExport(QWidget* anchor)
    : QObject(anchor)
{
}

TableExport* TableExport::run(QWidget* anchor, ExportTable table, ExportService::Format format, const QString& key)
{
    const bool excel = format == ExportService::Format::Excel;
    const QString extension = ExportService::extension(format);
    QString path = Dialogs::saveFileName(anchor->window(),
        excel ? QStringLiteral("Sauvegarder le fichier Excel") : QStringLiteral("Sauvegarder le fichier CSV"),
        Paths::documentsDir() + QLatin1Char('/') + ExportService::proposedFileName(key, format),
        excel ? QStringLiteral("Classeur Excel (*.xlsx)") : QStringLiteral("Fichier CSV (*.csv)"));
    if (path.isEmpty()) {
        Toast::warning(anchor, excel ? QStringLiteral("Export Excel annulé") : QStringLiteral("Export annulé"));
        return nullptr;
    }
    // The extension check ignores case: "ventes.CSV" is kept, "ventes" becomes "ventes.csv" and
    // "ventes.txt" becomes "ventes.txt.csv".
    if (QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + extension;

    auto* exporter = new TableExport(anchor);
    auto* job = new ExportJob(std::move(table), format, path, exporter);
    // The toast is shown only if the anchor widget still exists when the job finishes.
    QPointer<QWidget> shown(anchor);
    connect(job, &ExportJob::finished, exporter, [exporter, job, shown, excel](bool ok, const QString& error) {
        // On failure the path is empty, which is what finished() reports.
        const QString saved = ok ? job->path() : QString();
        if (shown) {
            if (ok)
                Toast::success(shown,
                    (excel ? QStringLiteral("Export Excel réussi ! Fichier sauvegardé: %1")
                           : QStringLiteral("Export réussi ! Fichier sauvegardé: %1"))
                        .arg(saved));
            else
                Toast::failure(shown, QStringLiteral("Erreur lors de l'export"), error);
        }
        if (!ok)
            Log::error(QStringLiteral("ExportService"), QStringLiteral("Erreur lors de l'export: %1").arg(error));
        // Emitted before deleteLater, so listeners receive the signal while the exporter is still
        // alive.
        Q_EMIT exporter->finished(saved);
        exporter->deleteLater();
    });
    job->start();
    return exporter;
}

} // namespace velmora::ui
