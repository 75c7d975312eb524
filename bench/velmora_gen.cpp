// velmora-gen: writes a generated shop into a new database file.
#include "database/database_service.h"
#include "devtools/demo_generator.h"
#include "util/log.h"
#include "util/paths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

using namespace velmora;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-gen"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a generated shop into a new Velmora database file."));
    parser.addHelpOption();
    // Defaults to velmora-demo.db. A relative name is resolved against the working directory
    // further down.
    const QCommandLineOption out({ "o", "out" }, QStringLiteral("Database file to write (default velmora-demo.db)."),
        QStringLiteral("file"), QStringLiteral("velmora-demo.db"));
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Replace the file when it exists."));
    const QCommandLineOption small(QStringLiteral("small"), QStringLiteral("A small demonstration shop."));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Random seed."), QStringLiteral("n"));
    const QCommandLineOption now(QStringLiteral("now"),
        QStringLiteral("Moment the history ends, yyyy-MM-ddTHH:mm (default: now)."), QStringLiteral("date"));
    const QCommandLineOption sales(QStringLiteral("sales"), QStringLiteral("Number of sales."), QStringLiteral("n"));
    const QCommandLineOption products(QStringLiteral("products"), QStringLiteral("Number of products."), QStringLiteral("n"));
    const QCommandLineOption clients(QStringLiteral("clients"), QStringLiteral("Number of clients."), QStringLiteral("n"));
    const QCommandLineOption stocks(QStringLiteral("stocks"), QStringLiteral("Number of stock entries."), QStringLiteral("n"));
    const QCommandLineOption expenses(QStringLiteral("expenses"), QStringLiteral("Number of expenses."), QStringLiteral("n"));
    parser.addOptions({ out, force, small, seed, now, sales, products, clients, stocks, expenses });
    parser.process(app);

    QTextStream err(stderr);
    // --small starts from the small preset. Each numeric option given then overrides its own
    // field, whatever its position on the command line.
    demo::GeneratorOptions options = parser.isSet(small) ? demo::GeneratorOptions::small() : demo::GeneratorOptions();
    // An unset option leaves the field unchanged and counts as success. A value that is not a
    // whole number, or is negative, prints the option's last name and fails. Otherwise the value
    // is cast to the field's own type.
    auto number = [&](const QCommandLineOption& option, auto& field) {
        if (!parser.isSet(option))
            return true;
        bool ok = false;
        const qlonglong v = parser.value(option).toLongLong(&ok);
        if (!ok || v < 0) {
            err << "Valeur invalide pour --" << option.names().constLast() << '\n';
            return false;
        }
        field = static_cast<std::remove_reference_t<decltype(field)>>(v);
        return true;
    };
    // Checks stop at the first invalid value. Usage errors exit with 2, while generation or
    // writing failures exit with 1.
    if (!number(seed, options.seed) || !number(sales, options.ventes) || !number(products, options.produits)
        || !number(clients, options.clients) || !number(stocks, options.stocks) || !number(expenses, options.depenses))
        return 2;
    if (parser.isSet(now)) {
        // The value is parsed as ISO, for example "2026-12-15T10:15"; an unparsable date exits
        // with 2. Without --now, the preset's own moment is used.
        options.now = QDateTime::fromString(parser.value(now), Qt::ISODate);
        if (!options.now.isValid()) {
            err << "Date invalide pour --now\n";
            return 2;
        }
    }

    const QString target = QFileInfo(parser.value(out)).absoluteFilePath();
    // An existing file is replaced only with --force.
    if (QFile::exists(target) && !parser.isSet(force)) {
        err << target << " existe déjà (--force pour le remplacer)\n";
        return 2;
    }
    // The work folder is created beside the target, so the rename below can move the file within
    // the same filesystem. The folder is deleted when main returns.
    QTemporaryDir work(QFileInfo(target).absolutePath() + QStringLiteral("/velmora-gen-XXXXXX"));
    if (!work.isValid()) {
        err << "Dossier temporaire impossible à créer\n";
        return 1;
    }
    Log::setConsoleEnabled(false);
    // Redirecting the folders makes the generator write its data1.db inside the work folder, never
    // into the user's real data folders.
    Paths::redirect(work.path());
    DatabaseService::setAssetPath(work.path() + QStringLiteral("/no-asset.db"));
    try {
        const demo::GeneratorReport report = demo::generate(options);
        const QString written = Paths::appSupportDir() + QStringLiteral("/data1.db");
        // The shared database is closed so the file can be moved.
        DatabaseService::closeShared();
        QFile::remove(target);
        // If the rename fails, the file is copied instead; the work folder and its copy are
        // removed at exit.
        if (!QFile::rename(written, target) && !QFile::copy(written, target)) {
            err << "Impossible d'écrire " << target << '\n';
            return 1;
        }
        QTextStream outStream(stdout);
        // Prints each table's row count as "name: count", then the time and the target.
        for (auto it = report.rows.cbegin(); it != report.rows.cend(); ++it)
            outStream << it.key() << ": " << it.value() << '\n';
        outStream << "Généré en " << report.elapsedMs << " ms: " << target << '\n';
    } catch (const std::exception& e) {
        err << "Erreur: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}
