// Creating, listing, counting, restoring and deleting the backups of the session's account.
#include "api_server.h"
#include "restore_body.h"
#include "routes.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <charconv>

namespace velmora::server {

namespace {

// A missing value becomes JSON null instead of a missing key, so every listed key is always
// present.
QJsonValue nullable(const std::optional<QString>& text) { return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null); }

QJsonObject backupJson(const StoredBackup& b)
{
    // The id is sent as a string. size fills both taille and metadata.total_size, and
    // compression_ratio, success, error_message and boutique_nom are fixed values.
    return QJsonObject {
        { QStringLiteral("id"), QString::number(b.id) },
        { QStringLiteral("nom"), b.nom },
        { QStringLiteral("description"), nullable(b.description) },
        { QStringLiteral("device_id"), nullable(b.deviceId) },
        { QStringLiteral("device_name"), nullable(b.deviceName) },
        { QStringLiteral("version_app"), nullable(b.versionApp) },
        { QStringLiteral("version_os"), nullable(b.versionOs) },
        { QStringLiteral("date_creation"), b.createdAt },
        { QStringLiteral("taille"), qint64(b.size) },
        { QStringLiteral("encrypted"), b.encrypted },
        { QStringLiteral("boutique_nom"), QJsonValue(QJsonValue::Null) },
        { QStringLiteral("utilisateur_nom"), b.accountName },
        { QStringLiteral("metadata"),
            QJsonObject {
                { QStringLiteral("total_tables"), qint64(b.totalTables) },
                { QStringLiteral("total_records"), qint64(b.totalRecords) },
                { QStringLiteral("total_size"), qint64(b.size) },
                { QStringLiteral("compression_ratio"), 1.0 },
                { QStringLiteral("backup_duration"), b.duration },
                { QStringLiteral("success"), true },
                { QStringLiteral("error_message"), QJsonValue(QJsonValue::Null) },
            } },
    };
}

// A backup id from the path: a positive decimal integer.
std::optional<std::int64_t> backupId(const ApiRequest& request)
{
    // params is empty for a route without "{}".
    if (request.params.empty())
        return std::nullopt;
    const std::string& text = request.params.front();
    std::int64_t id = 0;
    // from_chars takes no sign or spaces. "12a" stops before the end and is refused, "0" and "-3"
    // fail the positive test, an overflow sets result_out_of_range, and "007" is accepted as 7.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || id <= 0)
        return std::nullopt;
    return id;
}

// An optional text field of the creation body, at most max characters; false when malformed.
bool readText(const QJsonObject& body, const char* key, int max, std::optional<QString>* out)
{
    const QJsonValue v = body.value(QLatin1String(key));
    // Missing and null both clear the field. An empty string is accepted, and max counts QString
    // units (UTF-16).
    if (v.isUndefined() || v.isNull()) {
        out->reset();
        return true;
    }
    if (!v.isString() || v.toString().size() > max)
        return false;
    *out = v.toString();
    return true;
}

// Checks a creation body and fills the metadata; returns the refusal text, or nothing.
std::optional<QString> readCreation(const QJsonDocument& doc, StoredBackup* backup)
{
    if (!doc.isObject())
        return QStringLiteral("le corps doit être un objet JSON");
    const QJsonObject body = doc.object();
    std::optional<QString> nom;
    // nom is required and must be non-blank once trimmed, but it is stored as sent, untrimmed.
    if (!readText(body, "nom", 200, &nom) || !nom || nom->trimmed().isEmpty())
        return QStringLiteral("« nom » doit être un texte non vide de 200 caractères au plus");
    backup->nom = *nom;
    if (!readText(body, "description", 2000, &backup->description))
        return QStringLiteral("« description » doit être un texte de 2000 caractères au plus");
    // Each optional device or version field is capped at 200, and the first bad key is named in
    // the refusal.
    for (auto [key, field] : { std::pair { "device_id", &backup->deviceId }, std::pair { "device_name", &backup->deviceName },
             std::pair { "version_app", &backup->versionApp }, std::pair { "version_os", &backup->versionOs } }) {
        if (!readText(body, key, 200, field))
            return QStringLiteral("« %1 » doit être un texte de 200 caractères au plus").arg(QLatin1String(key));
    }
    const QJsonValue encrypted = body.value(QLatin1String("encrypted"));
    if (!encrypted.isUndefined() && !encrypted.isNull() && !encrypted.isBool())
        return QStringLiteral("« encrypted » doit être un booléen");
    // An absent or null encrypted gives false.
    backup->encrypted = encrypted.toBool(false);

    const QJsonValue tables = body.value(QLatin1String("backup_data"));
    if (!tables.isArray())
        return QStringLiteral("« backup_data » doit être une liste");
    // Duplicate table names are refused by exact, case-sensitive comparison, so "Clients" and
    // "clients" both pass.
    QSet<QString> seen;
    for (const QJsonValue& entry : tables.toArray()) {
        // toObject on a non-object gives an empty object, so name is undefined; the isObject test
        // in the same condition refuses the entry anyway.
        const QJsonObject table = entry.toObject();
        const QJsonValue name = table.value(QLatin1String("table_name"));
        const QJsonValue rows = table.value(QLatin1String("data"));
        if (!entry.isObject() || !name.isString() || name.toString().isEmpty() || name.toString().size() > 100)
            return QStringLiteral("chaque table doit avoir un « table_name » non vide");
        if (seen.contains(name.toString()))
            return QStringLiteral("table en double: %1").arg(name.toString());
        seen.insert(name.toString());
        if (!rows.isArray())
            return QStringLiteral("« data » de %1 doit être une liste").arg(name.toString());
        for (const QJsonValue& row : rows.toArray())
            if (!row.isObject())
                return QStringLiteral("chaque ligne de %1 doit être un objet").arg(name.toString());
        // The totals are added onto the backup's counters: two tables of 3 and 5 rows add 2 tables
        // and 8 records.
        backup->totalTables += 1;
        backup->totalRecords += rows.toArray().size();
    }
    return std::nullopt;
}

// One decimal: 5,242,880 bytes gives "5.0".
QString megabytes(std::int64_t bytes) { return QString::number(double(bytes) / (1024 * 1024), 'f', 1); }

void quotaExceeded(HttpResponse& res, std::int64_t used, std::int64_t size, std::int64_t quota)
{
    // Status 507, with usage, quota and the requested size all given in megabytes.
    ApiServer::sendError(res, 507,
        QStringLiteral("Quota de stockage dépassé: %1 Mo utilisés sur %2 Mo, ce backup en demande %3. "
                       "Supprimez d'anciens backups.")
            .arg(megabytes(used), megabytes(quota), megabytes(size)));
}

} // namespace

