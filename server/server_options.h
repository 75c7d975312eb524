#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::server {

// The options every subcommand accepts, with their defaults.
struct ServerOptions {
    QString host = QStringLiteral("127.0.0.1");
    int port = 8000; // 0: any free port, printed at start
    QString dataDir; // default: the user's application data folder for velmora-server
    qint64 maxBodyMb = 200;
    qint64 tokenTtlSeconds = 12 * 3600;
    qint64 quotaMb = 5000; // stored backups per account
    // What one connection may take
    qint64 headerTimeoutSeconds = 10; // a request's head; also the grace before a body's rate counts
    qint64 keepAliveSeconds = 5; // idle time between two requests of a connection (0: one request each)
    qint64 minRateKb = 16; // KB per second a body must keep up, either way
    qint64 maxConnectionsPerIp = 16;
    bool generatePassword = false; // user add: make up a password and print it once
    // publish: what the manifest announces
    QString publishVersion;
    std::optional<qint64> publishBuild;
    std::optional<QString> changelogUrl;
    bool publishUnsigned = false; // publish without the signing key
    QString platform = QStringLiteral("windows"); // publish: the updates folder, one of updatePlatforms()

    QString databasePath() const; // {dataDir}/velmora-server.db
};

// A parsed command line: the words (subcommand and arguments) and the options.
struct CommandLine {
    QStringList words;
    ServerOptions options;
    bool help = false;
};

// Parses argv (without the program name). Returns the error text on a bad option.
std::optional<QString> parseCommandLine(const QStringList& args, CommandLine* out);

// The data folder when --data is not given: $VELMORA_SERVER_DATA when set, otherwise the user's
// application data folder for velmora-server.
QString defaultDataDir();

// The platforms updates are published for, each in its own folder {data}/updates/{platform}.
const QStringList& updatePlatforms();

} // namespace velmora::server
