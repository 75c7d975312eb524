/*
 * Holds the backup server settings. The token and timeout live only in this process's memory and
 * start unset and at 30 seconds. The base URL comes from Settings on each call, trimmed of spaces
 * and trailing slashes. The default headers always carry JSON content negotiation and the user
 * agent, and add an Authorization header only while a token is set.
 */
#include "backups/backup_config.h"

#include "util/settings.h"

namespace velmora {

namespace {
struct State {
    std::optional<QString> token;
    int timeoutMs = 30000;
};

State& state()
{
    static State s;
    return s;
}
} // namespace

QString BackupConfig::baseUrl()
{
    QString url = Settings::serverBaseUrl().trimmed();
    // Every trailing slash is removed, so "host/api//" becomes "host/api".
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

// The path is appended as it is, so it must start with its own slash.
QUrl BackupConfig::endpoint(const QString& path) { return QUrl(baseUrl() + path); }

std::optional<QString> BackupConfig::token() { return state().token; }

bool BackupConfig::hasToken() { return state().token.has_value(); }

void BackupConfig::setToken(const QString& token) { state().token = token; }

void BackupConfig::clearToken() { state().token.reset(); }

QByteArray BackupConfig::userAgent() { return QByteArrayLiteral("Velmora/1.0"); }

BackupConfig::Headers BackupConfig::getDefaultHeaders()
{
    Headers headers {
        { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") },
        { QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json") },
        { QByteArrayLiteral("User-Agent"), userAgent() },
    };
    if (state().token)
        headers.append({ QByteArrayLiteral("Authorization"), QByteArrayLiteral("Token ") + state().token->toUtf8() });
    return headers;
}

qint64 BackupConfig::restoreLimit() { return Settings::maxBackupSizeBytes(); }

int BackupConfig::requestTimeoutMs() { return state().timeoutMs; }

void BackupConfig::setRequestTimeoutMs(int ms) { state().timeoutMs = ms; }

} // namespace velmora
