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

    // Inactivity time-out of every request, so a dead server never leaves a screen waiting.
    static int requestTimeoutMs();
    static void setRequestTimeoutMs(int ms);
};

} // namespace velmora
