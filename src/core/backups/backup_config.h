#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

namespace velmora {

// Where the backup server is and how to speak to it. The session token lives in memory only:
// every start of the program begins signed out.
class BackupConfig {
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    static QString baseUrl(); // the server base URL setting, without a trailing slash
    // baseUrl followed by path ("/backups/list/").
    static QUrl endpoint(const QString& path);

    static std::optional<QString> token();
    static bool hasToken();
    static void setToken(const QString& token);
    static void clearToken();

    // Content-Type, Accept, User-Agent and, with a token, Authorization.
    static Headers getDefaultHeaders();
    static QByteArray userAgent(); // "Velmora/1.0"

    // The largest answers read from the server; a longer one is refused as soon as it shows.
    static constexpr qint64 kAnswerLimit = 64 * 1024; // login, statistics, creation, deletion
    // The list of backups: at about 550 bytes a backup, 64 KB would hold only some 120, which a
    // shop backing up daily passes within months.
    static constexpr qint64 kListLimit = 4 * 1024 * 1024;
    static qint64 restoreLimit(); // the maximum backup size setting

    // Inactivity time-out of every request, so a dead server never leaves a screen waiting.
    static int requestTimeoutMs();
    static void setRequestTimeoutMs(int ms);
};

} // namespace velmora
