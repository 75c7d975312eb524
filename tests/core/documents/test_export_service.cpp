/*
 * Checks how tables of shop data are exported to CSV and Excel: the columns and rows each model
 * key yields, how CSV fields are quoted and guarded against formulas, and the workbook content as
 * read back by `XlsxProbe`. It also checks that `writeFile` replaces a target only on success,
 * that `ExportJob` runs the same export off the calling thread and reports through signals, and
 * how export file names are built. Tests that touch the database first create a `TestEnv`;
 * `generateSmallShop` then fills it through the demo generator, and `ExportService::getModelData`
 * reads it back as an `ExportTable` of column names and rows of variants.
 */
#include "accounts/user_db.h"
#include "catalogue/produit_db.h"
#include "devtools/demo_generator.h"
#include "documents/export_error.h"
#include "documents/export_job.h"
#include "documents/export_service.h"
#include "sales/vente_db.h"
#include "support/test_env.h"
#include "support/xlsx_probe.h"
#include "util/paths.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace velmora;
using velmora::test::TestEnv;
using velmora::test::XlsxProbe;

namespace {

using Format = ExportService::Format;

// A few rows of every table.
void generateSmallShop()
{
    // Small counts keep each table to a few rows. `demandes` is 0, so no requests are generated.
    demo::GeneratorOptions o;
    o.categories = 2;
    o.produits = 4;
    o.fournisseurs = 2;
    o.clients = 3;
    o.ventes = 5;
    o.maxLines = 2;
    o.stocks = 3;
    o.depenses = 2;
    o.demandes = 0;
    demo::generate(o);
}

ExportTable table(const QStringList& columns, const QList<QVariantList>& rows) { return ExportTable { columns, rows }; }

// Text cells a spreadsheet must show exactly as written.
ExportTable trickyTable()
{
    // The rows mix embedded quotes, padding spaces, markup, a formula, a newline, a leading "+", a
    // control character, nulls, and negative and fractional numbers. Every one must come out of
    // the CSV and the workbook as the same text.
    return table({ "id", "nom", "note", "prix" },
        {
            { 1, "Café \"Le Bon\"", QVariant(), 1500.0 },
            { 2, "  espaces  ", "<b>&amp;</b>", -500 },
            { 3, "=SUM(A1:A2)", "ligne\nsuivante", 0.1 },
            { 4, "+226 70 11 22 33", "Ünïcödé ✓ \x01", QVariant() },
        });
}

// `QVERIFY` inside a helper returns only from the helper. A failed open is still recorded as a
// test failure, but the caller keeps running.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An unreadable or missing file reads as an empty array, so comparisons fail instead of throwing.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The extension, such as "csv" or "xlsx", is what the tests append to build file paths.
QString formatName(Format f) { return ExportService::extension(f); }

} // namespace

