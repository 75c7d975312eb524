#include "backups/backup_restorer.h"

#include "accounts/user.h"
#include "backups/backup_db.h"
#include "backups/backup_extractor.h"
#include "catalogue/registre_stocks_db.h"
#include "database/database_error.h"
#include "database/sql.h"
#include "expenses/registre_depenses_db.h"
#include "records/record_support.h"
#include "reporting/registre_activite_db.h"
#include "requests/registre_demandes_db.h"
#include "sales/registre_ventes_db.h"
#include "util/background_job.h"
#include "util/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSet>

#include <unordered_map>

namespace velmora {

namespace {

struct RestoreFailure {
    QString text;
};

// Whether the keys of row are exactly columns (whose names are distinct), without building the
// list of the row's keys.
bool hasExactly(const QJsonObject& row, const QStringList& columns)
{
    if (row.size() != columns.size())
        return false;
    for (const QString& c : columns)
        if (!row.contains(c))
            return false;
    return true;
}

// Outside text echoed in a message: short, on one line.
QString shown(const QString& text)
{
    QString s = text.left(60);
    for (QChar& c : s)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return text.size() > 60 ? s + QStringLiteral("…") : s;
}

// " (id 12)" when the row carries a readable id.
QString idSuffix(const QJsonObject& row)
{
    const QJsonValue id = row.value(QLatin1String("id"));
    if (id.isDouble())
        return QStringLiteral(" (id %1)").arg(id.toVariant().toString());
    if (id.isString())
        return QStringLiteral(" (id %1)").arg(shown(id.toString()));
    return {};
}

QVariant bindable(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool() ? 1 : 0;
    case QJsonValue::Double:
        return v.toVariant(); // qint64 when the number was written as an integer
    case QJsonValue::String:
        return v.toString();
    default:
        return QVariant();
    }
}

void clearTables(const BackupDB& db)
{
    for (const QString& table : BackupRestorer::clearOrder()) {
        if (!db.tableExists(table)) {
            Log::raw(QStringLiteral("⚠️ Table %1 n'existe pas, ignorée").arg(table));
            continue;
        }
        try {
            db.clearTable(table);
        } catch (const DatabaseError& e) {
            Log::raw(QStringLiteral("❌ Erreur lors de la suppression de la table %1: %2").arg(table, e.message()));
            throw RestoreFailure { QStringLiteral("%1: %2").arg(table, e.message()) };
        }
        Log::raw(QStringLiteral("✅ Table %1 vidée avec succès").arg(table));
    }
}

// Inserts the rows of one table. Consecutive rows with the same columns go in multi-row
// statements (far fewer executions than one per row); when such a statement fails, its rows are
// tried one by one so that the error names the row at fault.
class TableWriter {
public:
    TableWriter(QSqlDatabase& db, const QString& table)
        : m_db(db)
        , m_table(table)
    {
    }

    void write(const QJsonArray& rows, JobProgress* progress)
    {
        QStringList columns;
        QList<QJsonObject> pending;
        for (const QJsonValue& element : rows) {
            QJsonObject row = element.toObject();
            if (!hasExactly(row, columns) || pending.size() == batchSize(columns)) {
                flush(columns, pending, progress);
                columns = row.keys(); // checked against the local table beforehand
            }
            pending.append(std::move(row));
        }
        flush(columns, pending, progress);
    }

private:
    static int batchSize(const QStringList& columns) { return columns.isEmpty() ? 1 : std::max<int>(1, 500 / columns.size()); }

    sql::RowInsert& statement(const QStringList& columns, qsizetype rows)
    {
        const QString key = columns.join(QLatin1Char(',')) + QLatin1Char('#') + QString::number(rows);
        auto it = m_statements.find(key);
        if (it != m_statements.end())
            return it->second;
        try {
            return m_statements.try_emplace(key, m_db, m_table, columns, rows).first->second;
        } catch (const DatabaseError& e) {
            throw RestoreFailure { QStringLiteral("%1: %2").arg(m_table, e.message()) };
        }
    }

    bool exec(const QStringList& columns, const QList<QJsonObject>& rows, qsizetype from, qsizetype count, QString* error)
    {
        sql::RowInsert& q = statement(columns, count);
        int i = 0;
        for (qsizetype r = from; r < from + count; ++r)
            for (const QString& c : columns)
                q.bind(i++, bindable(rows.at(r).value(c)));
        return q.exec(error);
    }

