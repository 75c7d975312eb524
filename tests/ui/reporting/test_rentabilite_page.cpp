/*
 * Tests the profitability page on a shop seeded by seedShop, with today at 15 December 2026, as
 * the page's labels show. After showLoaded reads the month, the tests compare the KPI cards, the
 * five columns of the detail table, the twelve-month column chart and the product ranking against
 * figures worked out by hand. Changing the period must recompute with every record table dropped,
 * while dropping registre_activite makes that read fail, keeps what is shown and raises a toast.
 * Printing goes through a swapped print handler, and exports take file names queued in Dialogs;
 * cleanup resets both after every test.
 */
#include "catalogue/produit_db.h"
#include "catalogue/stock_db.h"
#include "database/sql.h"
#include "documents/print_module.h"
#include "expenses/depense_db.h"
#include "sales/vente_db.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"
#include "support/xlsx_probe.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/components/bar_chart.h"
#include "ui/components/column_chart.h"
#include "ui/components/date_button.h"
#include "ui/components/dialogs.h"
#include "ui/components/drop_down.h"
#include "ui/components/period_selector.h"
#include "ui/components/style.h"
#include "ui/reporting/rentabilite_page.h"
#include "ui/shell/screens.h"
#include "ui/ui_setup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::columnTexts;
using velmora::test::kpiValue;
using velmora::test::labelText;
using velmora::test::toastText;

namespace {

// Column indexes of the detail table, in the order the table shows them.
enum { ColIndicateur, ColMontant, ColPourcentage, ColTendance, ColStatut };

// Builds an on-the-hour time in 2026; seedShop dates everything through it.
QDateTime at(int month, int day, int hour) { return QDateTime(QDate(2026, month, day), QTime(hour, 0)); }

qint64 addProduit(const QString& nom)
{
    // Product in category 1 with 100 units recorded in stock; returns its id.
    Produit p;
    p.nom = nom;
    p.description = QStringLiteral("-");
    p.quantiteEnStock = 100;
    p.categorieId = 1;
    return ProduitDB().create(p);
}

// A sale with one line of quantite x prix (no line when quantite is 0).
void addVente(const QDateTime& date, double total, qint64 produitId = 0, qint64 quantite = 0, double prix = 0)
{
    VenteDB db;
    // The sale's total is stored as given, apart from its lines, so a sale can carry a total with
    // no line at all, as on 5 December.
    const qint64 id = db.createVente(Vente { std::nullopt, 1, date, total, std::nullopt, std::nullopt });
    if (quantite > 0)
        db.createVenteDetail(VenteDetail { std::nullopt, id, produitId, quantite, prix, double(quantite) * prix });
}

void addDepense(const QDateTime& date, double montant)
{
    Depense d;
    d.montant = montant;
    d.description = QStringLiteral("Transport");
    d.date = date;
    d.createdAt = date;
    DepenseDB().create(d);
}

// Amounts in the table group thousands with U+202F, the narrow no-break space; grouped("3 500")
// swaps the literal's plain space for it so the texts compare equal.
QString grouped(const char* digits) { return QString::fromUtf8(digits).replace(QLatin1Char(' '), QChar(0x202F)); }

QStringList labels(BarChart* chart)
{
    // Flattens the bars into label=value strings in their shown order, so a ranking compares as
    // one list.
    QStringList out;
    for (const BarChart::Bar& b : chart->bars())
        out << b.label + QLatin1Char('=') + b.value;
    return out;
}

QString note(QWidget* page, const QString& name)
{
    // A missing card yields a text naming it, so a wrong name fails with a readable message
    // instead of a null dereference.
    auto* k = page->findChild<KpiCard*>(name);
    return k ? k->note() : QStringLiteral("<no card %1>").arg(name);
}

// Riz bought at 400 on 1 November, sold in November (2 x 1000) and today (2 x 500); Huile,
// since deleted, sold yesterday (4 x 500); a sale of 500 without lines on 5 December; an
// expense of 100 today.
void seedShop()
{
    const qint64 riz = addProduit(QStringLiteral("Riz"));
    const qint64 huile = addProduit(QStringLiteral("Huile"));
    // Ten units of Riz bought at 400 on 1 November give Riz a real purchase price.
    StockDB().create(Stock { std::nullopt, 1, riz, 10, 400, at(11, 1, 8), at(11, 1, 8).toMSecsSinceEpoch(), std::nullopt });
    addVente(at(11, 10, 9), 2000, riz, 2, 1000);
    addVente(at(12, 5, 9), 500);
    // Huile's 2000 falls on 14 December, the day before today, so it counts in the week and the
    // month but not in the day.
    addVente(at(12, 14, 9), 2000, huile, 4, 500);
    addVente(at(12, 15, 9), 1000, riz, 2, 500);
    addDepense(at(12, 15, 8), 100);
    // Removing Huile after its sale leaves a sale line whose product is gone; the ranking names it
    // Produit inconnu.
    ProduitDB().remove(huile);
}

} // namespace

class TestRentabilitePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupApplication(*qApp); }
    void cleanup()
    {
        // Runs after each test, dropping any captured print handler and queued file name so
        // neither carries into the next test.
        PrintModule::setPrintHandler({});
        Dialogs::clear();
    }

    void monthFiguresTableAndRankings()
    {
        test::TestEnv env;
        seedShop();
        RentabilitePage page;
        QVERIFY(test::showLoaded(page, { 1116, 708 }));
        // The page opens on the current month.
        QCOMPARE(page.periode(), reporting::PeriodKind::Mois);
        QCOMPARE(labelText(&page, QStringLiteral("periodeLabel")), QStringLiteral("Période: Ce mois (01/12/2026 - 31/12/2026)"));
        QCOMPARE(labelText(&page, QStringLiteral("comparaisonLabel")),
            QStringLiteral("Comparée à la période précédente : 01/11/2026 - 30/11/2026"));
        // Only Riz's December sale of 1000 has a real purchase price: 1000 / 3500 is about 28.6 %,
        // shown as 28 %.
        QCOMPARE(labelText(&page, QStringLiteral("couvertureLabel")), QStringLiteral("Prix d'achat réels : 28 % du CA"));
        // December: revenue 3500, estimated costs 0.6 x (2000 + 1000) = 1800, real costs
        // 0.6 x 500 + 0.6 x 2000 + 2 x 400 = 2300, expenses 100. November: 2000, 1200, 800, 0.
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiChiffreAffaires")), QStringLiteral("3500 F"));
        // Estimated margin 3500 - 1800 = 1700, real margin 3500 - 2300 = 1200; benefits take the
        // expenses off the estimated margin, 1700 - 100 = 1600.
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiMargeBrute")), QStringLiteral("1700 F"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiMargeReelle")), QStringLiteral("1200 F"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiBenefices")), QStringLiteral("1600 F"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiDepenses")), QStringLiteral("100 F"));
        // Revenue trend (3500 - 2000) / 2000 = +75.0 %; the real margin of 1200 against November's
        // 2000 - 800 = 1200 gives 0.0 %; expenses have no November figure to compare with, hence
        // the dash.
        QCOMPARE(note(&page, QStringLiteral("kpiChiffreAffaires")), QStringLiteral("+75.0%"));
        QCOMPARE(note(&page, QStringLiteral("kpiMargeReelle")), QStringLiteral("0.0%"));
        QCOMPARE(note(&page, QStringLiteral("kpiDepenses")), QStringLiteral("—"));

        auto* table = page.findChild<DataTable*>(QStringLiteral("detailTable"));
        QCOMPARE(columnTexts(table, ColIndicateur),
            (QStringList { "Chiffre d'Affaires", "Coûts d'Achats", "Marge estimée", "Marge réelle", "Dépenses", "Bénéfices" }));
        QCOMPARE(columnTexts(table, ColMontant),
            (QStringList { grouped("3 500"), grouped("1 800"), grouped("1 700"), grouped("1 200"), "100", grouped("1 600") }));
        // Each share is of the 3500 revenue: 1800 gives 51.4 %, 1700 48.6 %, 1200 34.3 %, 100 2.9
        // %, 1600 45.7 %.
        QCOMPARE(columnTexts(table, ColPourcentage), (QStringList { "100.0%", "51.4%", "48.6%", "34.3%", "2.9%", "45.7%" }));
        // Trends against November: costs 1800 / 1200 is +50 %, estimated margin 1700 / 800 is
        // +112.5 %, benefits 1600 / 800 is +100 %.
        QCOMPARE(columnTexts(table, ColTendance), (QStringList { "+75.0%", "+50.0%", "+112.5%", "0.0%", "—", "+100.0%" }));
        // A rise is green for revenue and red for costs; a row with no trend is muted.
        QCOMPARE(table->cell(0, ColTendance).color, style::green());
        QCOMPARE(table->cell(1, ColTendance).color, style::red()); // costs went up
        QCOMPARE(table->cell(4, ColTendance).color, style::muted());
        QCOMPARE(columnTexts(table, ColStatut), (QStringList { "Excellent", "Normal", "Bon", "Normal", "Contrôlé", "Rentable" }));
        // Status badges: green for the Excellent revenue, blue for the Normal real margin.
        QCOMPARE(table->cell(0, ColStatut).badge, style::green());
        QCOMPARE(table->cell(3, ColStatut).badge, style::blue());

        // Over all sales: the last twelve months (November 2000 - 1200, December 3500 - 1800);
        // Riz 800 + 400, Huile 800.
        auto* evolution = page.findChild<ColumnChart*>(QStringLiteral("evolutionChart"));
        // Columns run from January to December 2026; the first is labelled with its year and the
        // current month is emphasized.
        QCOMPARE(evolution->columns().size(), 12);
        QCOMPARE(evolution->columns().first().label + QLatin1Char(' ') + evolution->columns().first().sublabel,
            QStringLiteral("janv. 2026"));
        QCOMPARE(evolution->columns().last().label, QStringLiteral("déc."));
        QVERIFY(evolution->columns().last().emphasized);
        // Column 10 is November, 2000 - 1200 = 800, and column 11 is December, 3500 - 1800 = 1700.
        QCOMPARE(evolution->columns().at(10).valueText, QStringLiteral("800 F"));
        QCOMPARE(evolution->columns().last().valueText, grouped("1 700") + QStringLiteral(" F"));
        // Bar heights scale with the values: 800 / 1700 is about 0.47, with 0.03 allowed for pixel
        // rounding.
        const double share = double(evolution->barRect(10).height()) / evolution->barRect(11).height();
        QVERIFY2(qAbs(share - 800.0 / 1700) < 0.03, qPrintable(QString::number(share)));
        // Every month fits: the current one is on screen without scrolling.
        QVERIFY(evolution->rect().contains(evolution->slotRect(11)));
        auto* top = page.findChild<BarChart*>(QStringLiteral("topProduitsChart"));
        // Riz earns 800 + 400 = 1200 and comes first; the deleted Huile's 800 shows as Produit
        // inconnu.
        QCOMPARE(labels(top), (QStringList { "Riz=" + grouped("1 200"), "Produit inconnu=800" }));
    }

    // A month's value shows while the mouse is over its column, or from the keyboard.
    void monthValuesOnHoverOrFocus()
    {
        test::TestEnv env;
        seedShop();
        RentabilitePage page;
        QVERIFY(test::showLoaded(page, { 1116, 708 }));
        // The window must be active for keyboard focus and hover to reach the chart.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto* chart = page.findChild<ColumnChart*>(QStringLiteral("evolutionChart"));
        // No value shows before focus or hover.
        QVERIFY(chart->shownValue().isEmpty());
        chart->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(chart->hasFocus());
        // Tab focus lands on the current month, column 11.
        QCOMPARE(chart->shownColumn(), 11);
        QCOMPARE(chart->shownValue(), grouped("1 700") + QStringLiteral(" F"));
        QTest::keyClick(chart, Qt::Key_Left);
        QCOMPARE(chart->shownValue(), QStringLiteral("800 F"));
        QTest::keyClick(chart, Qt::Key_Home);
        // Home moves to January, which has no sales.
        QCOMPARE(chart->shownValue(), QStringLiteral("0 F"));
        QTest::mouseMove(chart, chart->slotRect(10).center());
        QTRY_COMPARE(chart->hoveredColumn(), 10);
        QCOMPARE(chart->shownValue(), QStringLiteral("800 F"));
        // The tooltip names the hovered month and year with its value.
        QCOMPARE(chart->toolTip(), QStringLiteral("nov. 2026 : 800 F"));
    }

    // Another period recomputes the cards, the lines and the table from the kept sums, never from
    // the records: the record tables are gone, nothing fails, and the rankings stay as they were.
    void periodChangeReadsNoRecord()
    {
        test::TestEnv env;
        seedShop();
        RentabilitePage page;
        QVERIFY(test::showLoaded(page, { 1116, 708 }));
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto* top = page.findChild<BarChart*>(QStringLiteral("topProduitsChart"));
        const QStringList topBefore = labels(top);
        // Every record table is dropped; anything that still read them would fail and raise a
        // toast, which is checked to be empty below.
        for (const char* table : { "ventes", "vente_details", "depenses", "produits", "stocks" })
            sql::exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));

        auto* selector = page.periodSelector()->dropDown();
        QCOMPARE(selector->currentText(), QStringLiteral("Ce mois"));
        selector->setFocus();
        // Home selects the first period, Jour.
        QTest::keyClick(selector, Qt::Key_Home);
        QCOMPARE(page.periode(), reporting::PeriodKind::Jour);
        QCOMPARE(labelText(&page, QStringLiteral("periodeLabel")), QStringLiteral("Période: Aujourd'hui (15/12/2026)"));
        // Today only: yesterday's sale is yesterday's.
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiChiffreAffaires")), QStringLiteral("1000 F"));
        // Today: Riz's 1000, less its estimated cost of 600 and the expense of 100, leaves 300;
        // against yesterday's 2000, the revenue falls by 50 %, hence En baisse.
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiBenefices")), QStringLiteral("300 F"));
        QCOMPARE(note(&page, QStringLiteral("kpiChiffreAffaires")), QStringLiteral("-50.0%"));
        auto* table = page.findChild<DataTable*>(QStringLiteral("detailTable"));
        QCOMPARE(table->cellText(0, ColMontant), grouped("1 000"));
        QCOMPARE(table->cellText(0, ColStatut), QStringLiteral("En baisse"));
        QCOMPARE(labels(top), topBefore);
        QVERIFY(toastText(&page).isEmpty());

        QTest::keyClick(selector, Qt::Key_Down);
        QCOMPARE(page.periode(), reporting::PeriodKind::Semaine);
        // The week runs from Monday 14 to Sunday 20 December and takes in the sales of both days,
        // 2000 + 1000.
        QCOMPARE(
            labelText(&page, QStringLiteral("periodeLabel")), QStringLiteral("Période: Cette semaine (14/12/2026 - 20/12/2026)"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiChiffreAffaires")), QStringLiteral("3000 F"));
        QTest::keyClick(selector, Qt::Key_Down);
        QTest::keyClick(selector, Qt::Key_Down);
        // Two steps down reach the year: 2000 + 500 + 2000 + 1000 = 5500.
        QCOMPARE(page.periode(), reporting::PeriodKind::Annee);
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiChiffreAffaires")), QStringLiteral("5500 F"));
        QTest::keyClick(selector, Qt::Key_End);
        QCOMPARE(page.periode(), reporting::PeriodKind::Personnalisee);
        // The custom period shows its start date button, and its range reads from 1 January to 31
        // December 2026.
        QVERIFY(page.periodSelector()->startButton()->isVisibleTo(&page));
        QCOMPARE(labelText(&page, QStringLiteral("periodeLabel")),
            QStringLiteral("Période: Période personnalisée (01/01/2026 - 31/12/2026)"));
    }

    // When the kept sums cannot be read, the figures shown stay and the screen says so.
    void unreadableSumsKeepTheFigures()
    {
        test::TestEnv env;
        seedShop();
        RentabilitePage page;
        QVERIFY(test::showLoaded(page, { 1116, 708 }));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiChiffreAffaires")), QStringLiteral("3500 F"));
        // Dropping the table of kept sums makes the next period read fail.
        sql::exec(QStringLiteral("DROP TABLE registre_activite"));
        // Index 0 is the day period; the month's 3500 must stay on screen after the failure.
        page.periodSelector()->dropDown()->setCurrentIndex(0);
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiChiffreAffaires")), QStringLiteral("3500 F"));
        QVERIFY(test::toastText(&page).startsWith(QStringLiteral("Erreur lors du chargement des données")));
    }

    void lossAndEmptyShop()
    {
        test::TestEnv env;
        RentabilitePage page;
        QVERIFY(test::showLoaded(page, { 1116, 708 }));
        auto* top = page.findChild<BarChart*>(QStringLiteral("topProduitsChart"));
        // An empty shop gives no bars and the chart's empty message.
        QVERIFY(top->bars().isEmpty());
        QCOMPARE(top->emptyText(), QStringLiteral("Aucune donnée disponible"));
        auto* evolution = page.findChild<ColumnChart*>(QStringLiteral("evolutionChart"));
        QCOMPARE(evolution->columns().size(), 12);
        auto* table = page.findChild<DataTable*>(QStringLiteral("detailTable"));
        QCOMPARE(columnTexts(table, ColMontant), (QStringList { "0", "0", "0", "0", "0", "0" }));
        // Revenue shows 100.0 % even at zero, the other shares read 0.0 %, and with no earlier
        // figure every trend is a dash.
        QCOMPARE(columnTexts(table, ColPourcentage), (QStringList { "100.0%", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%" }));
        QCOMPARE(columnTexts(table, ColTendance), (QStringList { "—", "—", "—", "—", "—", "—" }));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiBenefices")), QStringLiteral("0 F"));

        addDepense(at(12, 15, 8), 2500);
        // Reads again after a 2500 expense today with no sales: benefits become -2500 in red, the
        // benefits row reads Déficitaire and the expenses row Sans ventes.
        page.loadData();
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiBenefices")), QStringLiteral("-2500 F"));
        QCOMPARE(page.findChild<KpiCard*>(QStringLiteral("kpiBenefices"))->color(), style::red());
        QCOMPARE(table->cellText(5, ColStatut), QStringLiteral("Déficitaire"));
        QCOMPARE(table->cell(5, ColStatut).badge, style::red());
        QCOMPARE(table->cellText(4, ColStatut), QStringLiteral("Sans ventes"));
    }

    // The analysis shown prints as a document and saves for a spreadsheet.
    void printAndExport()
    {
        test::TestEnv env;
        seedShop();
        RentabilitePage page;
        QVERIFY(test::showLoaded(page, { 1116, 708 }));
        QList<PrintModule::Document> handed;
        // Captures the document instead of printing it.
        PrintModule::setPrintHandler([&](const PrintModule::Document& d) { handed << d; });
        QTest::mouseClick(page.printButton(), Qt::LeftButton);
        QCOMPARE(handed.size(), 1);
        // The title carries today's date.
        QCOMPARE(handed.first().title(), QStringLiteral("ANALYSE DE RENTABILITÉ 15/12/2026"));
        // The PDF text must hold the period, the table, the chart's month and the ranking's
        // unknown product.
        const QString text = test::PdfProbe(handed.first().toPdf()).text();
        for (const char* expected : { "Période: Ce mois (01/12/2026 - 31/12/2026)", "Marge réelle", "+75.0%", "Excellent",
                 "DÉTAIL DE LA RENTABILITÉ", "déc. 2026", "Produit inconnu", "Prix d'achat réels : 28 % du CA" })
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);

        QTemporaryDir dir;
        const QString xlsx = dir.filePath(QStringLiteral("analyse.xlsx"));
        // Queues the path the next save dialog returns, so the export runs without showing a
        // dialog.
        Dialogs::setNextFileName(xlsx);
        QTest::mouseClick(page.excelButton(), Qt::LeftButton);
        QTRY_COMPARE(toastText(&page), QStringLiteral("Export Excel réussi ! Fichier sauvegardé: %1").arg(xlsx));
        const test::XlsxProbe probe(xlsx);
        QVERIFY2(probe.ok(), qPrintable(probe.error()));
        // One header row and six indicator rows; the sheet adds a previous-period column that the
        // table does not show.
        QCOMPARE(probe.grid().size(), 7);
        QCOMPARE(probe.grid().at(0),
            (QStringList { "Indicateur", "Montant (FCFA)", "Pourcentage", "Période précédente (FCFA)", "Tendance", "Statut" }));
        QCOMPARE(probe.grid().at(1), (QStringList { "Chiffre d'Affaires", "3500", "100.0%", "2000", "+75.0%", "Excellent" }));

        // The CSV path is given without an extension and gets .csv appended, as the toast and the
        // opened file show.
        const QString csv = dir.filePath(QStringLiteral("analyse"));
        Dialogs::setNextFileName(csv);
        QTest::mouseClick(page.csvButton(), Qt::LeftButton);
        QTRY_COMPARE(toastText(&page), QStringLiteral("Export réussi ! Fichier sauvegardé: %1.csv").arg(csv));
        QFile file(csv + QStringLiteral(".csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // With the header first, index 4 of the file's lines is the fourth indicator; every field
        // is quoted.
        QCOMPARE(lines.at(4), QStringLiteral("\"Marge réelle\",\"1200\",\"34.3%\",\"1200\",\"0.0%\",\"Normal\""));

        // An empty name acts as a cancelled dialog, and the export stops with a toast.
        Dialogs::setNextFileName(QString());
        QTest::mouseClick(page.csvButton(), Qt::LeftButton);
        QCOMPARE(toastText(&page), QStringLiteral("Export annulé"));
    }

    void openedFromTheMenu()
    {
        test::TestEnv env;
        QWidget parent;
        // The unique_ptr, declared after the parent, deletes the screen first, which removes it
        // from the parent, so the parent never deletes it again.
        std::unique_ptr<QWidget> screen(screens::create(QStringLiteral("Rentabilité"), { nullptr, &parent }));
        QVERIFY(qobject_cast<RentabilitePage*>(screen.get()));
    }
};

QTEST_MAIN(TestRentabilitePage)
#include "test_rentabilite_page.moc"