class TestExportService : public QObject {
    Q_OBJECT

private slots:
    void columnsOfEachModel_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("columns");
        // Each model key maps to its columns in record order; the users list has no password
        // column.
        QTest::newRow("produits") << "produits"
                                  << QStringList { "id", "nom", "description", "prix", "quantiteEnStock", "categorieId",
                                         "imagePath", "createdAt", "updatedAt", "unite", "codeBarres" };
        QTest::newRow("clients") << "clients"
                                 << QStringList { "id", "nom", "email", "telephone", "adresse", "createdAt", "updatedAt" };
        QTest::newRow("fournisseurs") << "fournisseurs"
                                      << QStringList { "id", "nom", "email", "telephone", "adresse", "createdAt", "updatedAt" };
        QTest::newRow("categories") << "categories" << QStringList { "id", "nom", "description", "createdAt", "updatedAt" };
        QTest::newRow("ventes") << "ventes" << QStringList { "id", "clientId", "date", "total", "createdAt", "updatedAt" };
        QTest::newRow("stocks") << "stocks"
                                << QStringList { "id", "fournisseurId", "produitId", "quantite", "prixUnitaire", "dateEntree",
                                       "createdAt", "updatedAt" };
        QTest::newRow("depenses") << "depenses"
                                  << QStringList { "id", "montant", "description", "date", "createdAt", "updatedAt" };
        QTest::newRow("paiements") << "paiements" << QStringList { "id", "venteId", "amount", "createdAt", "updatedAt", "note" };
        QTest::newRow("utilisateurs") << "utilisateurs"
                                      << QStringList { "id", "username", "email", "nomComplet", "role", "isActive", "createdAt",
                                             "updatedAt", "lastLoginAt" };
    }

    // A file of an earlier version, its products without makers' codes: it opens with the column
    // added, its products read with no code and export with an empty one.
    void productsOfAnEarlierFile()
    {
        TestEnv env;
        {
            // A separate named connection writes a products table without `codeBarres` and marks
            // the file with `user_version` 15. This way `ProduitDB` must upgrade the file when it
            // next opens it.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ancien"));
            db.setDatabaseName(env.databasePath());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE produits (id INTEGER PRIMARY KEY AUTOINCREMENT, nom TEXT, description "
                                          "TEXT, prix REAL, quantiteEnStock INTEGER, categorieId INTEGER, imagePath TEXT, "
                                          "createdAt INTEGER, updatedAt INTEGER, unite TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO produits VALUES (3, 'Riz', 'Sac', 17500, 4, 1, NULL, 0, NULL, 'sac')")));
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 15")));
            db.close();
        }
        // The connection is removed only after the inner block has destroyed its last
        // `QSqlDatabase` handle; Qt warns when a connection still in use is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("ancien"));
        const QList<Produit> produits = ProduitDB().getAllProduits();
        QCOMPARE(produits.size(), 1);
        QVERIFY(!produits.first().codeBarres);
        const ExportTable t = ExportService::getModelData(QStringLiteral("produits"));
        QCOMPARE(t.columns.last(), QStringLiteral("codeBarres"));
        QCOMPARE(t.rows.size(), 1);
        // Either a null or an empty text is accepted for the new column in the exported row.
        QVERIFY(t.rows.first().last().isNull() || t.rows.first().last().toString().isEmpty());
    }

    // Columns in the order the records write them (a sorted map would put createdAt first);
    // users never carry their password digest.
    void columnsOfEachModel()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, columns);
        TestEnv env;
        generateSmallShop();
        const ExportTable t = ExportService::getModelData(key);
        // The generator must have produced at least one record for every model listed.
        QVERIFY(t.size() > 0);
        QCOMPARE(t.columns, columns);
        for (const QVariantList& row : t.rows)
            QCOMPARE(row.size(), columns.size());
        // For users, the CSV is searched for every stored password value, so no column may leak it
        // under another name.
        if (key == QLatin1String("utilisateurs")) {
            const QByteArray csv = ExportService::convertToCSV(t);
            for (const User& u : UserDB().getAllUsers())
                QVERIFY(!csv.contains(u.password.toUtf8()));
        }
    }

    void rowsFollowTheDataLayer()
    {
        TestEnv env;
        generateSmallShop();
        const QList<Vente> ventes = VenteDB().getAllVentes();
        const ExportTable t = ExportService::getModelData(QStringLiteral("ventes"));
        // Row count and row order must match `getAllVentes`. Each cell is compared through
        // `cellText` against the record's own map, so both sides are judged by the text a cell
        // shows.
        QCOMPARE(t.size(), ventes.size());
        for (int i = 0; i < ventes.size(); ++i) {
            const QVariantMap m = ventes[i].toMap();
            for (int c = 0; c < t.columns.size(); ++c)
                QCOMPARE(ExportService::cellText(t.rows[i][c]), ExportService::cellText(m.value(t.columns[c])));
        }
    }

    void unknownModel()
    {
        TestEnv env;
        // Keys are matched case-sensitively: "Ventes" is unknown even though "ventes" is a model.
        // Unknown keys get placeholder info, while `getModelData` throws `ExportError` naming the
        // key.
        QCOMPARE(ExportService::getModelInfo(QStringLiteral("Ventes")).value("name").toString(), QStringLiteral("Inconnu"));
        QCOMPARE(ExportService::getModelInfo(QStringLiteral("x")).value("description").toString(),
            QStringLiteral("Modèle non reconnu"));
        try {
            ExportService::getModelData(QStringLiteral("x"));
            QFAIL("no error");
        } catch (const ExportError& e) {
            QCOMPARE(e.message(), QStringLiteral("Modèle non reconnu: x"));
        }
    }

    void csvField_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("field");
        // Every field is quoted, and inner quotes are doubled. Null and empty text both give "".
        // Reals keep a decimal (1500.0 gives 1500.0) while integers do not (-500 gives -500), and
        // 1e21 keeps its exponent form.
        QTest::newRow("plain") << QVariant("Amadou") << "\"Amadou\"";
        QTest::newRow("quotes doubled") << QVariant("Café \"Le Bon\"") << "\"Café \"\"Le Bon\"\"\"";
        QTest::newRow("null") << QVariant() << "\"\"";
        QTest::newRow("empty text") << QVariant("") << "\"\"";
        QTest::newRow("comma and newline") << QVariant("a,b\nc") << "\"a,b\nc\"";
        QTest::newRow("real") << QVariant(1500.0) << "\"1500.0\"";
        QTest::newRow("negative real") << QVariant(-500.0) << "\"-500.0\"";
        QTest::newRow("negative integer") << QVariant(qint64(-500)) << "\"-500\"";
        QTest::newRow("time in ms") << QVariant(qint64(1765650000000)) << "\"1765650000000\"";
        QTest::newRow("large real") << QVariant(1e21) << "\"1e+21\"";
        // Text starting with =, +, -, @, tab or carriage return gets a leading apostrophe, unless
        // it reads as a full number such as +12.5E-3. A lone "-", a dangling "-5." and a telephone
        // number with spaces are not full numbers and get the prefix. An inner "=" is left alone.
        QTest::newRow("signed number text") << QVariant("+12.5E-3") << "\"+12.5E-3\"";
        QTest::newRow("formula") << QVariant("=HYPERLINK(\"http://x\")") << "\"'=HYPERLINK(\"\"http://x\"\")\"";
        QTest::newRow("plus formula") << QVariant("+1+1") << "\"'+1+1\"";
        QTest::newRow("minus formula") << QVariant("-2+3") << "\"'-2+3\"";
        QTest::newRow("at") << QVariant("@SUM(A1)") << "\"'@SUM(A1)\"";
        QTest::newRow("tab") << QVariant("\t=1") << "\"'\t=1\"";
        QTest::newRow("carriage return") << QVariant("\r=1") << "\"'\r=1\"";
        QTest::newRow("telephone") << QVariant("+226 70 11 22 33") << "\"'+226 70 11 22 33\"";
        QTest::newRow("lone minus") << QVariant("-") << "\"'-\"";
        QTest::newRow("dangling point") << QVariant("-5.") << "\"'-5.\"";
        QTest::newRow("inner equals") << QVariant("a=b") << "\"a=b\"";
    }

    void csvField()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, field);
        const QByteArray csv = ExportService::convertToCSV(table({ "v" }, { { value } }));
        // A one-column file is the quoted header line and the field line, each ended by "\n".
        QCOMPARE(QString::fromUtf8(csv), QStringLiteral("\"v\"\n") + field + QLatin1Char('\n'));
    }

    void csvWholeFile()
    {
        const QByteArray csv = ExportService::convertToCSV(table({ "id", "nom", "siteWeb" },
            {
                { qint64(1), "Aïcha", QVariant() },
                { qint64(2), "B", "www.b.bf" },
            }));
        // The output is UTF-8 with no byte-order mark before the first quote. A null cell becomes
        // "" like any empty text.
        QCOMPARE(csv,
            QByteArray("\"id\",\"nom\",\"siteWeb\"\n"
                       "\"1\",\"A\xC3\xAF"
                       "cha\",\"\"\n"
                       "\"2\",\"B\",\"www.b.bf\"\n"));
        // A table with no columns gives zero bytes, not even a header line.
        QCOMPARE(ExportService::convertToCSV(ExportTable {}), QByteArray());
    }

    // The workbook read back by Python shows the same texts, all as text cells, the header
    // bold, centred on #E8F5E8.
    void excelReadBack()
    {
        TestEnv env;
        const ExportTable t = trickyTable();
        const QString path = env.root() + QStringLiteral("/t.xlsx");
        writeFile(path, ExportService::convertToExcel(t));
        const XlsxProbe probe(path);
        QVERIFY2(probe.ok(), qPrintable(probe.error()));
        QCOMPARE(probe.sheets(), QStringList { "Sheet1" });
        // The expected grid is the header followed by every row as `cellText` renders it.
        QList<QStringList> expected { t.columns };
        for (const QVariantList& row : t.rows) {
            QStringList texts;
            for (const QVariant& v : row)
                texts << ExportService::cellText(v);
            expected << texts;
        }
        QCOMPARE(probe.grid(), expected);
        // C2 is the first data row's null note: no cell is written for it, yet the grid still
        // shows it as empty.
        QCOMPARE(probe.cells().value("C2").text, QString()); // null: no cell at all
        QVERIFY(!probe.cells().contains("C2"));
        for (auto it = probe.cells().begin(); it != probe.cells().end(); ++it) {
            // Only inline or shared strings are allowed, so no cell may be stored as a number or
            // formula.
            QVERIFY2(it.value().type == "inlineStr" || it.value().type == "s", qPrintable(it.key()));
            // A two-character key ending in "1" is a header cell (A1 to D1); "B11" has three
            // characters and counts as data.
            const bool header = it.key().endsWith(QLatin1Char('1')) && it.key().size() == 2;
            QCOMPARE(it.value().bold, header);
            QCOMPARE(it.value().align, header ? QStringLiteral("center") : QString());
            QCOMPARE(it.value().fill, header ? QStringLiteral("FFE8F5E8") : QString());
        }
    }

    // No records: a workbook that opens with an empty Sheet1 (not a 0-byte file); an empty CSV.
    void emptyModel()
    {
        TestEnv env;
        const QString path = env.root() + QStringLiteral("/empty.xlsx");
        // Even a table with no columns must give a workbook with one empty Sheet1.
        QVERIFY(ExportService::writeFile(ExportTable {}, Format::Excel, path));
        const XlsxProbe probe(path);
        QVERIFY2(probe.ok(), qPrintable(probe.error()));
        QCOMPARE(probe.sheets(), QStringList { "Sheet1" });
        QVERIFY(probe.cells().isEmpty());

        const QString csv = env.root() + QStringLiteral("/empty.csv");
        QVERIFY(ExportService::writeFile(ExportTable {}, Format::Csv, csv));
        QVERIFY(QFileInfo::exists(csv));
        QCOMPARE(QFileInfo(csv).size(), 0);
    }

    void writtenFileMatchesConversion_data()
    {
        QTest::addColumn<Format>("format");
        QTest::newRow("csv") << Format::Csv;
        QTest::newRow("xlsx") << Format::Excel;
    }

    // A file already at the path is replaced; the progress reaches the total.
    void writtenFileMatchesConversion()
    {
        QFETCH(Format, format);
        TestEnv env;
        const QString path = env.root() + QStringLiteral("/out/ventes.") + formatName(format);
        QDir().mkpath(env.root() + QStringLiteral("/out"));
        // "old" is written first so the test can see the target being replaced.
        writeFile(path, "old");
        ExportTable t = trickyTable();
        // The table ends up with 4504 rows: the 4 tricky ones plus 4500 generated.
        for (int i = 0; i < 4500; ++i)
            t.rows << QVariantList { qint64(10 + i), QStringLiteral("n%1").arg(i), QVariant(), i * 0.5 };
        QList<qsizetype> seen;
        // The callback records each count reported as done. It lets the write go on only while the
        // reported total equals the row count, so a wrong total stops the write and fails this
        // check.
        QVERIFY(ExportService::writeFile(t, format, path, [&](qsizetype done, qsizetype total) {
            seen << done;
            return total == t.size();
        }));
        // The last report equals the row count, 4504, and the counts never decrease.
        QCOMPARE(seen.last(), t.size());
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        if (format == Format::Csv) {
            QCOMPARE(readFile(path), ExportService::convertToCSV(t));
        } else {
            const XlsxProbe probe(path);
            QVERIFY2(probe.ok(), qPrintable(probe.error()));
            QCOMPARE(probe.grid().size(), t.size() + 1);
            // The last generated row has i = 4499: id 10 + 4499 = 4509, name n4499, a null shown
            // as empty, and 4499 × 0.5 = 2249.5.
            QCOMPARE(probe.grid().last(), (QStringList { "4509", "n4499", "", "2249.5" }));
        }
        // Listing hidden files too shows that no temporary file is left beside the target.
        QCOMPARE(QDir(env.root() + QStringLiteral("/out")).entryList(QDir::Files | QDir::Hidden),
            QStringList { QFileInfo(path).fileName() });
    }

    void failureLeavesThePathAsItWas_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QString>("how");
        QTest::newRow("csv stopped") << Format::Csv << "stop";
        QTest::newRow("xlsx stopped") << Format::Excel << "stop";
        QTest::newRow("xlsx cell too long") << Format::Excel << "long cell";
        QTest::newRow("csv missing folder") << Format::Csv << "missing folder";
        QTest::newRow("xlsx missing folder") << Format::Excel << "missing folder";
    }

    // A stopped or failed export leaves the previous file untouched and no partial file.
    void failureLeavesThePathAsItWas()
    {
        QFETCH(Format, format);
        QFETCH(QString, how);
        TestEnv env;
        const QString dir = env.root() + QStringLiteral("/out");
        QDir().mkpath(dir);
        QString path = dir + QStringLiteral("/ventes.") + formatName(format);
        writeFile(path, "previous");
        ExportTable t = trickyTable();
        // 5000 extra rows make the write long enough to be stopped at 2000 rows done.
        for (int i = 0; i < 5000; ++i)
            t.rows << QVariantList { qint64(i), QStringLiteral("n"), QVariant(), 1.0 };
        if (how == QLatin1String("long cell"))
            t.rows << QVariantList { qint64(0), QString(40000, QLatin1Char('x')), QVariant(), 1.0 };
        if (how == QLatin1String("missing folder"))
            path = dir + QStringLiteral("/absent/ventes.") + formatName(format);

        bool result = true;
        QString error;
        try {
            result = ExportService::writeFile(
                t, format, path, [&](qsizetype done, qsizetype) { return how != QLatin1String("stop") || done < 2000; });
        } catch (const ExportError& e) {
            error = e.message();
        }
        // A stop returns false without throwing, while the other failures throw `ExportError`.
        if (how == QLatin1String("stop")) {
            QVERIFY(!result);
            QVERIFY(error.isEmpty());
        } else {
            QVERIFY(!error.isEmpty());
        }
        if (how == QLatin1String("long cell"))
            QVERIFY2(error.contains(QStringLiteral("ligne %1").arg(t.size() + 1)), qPrintable(error));
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList { "ventes." + formatName(format) });
        QCOMPARE(readFile(dir + QStringLiteral("/ventes.") + formatName(format)), QByteArray("previous"));
        // For the missing folder, nothing may have been created at the unreachable path.
        QVERIFY(!QFileInfo::exists(path) || how != QLatin1String("missing folder"));
    }

    void jobRunsOnAWorkerThread_data()
    {
        QTest::addColumn<Format>("format");
        QTest::newRow("csv") << Format::Csv;
        QTest::newRow("xlsx") << Format::Excel;
    }

    void jobRunsOnAWorkerThread()
    {
        QFETCH(Format, format);
        TestEnv env;
        ExportTable t;
        t.columns = { "id", "nom" };
        for (int i = 0; i < 20000; ++i)
            t.rows << QVariantList { qint64(i), QStringLiteral("Produit %1").arg(i) };
        const QString path = env.root() + QStringLiteral("/job.") + formatName(format);
        ExportJob job(t, format, path);
        QSignalSpy progress(&job, &ExportJob::progress);
        QSignalSpy finished(&job, &ExportJob::finished);
        job.start();
        // `wait` runs the event loop for up to 60 seconds, letting the finished signal emitted by
        // the worker reach the spy.
        QVERIFY(finished.wait(60000));
        // The finished signal carries whether the file was written, then an error text that is
        // empty on success.
        QCOMPARE(finished.first().at(0).toBool(), true);
        QCOMPARE(finished.first().at(1).toString(), QString());
        // Progress is reported at least twice, and the last report counts all 20000 rows.
        QVERIFY(progress.size() >= 2);
        QCOMPARE(progress.last().at(0).value<qsizetype>(), qsizetype(20000));
        QVERIFY(!job.isRunning());
        if (format == Format::Csv)
            QCOMPARE(readFile(path), ExportService::convertToCSV(t));
        else
            QCOMPARE(XlsxProbe(path).grid().size(), 20001);

        // Cancelled at once: reported as neither written nor failed, nothing at the path.
        const QString second = env.root() + QStringLiteral("/cancelled.") + formatName(format);
        ExportJob cancelled(t, format, second);
        QSignalSpy cancelledDone(&cancelled, &ExportJob::finished);
        // `cancel` is called before `start`, so the job must end without touching the disk.
        cancelled.cancel();
        cancelled.start();
        QVERIFY(cancelledDone.wait(60000));
        QCOMPARE(cancelledDone.first().at(0).toBool(), false);
        QCOMPARE(cancelledDone.first().at(1).toString(), QString());
        QVERIFY(!QFileInfo::exists(second));
    }

    void proposedFileName()
    {
        // The environment's clock is pinned, so the name is the model key, an underscore, the
        // milliseconds since the epoch and the extension.
        TestEnv env(QDateTime::fromMSecsSinceEpoch(1765650000000));
        QCOMPARE(ExportService::proposedFileName(QStringLiteral("paiements"), Format::Csv),
            QStringLiteral("paiements_1765650000000.csv"));
        QCOMPARE(ExportService::proposedFileName(QStringLiteral("produits"), Format::Excel),
            QStringLiteral("produits_1765650000000.xlsx"));
    }
};

// No GUI is needed for these exports, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestExportService)
#include "test_export_service.moc"
