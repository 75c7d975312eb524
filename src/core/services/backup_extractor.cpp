/*
 * Dumps a fixed list of tables into BackupData, one JSON array of row objects per table. All reads
 * run between a BEGIN and a COMMIT. When progress is given, its total is set first from COUNT(*)
 * of each table, and each table read then advances done. A table that fails to read is logged and
 * left out of the result, and the remaining tables are still read.
 */
#include "services/backup_extractor.h"

#include "database/database_error.h"
#include "util/background_job.h"
#include "util/json_writer.h"
#include "util/log.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velmora {

namespace {

BackupData readTable(QSqlDatabase& db, const QString& table, JobProgress* progress)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table)))
        throw DatabaseError::fromSql(query.lastError());
    const QSqlRecord record = query.record();
    const int count = record.count();
    QList<QByteArray> keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i)
        keys << JsonWriter::encodedKey(record.fieldName(i));

    BackupData out;
    out.tableName = table;
    out.rowsJson.clear();
    JsonWriter w(&out.rowsJson);
    w.beginArray();
    qint64 rows = 0;
    while (query.next()) {
        w.beginObject();
        for (int i = 0; i < count; ++i) {
            w.rawKey(keys.at(i));
            w.value(query.value(i));
        }
        w.endObject();
        // Progress advances in steps of 2048 rows. Example: 5000 rows add 2048 twice in the loop,
        // then 904 after it.
        if (++rows % 2048 == 0 && progress)
            progress->done.fetch_add(2048);
    }
    // next() returns false both at the end and on an error, so the last error tells the two apart
    // before the array is closed.
    if (query.lastError().isValid())
        throw DatabaseError::fromSql(query.lastError());
    w.endArray();
    if (progress)
        progress->done.fetch_add(rows % 2048);
    out.recordCount = rows;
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
    };
    return names;
}

QList<BackupData> BackupExtractor::extractAllData(QSqlDatabase& db, JobProgress* progress)
{
    QSqlQuery(db).exec(QStringLiteral("BEGIN"));
    if (progress) {
        qint64 total = 0;
        for (const QString& table : tables()) {
            QSqlQuery count(db);
            // A table whose count fails adds nothing to the total, so done can end above the
            // total.
            if (count.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)) && count.next())
                total += count.value(0).toLongLong();
        }
        progress->total = total;
    }
    QList<BackupData> out;
    for (const QString& table : tables()) {
        try {
            out << readTable(db, table, progress);
        } catch (const std::exception& e) {
            Log::raw(
                QStringLiteral("Erreur lors de l'extraction de la table %1: %2").arg(table, QString::fromStdString(e.what())));
        }
    }
    QSqlQuery(db).exec(QStringLiteral("COMMIT"));
    return out;
}

} // namespace velmora