    void flush(const QStringList& columns, QList<QJsonObject>& rows, JobProgress* progress)
    {
        if (rows.isEmpty())
            return;
        QString error;
        if (!exec(columns, rows, 0, rows.size(), &error)) {
            // The statement failed as a whole: find the row at fault.
            for (qsizetype r = 0; r < rows.size(); ++r) {
                if (rows.size() == 1 || !exec(columns, rows, r, 1, &error)) {
                    Log::raw(
                        QStringLiteral("❌ Erreur lors de la restauration d'un enregistrement dans %1: %2").arg(m_table, error));
                    throw RestoreFailure {
                        QStringLiteral("%1: enregistrement%2 refusé: %3").arg(m_table, idSuffix(rows.at(r)), error)
                    };
                }
            }
            throw RestoreFailure { QStringLiteral("%1: %2").arg(m_table, error) };
        }
        if (progress)
            progress->done.fetch_add(rows.size());
        rows.clear();
    }

    QSqlDatabase& m_db;
    QString m_table;
    std::unordered_map<QString, sql::RowInsert> m_statements;
};

} // namespace

const QStringList& BackupRestorer::clearOrder()
{
    static const QStringList names {
        QStringLiteral("clotures"),
        QStringLiteral("payments"),
        QStringLiteral("stocks"),
        QStringLiteral("users"),
        QStringLiteral("depenses"),
        QStringLiteral("demande_details"),
        QStringLiteral("demandes"),
        QStringLiteral("vente_details"),
        QStringLiteral("ventes"),
        QStringLiteral("fournisseurs"),
        QStringLiteral("clients"),
        QStringLiteral("produits"),
        QStringLiteral("categories"),
    };
    return names;
}

QJsonObject BackupRestorer::tableMap(const QJsonObject& body)
{
    const QJsonValue inner = body.value(QLatin1String("data"));
    if (inner.isObject())
        return inner.toObject();
    QJsonObject tables = body;
    for (const char* key : { "metadata", "backup_info", "status", "message", "data" })
        tables.remove(QLatin1String(key));
    return tables;
}

std::optional<QString> BackupRestorer::check(QSqlDatabase& db, const QJsonObject& tables, qint64* rowCount)
{
    const QStringList& allowed = BackupExtractor::tables();
    qint64 rows = 0;
    for (auto t = tables.begin(); t != tables.end(); ++t) {
        const QString table = t.key();
        if (!allowed.contains(table))
            return QStringLiteral("table non restaurable: « %1 »").arg(shown(table));
        if (!t.value().isArray())
            return QStringLiteral("les données de %1 ne sont pas une liste").arg(table);
        const QStringList columnList = BackupDB(db).columnNames(table);
        if (columnList.isEmpty())
            return QStringLiteral("la table %1 est absente de la base").arg(table);
        const QSet<QString> columns(columnList.begin(), columnList.end());
        const QJsonArray list = t.value().toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (!list.at(i).isObject())
                return QStringLiteral("%1: l'élément n° %2 n'est pas un objet").arg(table).arg(i + 1);
            const QJsonObject row = list.at(i).toObject();
            // The row's keys are all local columns when as many columns as it has keys are found in it.
            qsizetype known = 0;
            for (const QString& c : columnList)
                known += row.contains(c) ? 1 : 0;
            if (known != row.size()) {
                for (const QString& key : row.keys())
                    if (!columns.contains(key))
                        return QStringLiteral("%1: colonne inconnue « %2 »%3").arg(table, shown(key), idSuffix(row));
            }
            for (auto c = row.constBegin(); c != row.constEnd(); ++c)
                if (c.value().isArray() || c.value().isObject())
                    return QStringLiteral("%1: valeur invalide pour la colonne %2%3").arg(table, c.key(), idSuffix(row));
        }
        rows += list.size();
    }
    // A body that lacks a table would leave it empty, and one without an account able to log in
    // as administrator would lock the shop out of its own program: both are refused whole.
    QStringList missing;
    for (const QString& table : allowed)
        if (!tables.contains(table) && !BackupExtractor::isOptional(table))
            missing << table;
    if (!missing.isEmpty())
        return QStringLiteral("la sauvegarde est incomplète, %1: %2")
            .arg(missing.size() == 1 ? QStringLiteral("table absente") : QStringLiteral("tables absentes"),
                missing.join(QStringLiteral(", ")));
    if (!hasActiveAdministrator(tables.value(QLatin1String("users")).toArray()))
        return QStringLiteral("la table users de la sauvegarde ne contient aucun administrateur actif: après la "
                              "restauration, personne ne pourrait gérer les comptes");
    if (rowCount)
        *rowCount = rows;
    return std::nullopt;
}

