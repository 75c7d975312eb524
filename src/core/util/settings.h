#pragma once

#include <QString>
#include <QVariant>

namespace velmora {

// Configurable values with their defaults, read from the preferences store (QSettings,
// organisation and application "Velmora"). None is hard-coded at the point of use.
class Settings {
public:
    static constexpr const char* kServerBaseUrl = "server/base_url";
    static constexpr const char* kDefaultAdminPassword = "admin/initial_password";
    static constexpr const char* kDefaultAdminEmail = "admin/email";
    static constexpr const char* kDefaultEmailDomain = "users/default_email_domain";
    static constexpr const char* kMaxBackupSizeMb = "backup/max_size_mb";

    static QString serverBaseUrl(); // http://localhost:8000/api
    static QString defaultAdminPassword(); // tulip408
    static QString defaultAdminEmail(); // admin@velmora.local
    static QString defaultEmailDomain(); // velmora.local
    // The largest restore answer read from the backup server, in bytes: the setting in megabytes
    // (a positive number, decimals allowed), 200 by default like the server's own body limit.
    static qint64 maxBackupSizeBytes();

    static QVariant value(const QString& key, const QVariant& fallback = {});
    static void setValue(const QString& key, const QVariant& value);
    static void remove(const QString& key);
};

} // namespace velmora
