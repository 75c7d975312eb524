#pragma once

#include "documents/export_table.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace velmora {

// One kind of record that can be exported.
struct ExportModel {
    QString key; // "produits", ...
    QString name; // "Produits"
    QString description;
    QString icon; // Material icon name
};

// Called while a file is written with the rows done so far and the total; returning false
// stops the export (nothing is left under the target name).
using ExportProgress = std::function<bool(qsizetype done, qsizetype total)>;

// Whole tables saved as an Excel workbook or a CSV file. Reading runs on the caller's
// thread (data access); the conversions and file writes touch no database and may run on a
// worker thread.
class ExportService {
public:
    enum class Format { Excel, Csv };

    // The ten models, in the order of the selection list.
    static const QList<ExportModel>& models();
    // "name", "description", "icon"; "Inconnu" / "Modèle non reconnu" for an unknown key.
    static QVariantMap getModelInfo(const QString& key);

    // Every record of the model, columns in the order the record writes them; users lose
    // their password column. Throws ExportError for an unknown key, DatabaseError on a read.
    static ExportTable getModelData(const QString& key);

    // A value's text form: 1500.0 for a real, the digits of an integer, "" for null.
    static QString cellText(const QVariant& value);

    // The workbook's bytes: one sheet "Sheet1", a bold centred header on #E8F5E8, every
    // other cell a text. An empty table gives a workbook whose sheet is empty.
    static QByteArray convertToExcel(const ExportTable& table); // throws ExportError
    // Quoted UTF-8 CSV without byte-order mark, "\n" after every line; empty for no rows.
    static QByteArray convertToCSV(const ExportTable& table);

    // Writes the file in one go: a failure or a stop leaves whatever was at the path before
    // (or nothing). Returns false when the progress callback stopped it; throws ExportError.
    static bool writeFile(const ExportTable& table, Format format, const QString& path, const ExportProgress& progress = {});

    static QString extension(Format format); // "xlsx", "csv"
    // "{key}_{milliseconds}.{extension}", from the clock.
    static QString proposedFileName(const QString& key, Format format);

private:
    static bool writeExcel(const ExportTable& table, const QString& path, const ExportProgress& progress);
    static bool writeCsv(const ExportTable& table, const QString& path, const ExportProgress& progress);
};

} // namespace velmora
