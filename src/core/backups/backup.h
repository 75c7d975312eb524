#pragma once

#include "util/error.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace velmora {

// A backup-server answer that does not have the expected shape: a missing required key or a
// value of the wrong JSON type.
class BackupFormatError : public Error {
public:
    using Error::Error;
};

struct BackupMetadata {
    qint64 totalTables = 0;
    qint64 totalRecords = 0;
    qint64 totalSize = 0;
    double compressionRatio = 1.0;
    double backupDuration = 0.0;
    bool success = true;
    std::optional<QString> errorMessage;

    static BackupMetadata fromJson(const QJsonObject& json); // throws BackupFormatError
};

// One backup as listed by the server.
struct Backup {
    std::optional<QString> id;
    QString name;
    std::optional<QString> description;
    std::optional<QString> deviceId;
    std::optional<QString> deviceName;
    std::optional<QString> appVersion;
    std::optional<QString> osVersion;
    QDateTime createdAt; // local time
    qint64 size = 0; // bytes
    bool encrypted = false;
    std::optional<QString> boutiqueNom;
    std::optional<QString> utilisateurNom;
    std::optional<BackupMetadata> metadata;

    static Backup fromJson(const QJsonObject& json); // throws BackupFormatError
};

struct BackupStats {
    qint64 totalBackups = 0;
    qint64 totalSize = 0; // bytes
    qint64 totalRecords = 0;
    std::optional<QDateTime> lastBackupDate; // local time

    static BackupStats fromJson(const QJsonObject& json); // throws BackupFormatError
};

// One table of a backup. The rows are kept already encoded as a JSON array of column-name ->
// value objects: a shop's tables are too large to hold as maps on the way to the wire.
struct BackupData {
    QString tableName;
    QByteArray rowsJson = "[]";
    qint64 recordCount = 0;
};

// The body of a backup creation.
struct BackupCreateRequest {
    QString nom;
    std::optional<QString> description;
    QString deviceId;
    QString deviceName = QStringLiteral("Windows");
    QString versionApp;
    QString versionOs = QStringLiteral("windows");
    bool encrypted = true;
    QList<BackupData> backupData;

    // UTF-8 JSON with the keys in the protocol's order; "data_hash" is always null.
    QByteArray toJson() const;
};

} // namespace velmora
