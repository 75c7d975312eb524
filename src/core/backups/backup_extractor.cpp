/*
 * Turns the backed-up tables into one JSON array of row objects per table, for a backup, and
 * counts rows into an optional JobProgress. extractAllData opens a read transaction and sums the
 * row counts to set the progress total. It then passes each table, in tables() order, to
 * readTable, which streams the rows through a forward-only reader into a JsonWriter. A table that
 * throws is logged and left out, and the rest still follow.
 */
#include "backups/backup_extractor.h"

#include "backups/backup_db.h"
#include "util/background_job.h"
#include "util/json_writer.h"
#include "util/log.h"

#include <stdexcept>

namespace velmora {

namespace {

BackupData readTable(const BackupDB& db, const QString& table, JobProgress* progress)
{
    BackupDB::TableRows rows = db.rows(table);
    const QStringList columns = rows.columns();
    const int count = int(columns.size());
    // Each column key is encoded once per table and then reused for every row, instead of being
    // encoded again for each cell.
    QList<QByteArray> keys;
    keys.reserve(count);
    for (const QString& column : columns)
        keys << JsonWriter::encodedKey(column);

    BackupData out;
    out.tableName = table;
    out.rowsJson.clear();
    JsonWriter w(&out.rowsJson);
    w.beginArray();
    qint64 read = 0;
    while (rows.next()) {
        w.beginObject();
        for (int i = 0; i < count; ++i) {
            w.rawKey(keys.at(i));
            w.value(rows.value(i));
        }
        w.endObject();
        // Progress grows in steps of 2048 rows, which keeps atomic updates few. The remainder is
        // added after the loop, e.g. 5000 rows give two steps of 2048 and then 904.
        if (++read % 2048 == 0 && progress)
            progress->done.fetch_add(2048);
    }
    w.endArray();
    if (progress)
        progress->done.fetch_add(read % 2048);
    out.recordCount = read;
    return out;
}

} // namespace

const QStringList& BackupExtractor::tables()
{
    static const QStringList names {
        QStringLiteral("categories"),
        QStringLiteral("produits"),
        QStringLiteral("clients"),
        QStringLiteral("fournisseurs"),
        QStringLiteral("ventes"),
        QStringLiteral("vente_details"),
        QStringLiteral("demandes"),
        QStringLiteral("demande_details"),
        QStringLiteral("depenses"),
        QStringLiteral("users"),
        QStringLiteral("stocks"),
        QStringLiteral("payments"),
        QStringLiteral("clotures"),
    };
    return names;
}

bool BackupExtractor::isOptional(const QString& table) { return table == QLatin1String("clotures"); }

QList<BackupData> BackupExtractor::extractAllData(QSqlDatabase& connection, JobProgress* progress)
{
    const BackupDB db(connection);
    db.beginRead();
    if (progress) {
        qint64 total = 0;
        // An absent optional table counts as 0 here, because rowCount returns 0 when the count
        // fails.
        for (const QString& table : tables())
            total += db.rowCount(table);
        progress->total = total;
    }
    QList<BackupData> out;
    for (const QString& table : tables()) {
        // Only an optional table is skipped when it is missing. A missing required table reaches
        // readTable, and its throw is logged below.
        if (isOptional(table) && !db.tableExists(table))
            continue;
        try {
            out << readTable(db, table, progress);
        } catch (const std::exception& e) {
            Log::raw(
                QStringLiteral("Erreur lors de l'extraction de la table %1: %2").arg(table, QString::fromStdString(e.what())));
        }
    }
    db.endRead();
    return out;
}

} // namespace velmora
