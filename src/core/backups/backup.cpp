/*
 * Converts backup-server JSON into the backup structs and writes the creation request body. Every
 * reader treats a missing or null key as absent and either takes a default or requires it. A
 * present value of the wrong JSON type throws BackupFormatError naming the key. Where the server
 * may use either of two key names, pick falls back to the second, while errors always cite the
 * first name. The request body is written incrementally, with each table's rows copied verbatim as
 * pre-encoded JSON.
 */
#include "backups/backup.h"

#include "util/json_writer.h"

#include <QVariant>

#include <cmath>

namespace velmora {

namespace {

// The value under key, or under alternative when key is missing or null.
QJsonValue pick(const QJsonObject& json, const char* key, const char* alternative = nullptr)
{
    QJsonValue v = json.value(QLatin1String(key));
    // Example: {"nom": null, "name": "x"} picks "x", while a present "nom" wins even if "name" is
    // also set.
    if (alternative && (v.isUndefined() || v.isNull()))
        v = json.value(QLatin1String(alternative));
    return v;
}

bool absent(const QJsonValue& v) { return v.isUndefined() || v.isNull(); }

[[noreturn]] void wrongType(const char* key, const char* expected)
{
    throw BackupFormatError(QStringLiteral("le champ « %1 » doit être %2").arg(QLatin1String(key), QString::fromUtf8(expected)));
}

std::optional<QString> optText(const QJsonValue& v, const char* key)
{
    if (absent(v))
        return std::nullopt;
    if (!v.isString())
        wrongType(key, "un texte");
    return v.toString();
}

qint64 integerOr(const QJsonValue& v, const char* key, qint64 fallback)
{
    if (absent(v))
        return fallback;
    if (!v.isDouble())
        wrongType(key, "un entier");
    // When Qt kept the JSON number as an exact 64-bit integer, it is returned without passing
    // through a double.
    const QVariant exact = v.toVariant();
    if (exact.typeId() == QMetaType::LongLong)
        return exact.toLongLong();
    const double d = v.toDouble();
    // Other numbers must be whole and below 9.2e18 in size so the cast stays inside qint64. For
    // example, 3.0 gives 3, while 3.5 or 1e19 throw.
    if (std::trunc(d) != d || std::fabs(d) >= 9.2e18)
        wrongType(key, "un entier");
    return static_cast<qint64>(d);
}

double numberOr(const QJsonValue& v, const char* key, double fallback)
{
    if (absent(v))
        return fallback;
    if (!v.isDouble())
        wrongType(key, "un nombre");
    return v.toDouble();
}

bool booleanOr(const QJsonValue& v, const char* key, bool fallback)
{
    if (absent(v))
        return fallback;
    if (!v.isBool())
        wrongType(key, "un booléen");
    return v.toBool();
}

std::optional<QDateTime> optDate(const QJsonValue& v, const char* key)
{
    const std::optional<QString> text = optText(v, key);
    if (!text)
        return std::nullopt;
    // The text must be ISO 8601 and may carry milliseconds; the result is converted to local time.
    // An unreadable value throws, quoting at most its first 40 characters.
    const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        throw BackupFormatError(QStringLiteral("date illisible dans « %1 »: %2").arg(QLatin1String(key), text->left(40)));
    return parsed.toLocalTime();
}

} // namespace

BackupMetadata BackupMetadata::fromJson(const QJsonObject& json)
{
    BackupMetadata m;
    // Each missing key takes the same default as the struct's member.
    m.totalTables = integerOr(pick(json, "total_tables"), "total_tables", 0);
    m.totalRecords = integerOr(pick(json, "total_records"), "total_records", 0);
    m.totalSize = integerOr(pick(json, "total_size"), "total_size", 0);
    m.compressionRatio = numberOr(pick(json, "compression_ratio"), "compression_ratio", 1.0);
    m.backupDuration = numberOr(pick(json, "backup_duration"), "backup_duration", 0.0);
    m.success = booleanOr(pick(json, "success"), "success", true);
    m.errorMessage = optText(pick(json, "error_message"), "error_message");
    return m;
}

Backup Backup::fromJson(const QJsonObject& json)
{
    Backup b;
    b.id = optText(pick(json, "id"), "id");
    // A missing name becomes an empty string rather than an error.
    b.name = optText(pick(json, "nom", "name"), "nom").value_or(QString());
    b.description = optText(pick(json, "description"), "description");
    b.deviceId = optText(pick(json, "device_id"), "device_id");
    b.deviceName = optText(pick(json, "device_name"), "device_name");
    b.appVersion = optText(pick(json, "version_app", "app_version"), "version_app");
    b.osVersion = optText(pick(json, "version_os"), "version_os");
    // The creation date is the only required field; it may come from either key.
    const std::optional<QDateTime> created = optDate(pick(json, "date_creation", "created_at"), "date_creation");
    if (!created)
        throw BackupFormatError(QStringLiteral("date de création manquante (« date_creation » ou « created_at »)"));
    b.createdAt = *created;
    b.size = integerOr(pick(json, "taille", "file_size"), "taille", 0);
    b.encrypted = booleanOr(pick(json, "encrypted", "is_encrypted"), "encrypted", false);
    b.boutiqueNom = optText(pick(json, "boutique_nom"), "boutique_nom");
    b.utilisateurNom = optText(pick(json, "utilisateur_nom"), "utilisateur_nom");
    const QJsonValue meta = pick(json, "metadata");
    // A null or missing metadata leaves the optional empty; any other non-object throws.
    if (!absent(meta)) {
        if (!meta.isObject())
            wrongType("metadata", "un objet");
        b.metadata = BackupMetadata::fromJson(meta.toObject());
    }
    return b;
}

BackupStats BackupStats::fromJson(const QJsonObject& json)
{
    BackupStats s;
    s.totalBackups = integerOr(pick(json, "total_backups"), "total_backups", 0);
    s.totalSize = integerOr(pick(json, "total_size"), "total_size", 0);
    s.totalRecords = integerOr(pick(json, "total_records"), "total_records", 0);
    s.lastBackupDate = optDate(pick(json, "last_backup_date"), "last_backup_date");
    return s;
}

QByteArray BackupCreateRequest::toJson() const
{
    // The reservation is a size estimate: 256 bytes for the fixed keys, plus each table's encoded
    // rows and 96 bytes for its keys.
    qsizetype size = 256;
    for (const BackupData& t : backupData)
        size += t.rowsJson.size() + 96;
    QByteArray out;
    out.reserve(size);
    JsonWriter w(&out);
    w.beginObject();
    w.key("nom");
    w.string(nom);
    w.key("description");
    if (description)
        w.string(*description);
    else
        w.null();
    w.key("device_id");
    w.string(deviceId);
    w.key("device_name");
    w.string(deviceName);
    w.key("version_app");
    w.string(versionApp);
    w.key("version_os");
    w.string(versionOs);
    w.key("encrypted");
    w.boolean(encrypted);
    w.key("backup_data");
    w.beginArray();
    for (const BackupData& t : backupData) {
        w.beginObject();
        w.key("table_name");
        w.string(t.tableName);
        w.key("data");
        // The pre-encoded rows are inserted as they are, without being parsed or re-escaped.
        w.rawValue(t.rowsJson);
        w.key("record_count");
        w.integer(t.recordCount);
        w.key("data_hash");
        w.null();
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return out;
}

} // namespace velmora