void addBackupRoutes(ApiServer& server)
{
    // The per-account quota in bytes, computed once when the routes are added.
    const std::int64_t quota = server.options().quotaMb * 1024 * 1024;

    // A body that cannot fit in the account's quota is refused before it is read.
    const ApiServer::Gate roomLeft = [&server, quota](const ApiRequest& request) -> std::optional<HttpResponse> {
        // A missing Content-Length counts as 0. request.account is read without a check, so this
        // gate depends on the session being resolved first. With 4,900 MB used of 5,000 MB, a 150
        // MB body gives 5,050 MB and is refused before any of it is read.
        const std::int64_t size = std::int64_t(request.http.contentLength.value_or(0));
        const std::int64_t used = server.store().usedBytes(request.account->id);
        if (used + size <= quota)
            return std::nullopt;
        HttpResponse res;
        quotaExceeded(res, used, size, quota);
        return res;
    };

    server.addRoute(
        "POST", "/backups/create/", true,
        [&server, quota](ApiRequest& request, HttpResponse& res) {
            // The body is already read when the handler starts, so duration covers parsing and
            // checking, not the upload.
            QElapsedTimer timer;
            timer.start();
            const std::optional<QJsonDocument> doc = ApiServer::parseBody(request.http, res);
            if (!doc)
                return;
            StoredBackup backup;
            if (const std::optional<QString> refusal = readCreation(*doc, &backup)) {
                ApiServer::sendError(res, 400, *refusal);
                return;
            }
            backup.accountName = request.account->username;
            backup.createdAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
            // The size is that of the raw request body, which is what gets stored, not of the
            // decoded tables.
            backup.size = std::int64_t(request.http.body.size());
            backup.duration = double(timer.nsecsElapsed()) / 1e9;
            std::optional<std::int64_t> id;
            try {
                // The gate judged from Content-Length and the usage at the time of the head. The
                // store is given the quota again and returns no id when the backup does not fit.
                id = server.store().addBackup(request.account->id, backup, request.http.body, quota);
            } catch (const StoreError& e) {
                // Only write failures are answered here; any other StoreError goes on to the
                // caller.
                if (!e.isWriteFailure())
                    throw;
                ApiServer::sendError(res, 507,
                    e.isDiskFull() ? QStringLiteral("Espace disque insuffisant sur le serveur: le backup n'a pas été enregistré")
                                   : QStringLiteral("Le disque du serveur refuse l'écriture: le backup n'a pas été enregistré"));
                return;
            }
            if (!id) {
                // Usage is read again, so the message shows the usage at this point, not the usage
                // the gate saw.
                quotaExceeded(res, server.store().usedBytes(request.account->id), backup.size, quota);
                return;
            }
            backup.id = *id;
            ApiServer::sendJson(res, 201, QJsonDocument(backupJson(backup)));
        },
        std::uint64_t(server.options().maxBodyMb) * 1024 * 1024, roomLeft);

    server.addRoute("GET", "/backups/list/", true, [&server](ApiRequest& request, HttpResponse& res) {
        QJsonArray list;
        // Only the backups of the session's account are listed.
        for (const StoredBackup& b : server.store().backups(request.account->id))
            list.append(backupJson(b));
        ApiServer::sendJson(res, 200, QJsonDocument(list));
    });

    server.addRoute("GET", "/backups/stats/", true, [&server](ApiRequest& request, HttpResponse& res) {
        const BackupTotals totals = server.store().totals(request.account->id);
        // last_backup_date is null when totals.last holds nothing.
        ApiServer::sendJson(res, 200,
            QJsonDocument(QJsonObject {
                { QStringLiteral("total_backups"), qint64(totals.count) },
                { QStringLiteral("total_size"), qint64(totals.size) },
                { QStringLiteral("total_records"), qint64(totals.records) },
                { QStringLiteral("last_backup_date"), nullable(totals.last) },
            }));
    });

    server.addRoute("DELETE", "/backups/{}/delete/", true, [&server](ApiRequest& request, HttpResponse& res) {
        const std::optional<std::int64_t> id = backupId(request);
        // A malformed id and an id that removeBackup refuses for this account both give the same
        // 404.
        if (!id || !server.store().removeBackup(request.account->id, *id)) {
            ApiServer::sendError(res, 404, QStringLiteral("Backup introuvable"));
            return;
        }
        ApiServer::sendJson(res, 200,
            QJsonDocument(QJsonObject {
                { QStringLiteral("success"), true }, { QStringLiteral("message"), QStringLiteral("Backup supprimé") } }));
    });

    // The stored tables as {"data": {table name: rows}}: cut out of the stored body, or decoded
    // from it when it is laid out otherwise.
    server.addRoute("GET", "/backups/{}/restore/", true, [&server](ApiRequest& request, HttpResponse& res) {
        const std::optional<std::int64_t> id = backupId(request);
        // As with delete, a bad id and a backup not found for this account both give a 404.
        const std::optional<std::string> body = id ? server.store().backupBody(request.account->id, *id) : std::nullopt;
        if (!body) {
            ApiServer::sendError(res, 404, QStringLiteral("Backup introuvable"));
            return;
        }
        // The fast path sends the spliced bytes as they are, without parsing them.
        if (std::optional<std::string> spliced = spliceRestoreBody(*body)) {
            res.status = 200;
            res.setContent(std::move(*spliced), "application/json");
            return;
        }
        // fromRawData does not copy, so the data must live until parsing is done; body lives until
        // the end of the lambda. An unparsable body gives a null document, and the answer is then
        // {"data": {}}.
        const QJsonDocument stored = QJsonDocument::fromJson(QByteArray::fromRawData(body->data(), qsizetype(body->size())));
        QJsonObject tables;
        for (const QJsonValue& entry : stored.object().value(QLatin1String("backup_data")).toArray()) {
            const QJsonObject table = entry.toObject();
            // insert replaces an earlier entry of the same name. Creation refuses duplicate names,
            // so this only matters for a body stored some other way.
            tables.insert(table.value(QLatin1String("table_name")).toString(), table.value(QLatin1String("data")));
        }
        ApiServer::sendJson(res, 200, QJsonDocument(QJsonObject { { QStringLiteral("data"), tables } }));
    });
}

} // namespace velmora::server
