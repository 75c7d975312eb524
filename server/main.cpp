// velmora-server: the backup server of Velmora.
#include "commands.h"
#include "credentials.h"
#include "data_owner.h"

#include <QCoreApplication>

#include <cstdio>

using namespace velmora::server;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("velmora-server"));

    CommandLine line;
    // The program name is dropped before parsing; a bad option prints its message and the usage,
    // then exits with 2.
    if (const std::optional<QString> error = parseCommandLine(app.arguments().mid(1), &line)) {
        std::fprintf(stderr, "velmora-server: %s\n\n%s", error->toUtf8().constData(), usageText().toUtf8().constData());
        return 2;
    }
    if (line.help) {
        std::fputs(usageText().toUtf8().constData(), stdout);
        return 0;
    }
    // With no words at all, the server runs.
    if (line.words.isEmpty())
        line.words << QStringLiteral("serve");

    // A command matches only when its words start the line and the remaining words number exactly
    // its argument count. If several commands match, the last one in commands() is used.
    const Command* chosen = nullptr;
    for (const Command& command : commands())
        if (line.words.mid(0, command.words.size()) == command.words
            && line.words.size() == command.words.size() + command.arguments)
            chosen = &command;
    if (!chosen) {
        std::fprintf(stderr, "velmora-server: commande inconnue: %s\n\n%s",
            line.words.join(QLatin1Char(' ')).toUtf8().constData(), usageText().toUtf8().constData());
        return 2;
    }
    // Data ownership and credentials are set up before any command runs. Their failures exit with
    // 1, apart from the usage errors' 2.
    if (const std::optional<QString> error = actAsDataOwner(line.options.dataDir)) {
        std::fprintf(stderr, "velmora-server: %s\n", error->toUtf8().constData());
        return 1;
    }
    try {
        Credentials::initialize();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora-server: %s\n", e.what());
        return 1;
    }
    // The command gets only the words after its own, that is its arguments.
    return chosen->run(line, line.words.mid(chosen->words.size()));
}