bool BackupRestorer::hasActiveAdministrator(const QJsonArray& users)
{
    for (const QJsonValue& row : users) {
        try {
            // As the program will read it after the restore: a name, a digest it can check.
            QVariantMap map;
            const QJsonObject object = row.toObject();
            for (auto c = object.begin(); c != object.end(); ++c)
                map.insert(c.key(), bindable(c.value())); // as the row will be stored
            const User u = User::fromMap(map);
            if (u.role == UserRole::admin && u.isActive && !u.username.isEmpty() && User::isDigest(u.password))
                return true;
        } catch (const RecordError&) {
            continue;
        }
    }
    return false;
}

BackupRestorer::Outcome BackupRestorer::apply(
    QSqlDatabase& db, const QJsonObject& body, const QString& safetyCopyPath, JobProgress* progress)
{
    Outcome outcome;
    const QJsonObject tables = tableMap(body);
    qint64 rows = 0;
    if (const std::optional<QString> refused = check(db, tables, &rows)) {
        outcome.error = *refused;
        return outcome;
    }
    if (progress)
        progress->total = rows;

    const BackupDB data(db);
    try {
        data.beginImmediate();
    } catch (const DatabaseError& e) {
        outcome.error = QStringLiteral("base de données occupée: %1").arg(e.message());
        return outcome;
    }
    bool copied = false;
    std::optional<QString> failure;
    try {
        if (!safetyCopyPath.isEmpty()) {
            // No other connection can write while the lock is held and this one has not written
            // yet: the file on disk is a consistent database.
            if (!QFile::copy(db.databaseName(), safetyCopyPath))
                throw RestoreFailure { QStringLiteral("impossible de copier la base actuelle vers %1").arg(safetyCopyPath) };
            copied = true;
        }
        Log::raw(QStringLiteral("🔄 Début de la transaction de restauration"));
        // The indexes declared on the tables are dropped and built again once the rows are in,
        // which is much faster than keeping them up to date row by row.
        const QList<QPair<QString, QString>> indexes = data.declaredIndexes(clearOrder());
        for (const auto& index : indexes)
            data.dropIndex(index.first);
        // The registers' models are built once from the restored rows rather than kept up to
        // date row by row.
        RegistreVentesDB::drop(db);
        RegistreStocksDB::drop(db);
        RegistreDepensesDB::drop(db);
        RegistreDemandesDB::drop(db);
        RegistreActiviteDB::drop(db);
        clearTables(data);
        Log::raw(QStringLiteral("✅ Tables vidées, début de la restauration"));
        for (auto t = tables.begin(); t != tables.end(); ++t) {
            Log::raw(QStringLiteral("🔄 Traitement de la table: %1").arg(t.key()));
            const QJsonArray list = t.value().toArray();
            if (list.isEmpty())
                Log::raw(QStringLiteral("⚠️ Aucune donnée à restaurer pour la table %1").arg(t.key()));
            else
                TableWriter(db, t.key()).write(list, progress);
            Log::raw(QStringLiteral("✅ Restauration terminée pour la table %1").arg(t.key()));
        }
        for (const auto& index : indexes)
            data.createIndex(index.second);
        RegistreVentesDB::ensure(db);
        RegistreStocksDB::ensure(db);
        RegistreDepensesDB::ensure(db);
        RegistreDemandesDB::ensure(db);
        RegistreActiviteDB::ensure(db);
        data.commit();
        Log::raw(QStringLiteral("✅ Transaction de restauration terminée"));
    } catch (const RestoreFailure& f) {
        failure = f.text;
    } catch (const DatabaseError& e) {
        failure = e.message();
    }
    if (failure) {
        data.rollback();
        if (copied)
            QFile::remove(safetyCopyPath);
        Log::raw(QStringLiteral("🔄 Restauration annulée, les données actuelles sont conservées"));
        outcome.error = *failure;
        return outcome;
    }
    outcome.success = true;
    outcome.safetyCopy = safetyCopyPath;
    return outcome;
}

QString BackupRestorer::safetyCopyPath(const QString& databasePath, const QDateTime& now)
{
    const QFileInfo info(databasePath);
    const QString base = info.dir().filePath(
        QStringLiteral("%1-avant-restauration-%2").arg(info.completeBaseName(), now.toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString path = base + suffix;
    for (int n = 2; QFile::exists(path); ++n)
        path = QStringLiteral("%1-%2%3").arg(base).arg(n).arg(suffix);
    return path;
}

} // namespace velmora
