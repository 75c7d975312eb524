/*
 * Drives the export tab of the settings screen through its widgets. Each test seeds demo data with
 * generate, builds a SettingsExportTab, picks a model with choose, and waits with loaded before
 * clicking an export button. The file name the save dialog will return is queued with
 * Dialogs::setNextFileName before the click. Results come from the exportFinished signal, whose
 * first argument is the written path, or an empty string when nothing was written. Expected
 * contents are recomputed from ExportService, so the tab is checked against the service's own data
 * rather than against fixed text.
 */
#include "devtools/demo_generator.h"
#include "documents/export_service.h"
#include "support/test_env.h"
#include "support/xlsx_probe.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/components/data_table.h"
#include "ui/components/dialogs.h"
#include "ui/components/drop_down.h"
#include "ui/components/toast.h"
#include "ui/settings/settings_export_tab.h"
#include "ui/ui_setup.h"

#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::LogCapture;
using velmora::test::TestEnv;
using velmora::test::toastText;
using Format = ExportService::Format;

namespace {

// Fixed clock instant in milliseconds since the epoch. exportWritesTheChosenFile expects it
// verbatim in the suggested file name, as in paiements_1765650000000.csv.
const qint64 kNow = 1765650000000;

// Seeds demo data with small fixed counts, except for clients, sales and expenses, which each test
// chooses. Two suppliers are always made, which is why the fournisseurs preview row expects 2. The
// preview test passes 7 clients so that model exceeds the five-row preview, and 0 expenses so the
// depenses model is empty.
void generate(int clients, int ventes, int depenses)
{
    demo::GeneratorOptions o;
    o.categories = 2;
    o.produits = 5;
    o.fournisseurs = 2;
    o.clients = clients;
    o.ventes = ventes;
    o.maxLines = 1;
    o.stocks = 2;
    o.depenses = depenses;
    o.demandes = 0;
    demo::generate(o);
}

// Chooses the model in the drop-down as a person does.
void choose(SettingsExportTab& tab, const QString& key)
{
    auto* models = tab.findChild<DropDown*>(QStringLiteral("modelDropDown"));
    const int index = models->findData(key);
    models->setCurrentIndex(index);
    // Changing the index from code is not a person's choice, so activated is emitted by hand to
    // reach the tab's handler the same way a click in the list would.
    emit models->activated(index);
}

// Waits up to five seconds. Either the selection label becoming visible or any toast appearing
// counts as done, so a load that ends with an error toast also returns true; callers check the
// labels afterwards.
bool loaded(SettingsExportTab& tab)
{
    return QTest::qWaitFor(
        [&] {
            return tab.findChild<QWidget*>(QStringLiteral("selectedModelLabel"))->isVisibleTo(&tab) || !toastText(&tab).isEmpty();
        },
        5000);
}

// Every format other than Csv maps to the Excel button.
QString buttonName(Format f)
{
    return f == Format::Csv ? QStringLiteral("exportCsvButton") : QStringLiteral("exportExcelButton");
}

// A file that cannot be opened gives an empty array, so a missing file compares equal to empty
// content.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test suite; each slot with a _data twin runs once per row of that table.
class TestExportTab : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupApplication(*qApp); }
    // Clears queued dialog answers so a file name left by one test never answers the next test's
    // dialog.
    void init() { Dialogs::clear(); }

    // The rows cover the five-row preview cut-off. Seven clients show five rows and a note naming
    // both counts, and two suppliers show both rows and no note. No expenses show no table at all,
    // which rows = -1 marks. An empty expected string is what shownMessage must return for that
    // label.
    void preview_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("note");
        QTest::newRow("more than five") << "clients" << 5 << "Modèle sélectionné: Clients"
                                        << "7 enregistrements trouvés"
                                        << "Aperçu des 5 premiers enregistrements sur 7";
        QTest::newRow("five or fewer") << "fournisseurs" << 2 << "Modèle sélectionné: Fournisseurs"
                                       << "2 enregistrements trouvés"
                                       << "";
        QTest::newRow("none") << "depenses" << -1 << "Modèle sélectionné: Dépenses"
                              << ""
                              << "";
    }

    void preview()
    {
        QFETCH(QString, key);
        QFETCH(int, rows);
        QFETCH(QString, selected);
        QFETCH(QString, count);
        QFETCH(QString, note);
        TestEnv env;
        // Seven clients, three sales and no expenses.
        generate(7, 3, 0);
        SettingsExportTab tab;
        tab.resize(1000, 900);
        tab.show();
        // Before any choice the tab shows the no-model label and keeps the export buttons hidden.
        QVERIFY(test::shownMessage(&tab, QStringLiteral("noModelLabel")) == QStringLiteral("Aucun modèle sélectionné"));
        QVERIFY(!tab.findChild<QPushButton*>(QStringLiteral("exportCsvButton"))->isVisibleTo(&tab));

        choose(tab, key);
        // Checked right after choose, before any wait, so the loading label must already be shown
        // once activated has been handled.
        QCOMPARE(test::shownMessage(&tab, QStringLiteral("loadingLabel")), QStringLiteral("Chargement des données..."));
        QVERIFY(loaded(tab));
        QCOMPARE(test::shownMessage(&tab, QStringLiteral("selectedModelLabel")), selected);
        QCOMPARE(test::shownMessage(&tab, QStringLiteral("recordCountLabel")), count);
        QCOMPARE(test::shownMessage(&tab, QStringLiteral("previewNote")), note);
        QVERIFY(tab.findChild<QPushButton*>(QStringLiteral("exportCsvButton"))->isVisibleTo(&tab));
        auto* table = tab.findChild<DataTable*>(QStringLiteral("previewTable"));
        // An empty model builds no preview table, so this case checks the empty-state labels and
        // stops.
        if (rows < 0) {
            QVERIFY(!table);
            QCOMPARE(test::shownMessage(&tab, QStringLiteral("noDataLabel")), QStringLiteral("Aucune donnée trouvée"));
            QCOMPARE(test::shownMessage(&tab, QStringLiteral("noDataText")),
                QStringLiteral("Le modèle sélectionné ne contient aucune donnée à exporter"));
            return;
        }
        // The preview's last row must match the service's data at the same index, cell by cell
        // through ExportService::cellText. With seven clients and a five-row preview, that is row
        // 4.
        QCOMPARE(table->rowCount(), rows);
        const ExportTable data = ExportService::getModelData(key);
        QCOMPARE(table->model()->columns().first().title, QStringLiteral("id"));
        for (int c = 0; c < data.columns.size(); ++c)
            QCOMPARE(table->cellText(rows - 1, c), ExportService::cellText(data.rows[rows - 1][c]));
    }

    // Each message holds %1, which is filled with the chosen path.
    void exportWritesTheChosenFile_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("csv") << Format::Csv << "Sauvegarder le fichier CSV"
                             << "Export réussi ! Fichier sauvegardé: %1";
        QTest::newRow("xlsx") << Format::Excel << "Sauvegarder le fichier Excel"
                              << "Export Excel réussi ! Fichier sauvegardé: %1";
    }

    void exportWritesTheChosenFile()
    {
        QFETCH(Format, format);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // The fixed clock makes the suggested file name predictable.
        TestEnv env(QDateTime::fromMSecsSinceEpoch(kNow));
        generate(3, 12, 0);
        SettingsExportTab tab;
        tab.show();
        choose(tab, QStringLiteral("paiements"));
        QVERIFY(loaded(tab));
        const QString path = env.root() + QStringLiteral("/paiements.") + ExportService::extension(format);
        // Queued before the click so the save dialog opened by the button answers with this path.
        Dialogs::setNextFileName(path);
        QSignalSpy finished(&tab, &SettingsExportTab::exportFinished);
        QTest::mouseClick(tab.findChild<QPushButton*>(buttonName(format)), Qt::LeftButton);
        // If the signal fires during mouseClick itself, wait sees nothing new and times out
        // returning false. A count of one is therefore also accepted.
        QVERIFY(finished.wait(30000) || finished.size() == 1);
        QCOMPARE(finished.first().first().toString(), path);
        QCOMPARE(toastText(&tab), message.arg(path));
        QCOMPARE(Toast::current(&tab)->kind(), Toast::Kind::Success);
        // The recorded dialog request holds the title and, in message, the suggested name, which
        // is paiements_ followed by kNow and the format's extension.
        QCOMPARE(Dialogs::lastRequest()->title, title);
        QCOMPARE(QFileInfo(Dialogs::lastRequest()->message).fileName(),
            QStringLiteral("paiements_1765650000000.") + ExportService::extension(format));

        const ExportTable data = ExportService::getModelData(QStringLiteral("paiements"));
        // CSV is compared byte for byte with convertToCSV. The xlsx is checked through its header
        // row and a grid of one row per data row plus the header.
        if (format == Format::Csv) {
            QCOMPARE(readFile(path), ExportService::convertToCSV(data));
        } else {
            const test::XlsxProbe probe(path);
            QVERIFY2(probe.ok(), qPrintable(probe.error()));
            QCOMPARE(probe.grid().first(), data.columns);
            QCOMPARE(probe.grid().size(), data.size() + 1);
        }
    }

    // For each format, a cancelled dialog and an unwritable path show the same warning. Only the
    // unwritable rows expect a log line, with the format's own prefix.
    void exportNotDone_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        QTest::newRow("csv dialog cancelled") << Format::Csv << "cancel"
                                              << "Export annulé"
                                              << "";
        QTest::newRow("xlsx dialog cancelled") << Format::Excel << "cancel"
                                               << "Export Excel annulé"
                                               << "";
        QTest::newRow("csv unwritable") << Format::Csv << "unwritable"
                                        << "Export annulé"
                                        << "Erreur lors de l'export: ";
        QTest::newRow("xlsx unwritable") << Format::Excel << "unwritable"
                                         << "Export Excel annulé"
                                         << "Erreur lors de l'export Excel: ";
    }

    // A cancelled dialog and a failed write read the same to the user; nothing is written.
    void exportNotDone()
    {
        QFETCH(Format, format);
        QFETCH(QString, how);
        QFETCH(QString, message);
        QFETCH(QString, logged);
        TestEnv env;
        LogCapture log;
        generate(3, 2, 0);
        SettingsExportTab tab;
        tab.show();
        choose(tab, QStringLiteral("clients"));
        QVERIFY(loaded(tab));
        // The absent folder does not exist, so writing there fails. In the cancel rows, an empty
        // file name stands for a closed dialog.
        const QString path = env.root() + QStringLiteral("/absent/clients.") + ExportService::extension(format);
        Dialogs::setNextFileName(how == QLatin1String("cancel") ? QString() : path);
        QSignalSpy finished(&tab, &SettingsExportTab::exportFinished);
        QTest::mouseClick(tab.findChild<QPushButton*>(buttonName(format)), Qt::LeftButton);
        // The same two ways of seeing the signal as in the success test, tried in the other order.
        QVERIFY(finished.size() == 1 || finished.wait(30000));
        QCOMPARE(finished.first().first().toString(), QString());
        QCOMPARE(toastText(&tab), message);
        QCOMPARE(Toast::current(&tab)->kind(), Toast::Kind::Warning);
        // A failed write must not create the missing folder.
        QVERIFY(!QFileInfo::exists(env.root() + QStringLiteral("/absent")));
        // The shared prefix appears in the log exactly when the row expects a logged error.
        QCOMPARE(log.contains(QStringLiteral("Erreur lors de l'export")), !logged.isEmpty());
        if (!logged.isEmpty())
            QVERIFY(log.contains(logged));
        // After a failure the tab must leave its busy state, so the button can be clicked again.
        QVERIFY(!tab.isExporting());
        QCOMPARE(tab.findChild<QPushButton*>(buttonName(format))->isEnabled(), true);
    }

    // A large export runs beside the window: the window keeps handling events, shows the
    // busy buttons and the progress, then comes back.
    void largeExportKeepsTheWindowResponsive()
    {
        TestEnv env;
        // 30000 sales make an export long enough to observe while it runs; the grid later holds
        // 30001 rows, 30000 plus the header.
        generate(10, 30000, 0);
        SettingsExportTab tab;
        tab.show();
        choose(tab, QStringLiteral("ventes"));
        QVERIFY(loaded(tab));
        const QString path = env.root() + QStringLiteral("/ventes.xlsx");
        Dialogs::setNextFileName(path);
        // A 1 ms timer counts event-loop turns. If the export blocked the GUI thread, the count
        // would not move during the wait.
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(1);
        QSignalSpy finished(&tab, &SettingsExportTab::exportFinished);
        auto* excel = tab.findChild<QPushButton*>(QStringLiteral("exportExcelButton"));
        QTest::mouseClick(excel, Qt::LeftButton);
        // Checked right after the click, without waiting: the tab is busy, both buttons read
        // Export..., the Excel button is disabled and the progress bar is shown.
        QVERIFY(tab.isExporting());
        QVERIFY(!excel->isEnabled());
        QCOMPARE(excel->text(), QStringLiteral("Export..."));
        QCOMPARE(tab.findChild<QPushButton*>(QStringLiteral("exportCsvButton"))->text(), QStringLiteral("Export..."));
        QVERIFY(tab.findChild<QProgressBar*>(QStringLiteral("exportProgress"))->isVisibleTo(&tab));
        const int before = ticks;
        QVERIFY(finished.wait(60000));
        QVERIFY(ticks > before);
        // The progress text ends with the total row count.
        QVERIFY(test::labelText(&tab, QStringLiteral("exportProgressText")).endsWith(QStringLiteral("/ 30000")));
        QCOMPARE(finished.first().first().toString(), path);
        QVERIFY(!tab.findChild<QProgressBar*>(QStringLiteral("exportProgress"))->isVisibleTo(&tab));
        // The Excel button gets its normal text back once the export finishes.
        QCOMPARE(excel->text(), QStringLiteral("Excel"));
        QCOMPARE(test::XlsxProbe(path).grid().size(), 30001);
    }

    // Leaving the screen during an export stops it: the file chosen is left as it was.
    void leavingStopsTheExport()
    {
        TestEnv env;
        generate(10, 30000, 0);
        const QString dir = env.root() + QStringLiteral("/out");
        // A file with known content sits at the chosen path, so the test can show that the stopped
        // export never replaced it.
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/ventes.xlsx");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("ancien");
        }
        auto tab = std::make_unique<SettingsExportTab>();
        tab->show();
        choose(*tab, QStringLiteral("ventes"));
        QVERIFY(loaded(*tab));
        Dialogs::setNextFileName(path);
        QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("exportExcelButton")), Qt::LeftButton);
        QVERIFY(tab->isExporting());
        // Destroying the tab mid-export must stop the work. Hidden files are listed too, so a
        // partial or temporary file left beside the original would fail the check.
        tab.reset();
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList { "ventes.xlsx" });
        QCOMPARE(readFile(path), QByteArray("ancien"));
    }
};

QTEST_MAIN(TestExportTab)
#include "test_export_tab.moc"
