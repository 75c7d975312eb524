/*
 * Turns argv into a CommandLine. Arguments without "--" are collected as words. Each option is
 * matched by name, with its value taken after "=" or from the next argument, and numbers are
 * range-checked before they replace the ServerOptions defaults. The first bad option stops parsing
 * with a message and leaves out untouched. The data folder default is set before the loop, so
 * --data replaces it.
 */
#include "server_options.h"

#include <QStandardPaths>

namespace velmora::server {

QString ServerOptions::databasePath() const { return dataDir + QStringLiteral("/velmora-server.db"); }

QString defaultDataDir()
{
    // An empty variable counts as unset.
    const QString fromEnvironment = qEnvironmentVariable("VELMORA_SERVER_DATA");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // This folder depends on the organization and application names, which main sets before
    // parsing.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

const QStringList& updatePlatforms()
{
    static const QStringList platforms { QStringLiteral("windows"), QStringLiteral("linux") };
    return platforms;
}

std::optional<QString> parseCommandLine(const QStringList& args, CommandLine* out)
{
    CommandLine line;
    line.options.dataDir = defaultDataDir();
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString arg = args.at(i);
        // Anything not starting with "--" becomes a word, including a single "-".
        if (!arg.startsWith(QLatin1String("--"))) {
            line.words << arg;
            continue;
        }
        QString value;
        bool inlineValue = false;
        // The split is at the first "=": "--port=8080" gives the name "--port" and the value
        // "8080". A flag such as "--help=x" ignores its value.
        if (const qsizetype eq = arg.indexOf(QLatin1Char('=')); eq > 0) {
            value = arg.mid(eq + 1);
            arg = arg.left(eq);
            inlineValue = true;
        }
        // The next argument is taken whatever it looks like, so "--data --port" sets the data
        // folder to "--port". An inline value never uses up the next argument.
        auto takeValue = [&]() -> std::optional<QString> {
            if (inlineValue)
                return value;
            if (i + 1 >= args.size())
                return std::nullopt;
            return args.at(++i);
        };
        auto number = [&](qint64 min, qint64 max, qint64* target) -> std::optional<QString> {
            const std::optional<QString> text = takeValue();
            bool ok = false;
            // A missing value and text that is not a number give the same range message as an
            // out-of-range one; "--port 70000" names the range 0 to 65535.
            const qint64 n = text ? text->toLongLong(&ok) : 0;
            if (!ok || n < min || n > max)
                return QStringLiteral("valeur invalide pour %1 (entre %2 et %3)").arg(arg).arg(min).arg(max);
            *target = n;
            return std::nullopt;
        };
        if (arg == QLatin1String("--help")) {
            line.help = true;
        } else if (arg == QLatin1String("--generate-password")) {
            line.options.generatePassword = true;
        } else if (arg == QLatin1String("--unsigned")) {
            line.options.publishUnsigned = true;
        } else if (arg == QLatin1String("--host") || arg == QLatin1String("--data")) {
            const std::optional<QString> text = takeValue();
            if (!text || text->isEmpty())
                return QStringLiteral("valeur manquante pour %1").arg(arg);
            (arg == QLatin1String("--host") ? line.options.host : line.options.dataDir) = *text;
        } else if (arg == QLatin1String("--version") || arg == QLatin1String("--changelog")) {
            const std::optional<QString> text = takeValue();
            if (!text || text->isEmpty())
                return QStringLiteral("valeur manquante pour %1").arg(arg);
            if (arg == QLatin1String("--version"))
                line.options.publishVersion = *text;
            else
                line.options.changelogUrl = *text;
        } else if (arg == QLatin1String("--platform")) {
            const std::optional<QString> text = takeValue();
            // The name must match a listed platform exactly, case included.
            if (!text || !updatePlatforms().contains(*text))
                return QStringLiteral("valeur invalide pour --platform (%1)").arg(updatePlatforms().join(QStringLiteral(" ou ")));
            line.options.platform = *text;
        } else if (arg == QLatin1String("--build")) {
            qint64 build = 0;
            // The build number is bounded at twelve digits.
            if (auto error = number(0, 999999999999LL, &build))
                return error;
            line.options.publishBuild = build;
        } else if (arg == QLatin1String("--port")) {
            qint64 port = 0;
            if (auto error = number(0, 65535, &port))
                return error;
            line.options.port = static_cast<int>(port);
        } else if (arg == QLatin1String("--max-body-mb")) {
            // number writes straight into the option, and only once the value has passed the range
            // check.
            if (auto error = number(1, 4096, &line.options.maxBodyMb))
                return error;
        } else if (arg == QLatin1String("--token-ttl")) {
            if (auto error = number(1, 366LL * 24 * 3600, &line.options.tokenTtlSeconds))
                return error;
        } else if (arg == QLatin1String("--quota-mb")) {
            // The bound is 1 << 30 MB.
            if (auto error = number(1, 1LL << 30, &line.options.quotaMb))
                return error;
        } else if (arg == QLatin1String("--header-timeout")) {
            if (auto error = number(1, 3600, &line.options.headerTimeoutSeconds))
                return error;
        } else if (arg == QLatin1String("--keep-alive")) {
            // Unlike the other durations, 0 is accepted here.
            if (auto error = number(0, 3600, &line.options.keepAliveSeconds))
                return error;
        } else if (arg == QLatin1String("--min-rate-kb")) {
            if (auto error = number(1, 1LL << 20, &line.options.minRateKb))
                return error;
        } else if (arg == QLatin1String("--max-connections-per-ip")) {
            if (auto error = number(1, 100000, &line.options.maxConnectionsPerIp))
                return error;
        } else {
            // Any other name starting with "--" is refused, so options cannot be abbreviated.
            return QStringLiteral("option inconnue: %1").arg(arg);
        }
    }
    *out = line;
    return std::nullopt;
}

} // namespace velmora::server
