/*
 * Exercises the profitability page against a seeded shop database. Helpers in the anonymous
 * namespace write products, sales with or without lines, and expenses. Each test builds the page,
 * waits until it is shown and loaded, then reads its KPI cards, detail table and two bar charts by
 * object name. The expected figures treat 15 December 2026 as today and count purchase cost only
 * on sale lines, so a sale without lines adds revenue but no cost. One test drops the tables
 * before switching period, to show that the page recomputes from figures it has already read.
 */
#include "catalogue_gui.h"
#include "database/depense_db.h"
#include "database/produit_db.h"
#include "database/sql.h"
#include "database/vente_db.h"
#include "support/test_env.h"
#include "ui/components/bar_chart.h"
#include "ui/components/drop_down.h"
#include "ui/components/style.h"
#include "ui/pages/rentabilite_page.h"
#include "ui/shell/screens.h"
#include "ui/ui_setup.h"

#include <QTest>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::columnTexts;
using velmora::test::kpiValue;
using velmora::test::labelText;
using velmora::test::toastText;

namespace {

// Column indexes of the detail table in display order, used with columnTexts and cell.
enum { ColIndicateur, ColMontant, ColPourcentage, ColTendance, ColStatut };

// Builds a 2026 timestamp on the hour, the year the expected period labels show.
QDateTime at(int month, int day, int hour) { return QDateTime(QDate(2026, month, day), QTime(hour, 0)); }

// Returns the id the database assigns; seedShop passes it to the sale lines and later to remove.
qint64 addProduit(const QString& nom)
{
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
    // The sale goes to client 1 with its two trailing optional fields empty. createVente returns
    // the new id, which links the detail line, whose total is quantite × prix, e.g. 2 × 1000 =
    // 2000 for the November Riz sale.
    VenteDB db;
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

// Expected amounts use U+202F, the narrow no-break space, as thousands separator. The literal is
// written with a plain space and converted, so "3 500" becomes 3, U+202F, 500.
QString grouped(const char* digits) { return QString::fromUtf8(digits).replace(QLatin1Char(' '), QChar(0x202F)); }

// Flattens a chart's bars into "label=value" strings so that one QCOMPARE checks a whole chart.
QStringList labels(BarChart* chart)
{
    QStringList out;
    for (const BarChart::Bar& b : chart->bars())
        out << b.label + QLatin1Char('=') + b.value;
    return out;
}

// Riz sold in November (2 x 1000) and today (2 x 500); Huile, since deleted, sold yesterday
// (4 x 500); a sale of 500 without lines on 5 December; an expense of 100 today.
void seedShop()
{
    const qint64 riz = addProduit(QStringLiteral("Riz"));
    const qint64 huile = addProduit(QStringLiteral("Huile"));
    addVente(at(11, 10, 9), 2000, riz, 2, 1000);
    addVente(at(12, 5, 9), 500);
    addVente(at(12, 14, 9), 2000, huile, 4, 500);
    addVente(at(12, 15, 9), 1000, riz, 2, 500);
    addDepense(at(12, 15, 8), 100);
    // Removing Huile after its sale leaves that line pointing at a missing product, which the top
    // chart lists as "Produit inconnu".
    ProduitDB().remove(huile);
}

} // namespace

class TestRentabilitePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupApplication(*qApp); }

    void monthFiguresTableAndRankings()
    {
        test::TestEnv env;
        seedShop();
        RentabilitePage page;
        // The page must be shown at 1116×708 and finish loading; its default period is Mois.
        QVERIFY(test::showLoaded(page, { 1116, 708 }));
        QCOMPARE(page.periode(), QStringLiteral("Mois"));
        QCOMPARE(labelText(&page, QStringLiteral("periodeLabel")), QStringLiteral("Période: Mois (01/12/2026 - 31/12/2026)"));
        // December: revenue 3500, costs 0.6 x (2000 + 1000) = 1800, expenses 100.
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiChiffreAffaires")), QStringLiteral("3500 F"));
        // Gross margin 3500 − 1800 = 1700; profit then subtracts the 100 expense, giving 1600.
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiMargeBrute")), QStringLiteral("1700 F"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiBenefices")), QStringLiteral("1600 F"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiDepenses")), QStringLiteral("100 F"));

        auto* table = page.findChild<DataTable*>(QStringLiteral("detailTable"));
        QCOMPARE(columnTexts(table, ColIndicateur),
            (QStringList { "Chiffre d'Affaires", "Coûts d'Achats", "Marge Brute", "Dépenses", "Bénéfices" }));
        QCOMPARE(columnTexts(table, ColMontant),
            (QStringList { grouped("3 500"), grouped("1 800"), grouped("1 700"), "100", grouped("1 600") }));
        // Each share is taken of revenue: 1800/3500 = 51.4%, 1700/3500 = 48.6%, 100/3500 = 2.9%,
        // 1600/3500 = 45.7%.
        QCOMPARE(columnTexts(table, ColPourcentage), (QStringList { "100.0%", "51.4%", "48.6%", "2.9%", "45.7%" }));
        // The trend column holds these fixed figures whatever the data; the negative cost trend is
        // red and the positive profit trend green.
        QCOMPARE(columnTexts(table, ColTendance), (QStringList { "+12.5%", "-5.2%", "+8.3%", "-2.1%", "+15.4%" }));
        QCOMPARE(table->cell(1, ColTendance).color, style::red());
        QCOMPARE(table->cell(4, ColTendance).color, style::green());
        // Each row gets its own status text, and its badge colour is checked for the cost and
        // margin rows.
        QCOMPARE(columnTexts(table, ColStatut), (QStringList { "Excellent", "Normal", "Bon", "Contrôlé", "Rentable" }));
        QCOMPARE(table->cell(1, ColStatut).badge, style::orange());
        QCOMPARE(table->cell(2, ColStatut).badge, style::blue());

        // Over all sales: November 2000 - 1200, December 3500 - 1800; Riz 400 + 800, Huile 800.
        auto* evolution = page.findChild<BarChart*>(QStringLiteral("evolutionChart"));
        QCOMPARE(labels(evolution), (QStringList { "2026-11=800", "2026-12=" + grouped("1 700") }));
        // Bar widths must be proportional to values: 800/1700 ≈ 0.47, with 0.02 allowed for pixel
        // rounding.
        const double share = double(evolution->barRect(0).width()) / evolution->barRect(1).width();
        QVERIFY2(qAbs(share - 800.0 / 1700) < 0.02, qPrintable(QString::number(share)));
        auto* top = page.findChild<BarChart*>(QStringLiteral("topProduitsChart"));
        // Riz ranks first with 1200; the deleted Huile's 800 appears under the fallback name.
        QCOMPARE(labels(top), (QStringList { "Riz=" + grouped("1 200"), "Produit inconnu=800" }));
    }

    // Another period recomputes the cards, the line and the table from what was read: the
    // tables are gone, nothing fails, and the rankings stay as they were.
    void periodChangeReadsNothing()
    {
        test::TestEnv env;
        seedShop();
        RentabilitePage page;
        QVERIFY(test::showLoaded(page, { 1116, 708 }));
        auto* evolution = page.findChild<BarChart*>(QStringLiteral("evolutionChart"));
        auto* top = page.findChild<BarChart*>(QStringLiteral("topProduitsChart"));
        const QStringList evolutionBefore = labels(evolution);
        const QStringList topBefore = labels(top);
        // With these four tables dropped, any further query would fail. The checks that follow
        // show that the period change reads none of them and reports no error.
        for (const char* table : { "ventes", "vente_details", "depenses", "produits" })
            sql::exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));

        auto* selector = page.findChild<DropDown*>(QStringLiteral("periodeSelector"));
        QCOMPARE(selector->currentText(), QStringLiteral("Mois"));
        // Setting the selector's text is enough to switch the page's period.
        selector->setCurrentText(QStringLiteral("Jour"));
        QCOMPARE(page.periode(), QStringLiteral("Jour"));
        QCOMPARE(labelText(&page, QStringLiteral("periodeLabel")), QStringLiteral("Période: Jour (15/12/2026 - 15/12/2026)"));
        // Yesterday's sale counts, the 5 December one does not.
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiChiffreAffaires")), QStringLiteral("3000 F"));
        // Day figures: 2000 + 1000 = 3000 revenue, cost 0.6 × 3000 = 1800, margin 1200, less the
        // 100 expense gives 1100.
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiBenefices")), QStringLiteral("1100 F"));
        auto* table = page.findChild<DataTable*>(QStringLiteral("detailTable"));
        QCOMPARE(table->cellText(0, ColMontant), grouped("3 000"));
        QCOMPARE(labels(evolution), evolutionBefore);
        QCOMPARE(labels(top), topBefore);
        QVERIFY(toastText(&page).isEmpty());

        // From the keyboard: the selector takes the focus and the arrows change the period.
        selector->setFocus();
        // Down from Jour reaches Semaine, whose range runs from Monday 14 December to today.
        QTest::keyClick(selector, Qt::Key_Down);
        QCOMPARE(page.periode(), QStringLiteral("Semaine"));
        QCOMPARE(labelText(&page, QStringLiteral("periodeLabel")), QStringLiteral("Période: Semaine (14/12/2026 - 15/12/2026)"));
        QTest::keyClick(selector, Qt::Key_Down);
        // Two more steps reach Année, whose revenue adds all four sales: 2000 + 500 + 2000 + 1000
        // = 5500.
        QTest::keyClick(selector, Qt::Key_Down);
        QCOMPARE(page.periode(), QStringLiteral("Année"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiChiffreAffaires")), QStringLiteral("5500 F"));
    }

    void lossAndEmptyShop()
    {
        test::TestEnv env;
        // Nothing is seeded, so the page loads from empty tables.
        RentabilitePage page;
        QVERIFY(test::showLoaded(page, { 1116, 708 }));
        for (const char* name : { "evolutionChart", "topProduitsChart" }) {
            auto* chart = page.findChild<BarChart*>(QLatin1String(name));
            QVERIFY(chart->bars().isEmpty());
            QCOMPARE(chart->emptyText(), QStringLiteral("Aucune donnée disponible"));
        }
        auto* table = page.findChild<DataTable*>(QStringLiteral("detailTable"));
        QCOMPARE(columnTexts(table, ColMontant), (QStringList { "0", "0", "0", "0", "0" }));
        // With zero revenue, the revenue row still shows 100.0% and every other share shows 0.0%.
        QCOMPARE(columnTexts(table, ColPourcentage), (QStringList { "100.0%", "0.0%", "0.0%", "0.0%", "0.0%" }));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiBenefices")), QStringLiteral("0 F"));

        addDepense(at(12, 15, 8), 2500);
        // loadData rereads the database. With an expense and no sales, profit is 0 − 2500 = −2500.
        page.loadData();
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiBenefices")), QStringLiteral("-2500 F"));
        QCOMPARE(page.findChild<KpiCard*>(QStringLiteral("kpiBenefices"))->color(), style::red());
        QCOMPARE(table->cellText(4, ColTendance), QStringLiteral("-12.7%"));
        QCOMPARE(table->cellText(4, ColStatut), QStringLiteral("Déficitaire"));
        QCOMPARE(table->cell(4, ColStatut).badge, style::red());
    }

    void openedFromTheMenu()
    {
        test::TestEnv env;
        QWidget parent;
        // The registry is asked by menu title. The unique_ptr, declared after parent, deletes the
        // screen before parent is destroyed.
        std::unique_ptr<QWidget> screen(screens::create(QStringLiteral("Rentabilité"), { nullptr, &parent }));
        QVERIFY(qobject_cast<RentabilitePage*>(screen.get()));
    }
};

QTEST_MAIN(TestRentabilitePage)
#include "test_rentabilite_page.moc"
