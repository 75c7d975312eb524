/*
 * Implements the command-line commands of velmora-server: serving the API, adding and listing
 * accounts, creating the update signing key and probing a running server. Each command is a
 * function that takes the parsed CommandLine and the remaining words and returns the process exit
 * code. commands() binds word sequences, usage, summary and a number to these functions, and
 * usageText builds the help from that same table plus fixed option text. Commands that touch data
 * open the store through openStore, which creates the data folder first. serve registers every
 * route on the ApiServer before run(), which blocks until a signal.
 */
#include "commands.h"

#include "api_server.h"
#include "credentials.h"
#include "http_client.h"
#include "publish_command.h"
#include "routes.h"
#include "server_log.h"
#include "server_store.h"
#include "signing_key.h"
#include "terminal.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <memory>

namespace velmora::server {

namespace {

// Errors go to stderr with the program name in front; print writes plain lines to stdout.
void printError(const QString& text) { std::fprintf(stderr, "velmora-server: %s\n", text.toUtf8().constData()); }

void print(const QString& text) { std::fprintf(stdout, "%s\n", text.toUtf8().constData()); }

// The store in the data folder, created with owner-only access when missing.
std::unique_ptr<ServerStore> openStore(const ServerOptions& options)
{
    QDir dir;
    // mkpath also succeeds when the folder already exists.
    if (!dir.mkpath(options.dataDir)) {
        printError(QStringLiteral("impossible de créer le dossier %1").arg(options.dataDir));
        return nullptr;
    }
    // Applied on every open, to an existing folder too; the result is not checked.
    QFile::setPermissions(options.dataDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    try {
        auto store = std::make_unique<ServerStore>(options.databasePath());
        // Set after the constructor has opened or created the file, so it also applies to a new
        // database.
        QFile::setPermissions(options.databasePath(), QFile::ReadOwner | QFile::WriteOwner);
        return store;
    } catch (const StoreError& e) {
        printError(QStringLiteral("base %1 illisible: %2").arg(options.databasePath(), QString::fromUtf8(e.what())));
        return nullptr;
    }
}

int serve(const CommandLine& line, const QStringList&)
{
    // The store is declared before the server, so it outlives the ApiServer, which holds a
    // reference to it.
    const std::unique_ptr<ServerStore> store = openStore(line.options);
    if (!store)
        return 1;
    // Only a warning; the server still starts with no account.
    if (store->accountNames().isEmpty())
        logLine(QStringLiteral("velmora-server: aucun compte; créez-en un avec « velmora-server user add NOM »"));
    // Called before the server takes any request.
    Credentials::prepareDecoy();
    ApiServer server(line.options, *store);
    addHealthRoutes(server);
    addAuthRoutes(server);
    addBackupRoutes(server);
    addUpdateRoutes(server);
    return server.run();
}

bool validUsername(const QString& name)
{
    // The 150 cap matches the login check. Whitespace and control characters are refused, so "jean
    // dupont" is invalid.
    if (name.isEmpty() || name.size() > 150)
        return false;
    for (const QChar c : name)
        if (c.isSpace() || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

int userAdd(const CommandLine& line, const QStringList& arguments)
{
    const QString name = arguments.value(0);
    if (!validUsername(name)) {
        printError(QStringLiteral("nom de compte invalide (1 à 150 caractères, sans espace)"));
        // Exit code 2 marks a bad argument; the other failures return 1.
        return 2;
    }
    QString password;
    // The password comes from one of three sources: a generated one, one typed twice hidden on a
    // terminal, or a single line from piped standard input.
    if (line.options.generatePassword) {
        password = Credentials::newPassword();
    } else if (stdinIsTerminal()) {
        const std::optional<QString> first = readHiddenLine(QStringLiteral("Mot de passe pour %1 : ").arg(name));
        const std::optional<QString> second = readHiddenLine(QStringLiteral("Confirmez le mot de passe : "));
        if (!first || !second || *first != *second) {
            printError(QStringLiteral("les deux saisies diffèrent"));
            return 1;
        }
        password = *first;
    } else {
        // With no line to read, the password is empty and fails the length test below.
        password = readLine().value_or(QString());
    }
    // The same 1024 cap that login accepts.
    if (password.size() < 8 || password.size() > 1024) {
        printError(QStringLiteral("le mot de passe doit compter de 8 à 1024 caractères"));
        return 1;
    }
    // The store is opened only once a valid password is in hand, so a failed entry never touches
    // the data folder.
    const std::unique_ptr<ServerStore> store = openStore(line.options);
    if (!store)
        return 1;
    // addAccount returns false when the name already exists.
    if (!store->addAccount(name, Credentials::hashPassword(password))) {
        printError(QStringLiteral("le compte %1 existe déjà").arg(name));
        return 1;
    }
    print(QStringLiteral("Compte « %1 » créé.").arg(name));
    if (line.options.generatePassword)
        print(QStringLiteral("Mot de passe : %1 (notez-le : il ne sera plus affiché)").arg(password));
    return 0;
}

int userList(const CommandLine& line, const QStringList&)
{
    const std::unique_ptr<ServerStore> store = openStore(line.options);
    if (!store)
        return 1;
    for (const QString& name : store->accountNames())
        print(name);
    return 0;
}

int keygen(const CommandLine& line, const QStringList&)
{
    QString publicHex;
    // generate returns an error text or nothing, and fills publicHex on success.
    if (const std::optional<QString> error = SigningKey::generate(line.options.dataDir, &publicHex)) {
        printError(QStringLiteral("keygen: %1").arg(*error));
        return 1;
    }
    print(QStringLiteral("Clé de signature des mises à jour créée : %1 (secrète, lisible par vous seul)")
              .arg(SigningKey::secretPath(line.options.dataDir)));
    print(QStringLiteral("Clé publique : %1").arg(publicHex));
    print(QStringLiteral("Compilez Velmora avec -DVELMORA_UPDATE_PUBLIC_KEY=%1").arg(publicHex));
    return 0;
}

int status(const CommandLine& line, const QStringList&)
{
    // Brackets an IPv6 literal for display only; httpGet is given the bare host.
    const QString host
        = line.options.host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(line.options.host) : line.options.host;
    const auto answer = httpGet(line.options.host.toStdString(), line.options.port, std::string(ApiServer::kPrefix) + "/health/",
        std::chrono::seconds(2));
    // Up means a 200 within two seconds whose body contains "velmora-server", as the health
    // route's service field does.
    const bool up = answer && answer->first == 200 && answer->second.find("velmora-server") != std::string::npos;
    print(up ? QStringLiteral("velmora-server répond sur %1:%2").arg(host).arg(line.options.port)
             : QStringLiteral("aucun velmora-server sur %1:%2").arg(host).arg(line.options.port));
    return up ? 0 : 1;
}

} // namespace

const std::vector<Command>& commands()
{
    // Built once, on the first call. The number is 1 only for "user add" and "publish", the two
    // commands whose usage names a positional argument.
    static const std::vector<Command> list {
        { { QStringLiteral("serve") }, {}, QStringLiteral("sert l'API (commande par défaut)"), 0, serve },
        { { QStringLiteral("user"), QStringLiteral("add") }, QStringLiteral("NOM [--generate-password]"),
            QStringLiteral("crée un compte; mot de passe lu sur le terminal, ou sur l'entrée standard"), 1, userAdd },
        { { QStringLiteral("user"), QStringLiteral("list") }, {}, QStringLiteral("liste les comptes"), 0, userList },
        { { QStringLiteral("keygen") }, {},
            QStringLiteral("crée la clé de signature des mises à jour dans {data} et affiche sa clé publique"), 0, keygen },
        { { QStringLiteral("publish") },
            QStringLiteral("FICHIER --version V --build N [--platform windows|linux] [--changelog URL] [--unsigned]"),
            QStringLiteral("publie un installateur (un paquet .deb pour linux): copié dans {data}/updates/PLATEFORME avec "
                           "le manifeste, son SHA-256 et sa signature"),
            1, publishCommand },
        { { QStringLiteral("status") }, {}, QStringLiteral("vérifie qu'un serveur répond à l'adresse donnée"), 0, status },
    };
    return list;
}

QString usageText()
{
    QString text = QStringLiteral("Usage : velmora-server [COMMANDE] [OPTIONS]\n\nCommandes :\n");
    for (const Command& c : commands())
        text += QStringLiteral("  %1 %2\n      %3\n").arg(c.words.join(QLatin1Char(' ')), c.usage, c.summary);
    text += QStringLiteral("\nOptions (toutes les commandes) :\n"
                           "  --host H          adresse d'écoute (127.0.0.1)\n"
                           "  --port P          port (8000; 0 = un port libre, affiché au démarrage)\n"
                           "  --data DIR        dossier des données (base SQLite; sinon $VELMORA_SERVER_DATA, sinon\n"
                           "                    le dossier de données de l'utilisateur)\n"
                           "  --max-body-mb N   taille maximale d'une requête en Mo (200)\n"
                           "  --token-ttl S     durée de validité d'une session en secondes (43200)\n"
                           "\nLimites de serve :\n"
                           "  --quota-mb N                  espace des backups de chaque compte en Mo (5000)\n"
                           "  --header-timeout S            délai pour recevoir l'en-tête d'une requête (10)\n"
                           "  --keep-alive S                attente de la requête suivante sur une connexion (5; 0 = aucune)\n"
                           "  --min-rate-kb N               débit minimal d'un corps, reçu ou envoyé, en Ko/s (16)\n"
                           "  --max-connections-per-ip N    connexions simultanées par adresse cliente (16)\n"
                           "\nOptions de publish :\n"
                           "  --version V       version annoncée aux postes\n"
                           "  --build N         numéro de build comparé à celui des postes\n"
                           "  --platform P      windows (par défaut) ou linux (paquet .deb)\n"
                           "  --changelog URL   adresse http(s) des notes de version\n"
                           "  --unsigned        publie sans signature (sans clé créée par keygen)\n");
    return text;
}

} // namespace velmora::server
