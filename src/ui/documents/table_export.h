#pragma once

#include "documents/export_service.h"

#include <QObject>

class QWidget;

namespace velmora::ui {

// Saves a table a screen shows as an Excel workbook or a CSV file through the export service:
// the save dialog proposes "{key}_{milliseconds}.{extension}" in the documents folder, the file
// is written on a worker thread, and the outcome shows over the anchor: "Export réussi ! Fichier
// sauvegardé: {path}" (or "Export Excel réussi ! …") in green, "Export annulé" (or "Export Excel
// annulé") in orange when the dialog is cancelled, "Erreur lors de l'export: {error}" in red.
class TableExport : public QObject {
    Q_OBJECT
public:
    // Starts the export; the object lives until it is over. Returns null when cancelled.
    static TableExport* run(QWidget* anchor, ExportTable table, ExportService::Format format, const QString& key);

Q_SIGNALS:
    // The saved file's path, empty after an error.
    void finished(const QString& path);

private:
    explicit TableExport(QWidget* anchor);
};

} // namespace velmora::ui
