/*
 * Tests the profitability report. rentabiliteFigures turns an Activite's sums for a period into
 * revenue, costs, margins, expenses, profit and their rates. tableauRentabilite lays those out as
 * six rows with percentage, trend and status, and RentabiliteAnalyse adds a twelve-month profit
 * series and a top ten of products. Most slots build Activite from in-memory records through the
 * helpers below and need no database, while readFromTheDatabase generates a shop and checks
 * RentabiliteAnalyse::charger against records read one by one. With no stock entries, the expected
 * numbers put a line's cost at 60% of quantity × unit price.
 */
#include "catalogue/produit_db.h"
#include "catalogue/stock_db.h"
#include "database/sql.h"
#include "devtools/demo_generator.h"
#include "expenses/depense_db.h"
#include "reporting/rentabilite.h"
#include "reporting/rentabilite_analyse.h"
#include "sales/vente_db.h"
#include "support/test_env.h"
#include "util/format.h"

#include <QTest>

using namespace velmora;
using namespace velmora::reporting;
using velmora::test::TestEnv;

// Registers these types so they can be QTest data columns.
Q_DECLARE_METATYPE(velmora::Vente)
Q_DECLARE_METATYPE(velmora::Depense)
Q_DECLARE_METATYPE(velmora::reporting::DetailsParVente)

namespace {

// Tuesday 15 December 2026, 10:15 local time.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 15));
// The default period of figures(): the whole of kNow's day.
const Period kToday = Period::day(kNow.date());

QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// Sale with an explicit id, the key DetailsParVente uses for its lines.
Vente vente(qint64 id, const QDateTime& date, double total) { return Vente { id, 1, date, total, std::nullopt, std::nullopt }; }

// A negative total, the default, is replaced by quantite × prix, so ligne(1, 7, 2, 500) totals
// 1000. ligne(3, 7, 2, 500, 100) is a discounted line totalling 100, and a total of 0 stays 0.
VenteDetail ligne(qint64 venteId, qint64 produitId, qint64 quantite, double prix, double total = -1)
{
    return VenteDetail { std::nullopt, venteId, produitId, quantite, prix, total < 0 ? double(quantite) * prix : total };
}

Depense depense(const QDateTime& date, double montant)
{
    Depense d;
    d.montant = montant;
    d.description = QStringLiteral("Transport");
    d.date = date;
    d.createdAt = date;
    return d;
}

// Lists months as "mois=benefice", leaving out those with zero profit so only active months show.
QString text(const QList<MoisBenefice>& series)
{
    QStringList out;
    for (const MoisBenefice& m : series)
        if (m.benefice != 0)
            out << m.mois + QLatin1Char('=') + QString::number(m.benefice);
    return out.join(QLatin1Char(' '));
}

// Every ranked product as "name=benefice", in ranking order.
QString text(const QList<ProduitBenefice>& ranking)
{
    QStringList out;
    for (const ProduitBenefice& p : ranking)
        out << p.produit + QLatin1Char('=') + QString::number(p.benefice);
    return out.join(QLatin1Char(' '));
}

// Seven figures in the order the data columns expect: revenue, costs, expenses, estimated margin,
// profit, margin rate, profit rate.
QString text(const RentabiliteFigures& f)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(f.chiffreAffaires)
        .arg(f.coutsAchats)
        .arg(f.depenses)
        .arg(f.margeBrute)
        .arg(f.benefices)
        .arg(f.tauxMarge)
        .arg(f.tauxRentabilite);
}

// Same path as the report: Activite over the records with no stock entries, its sums for `period`,
// then rentabiliteFigures.
RentabiliteFigures figures(
    const QList<Vente>& ventes, const QList<Depense>& depenses, const DetailsParVente& details, const Period& period = kToday)
{
    return rentabiliteFigures(Activite(ventes, details, {}, depenses).sommes(period));
}

// Joins one text field of every row with "|", the field chosen by member pointer.
QString column(const QList<LigneTableau>& rows, QString LigneTableau::*field)
{
    QStringList out;
    for (const LigneTableau& l : rows)
        out << l.*field;
    return out.join(QLatin1Char('|'));
}

} // namespace

class TestRentabilite : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void periodLabels()
    {
        // An empty Activite is used, since only the labels are checked.
        const RentabiliteAnalyse analyse(Activite(), {}, kNow.date());
        const RentabiliteRapport r = analyse.rapport(PeriodKind::Mois, Period::month(kNow.date()));
        QCOMPARE(periodeLabel(r), QStringLiteral("Période: Ce mois (01/12/2026 - 31/12/2026)"));
        QCOMPARE(comparaisonLabel(r), QStringLiteral("Comparée à la période précédente : 01/11/2026 - 30/11/2026"));
        const RentabiliteRapport custom
            = analyse.rapport(PeriodKind::Personnalisee, Period { QDate(2026, 12, 10), QDate(2026, 12, 12) });
        QCOMPARE(periodeLabel(custom), QStringLiteral("Période: Période personnalisée (10/12/2026 - 12/12/2026)"));
    }

    // A sale of 1000 (one line of 2 x 500) and an expense of 100 dated at the same instant, and
    // "Aujourd'hui": the day holds its records only.
    void dayMembership_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("in");
        QTest::newRow("today 00:00") << at(2026, 12, 15) << true;
        QTest::newRow("today 23:59:59.999") << QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59, 999)) << true;
        QTest::newRow("yesterday 09:00") << at(2026, 12, 14, 9) << false;
        QTest::newRow("yesterday 23:59:59.999") << QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59, 999)) << false;
        QTest::newRow("tomorrow 00:00") << at(2026, 12, 16) << false;
    }
    void dayMembership()
    {
        QFETCH(QDateTime, date);
        QFETCH(bool, in);
        const DetailsParVente details { { 1, { ligne(1, 7, 2, 500) } } };
        const RentabiliteFigures f = ::figures({ vente(1, date, 1000) }, { depense(date, 100) }, details);
        // Revenue of 1000 less 600 of cost leaves 400 (40%), and less the 100 expense leaves 300
        // (30%).
        QCOMPARE(text(f), in ? QStringLiteral("1000 600 100 400 300 40 30") : QStringLiteral("0 0 0 0 0 0 0"));
    }

    void figures_data()
    {
        QTest::addColumn<QList<Vente>>("ventes");
        QTest::addColumn<DetailsParVente>("details");
        QTest::addColumn<QList<Depense>>("depenses");
        QTest::addColumn<QString>("figures"); // revenue costs expenses margin profit margin% profit%
        QTest::addColumn<QStringList>("percentages"); // table column, as shown
        // With nothing sold, the revenue row still shows 100.0% and every other row 0.0%.
        QTest::newRow("nothing") << QList<Vente>() << DetailsParVente() << QList<Depense>() << "0 0 0 0 0 0 0"
                                 << QStringList { "100.0%", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%" };
        QTest::newRow("1000 with 2 x 500") << QList<Vente> { vente(1, kNow, 1000) }
                                           << DetailsParVente { { 1, { ligne(1, 7, 2, 500) } } } << QList<Depense>()
                                           << "1000 600 0 400 400 40 40"
                                           << QStringList { "100.0%", "60.0%", "40.0%", "40.0%", "0.0%", "40.0%" };
        // Two lines of 1000 each cost 600 apiece: 2000 − 1200 = 800, a 40% margin.
        QTest::newRow("costs of every line")
            << QList<Vente> { vente(1, kNow, 2000) } << DetailsParVente { { 1, { ligne(1, 7, 2, 500), ligne(1, 8, 1, 1000) } } }
            << QList<Depense>() << "2000 1200 0 800 800 40 40"
            << QStringList { "100.0%", "60.0%", "40.0%", "40.0%", "0.0%", "40.0%" };
        // Without lines there is no purchase cost, so margin and profit equal revenue, while the
        // real-margin row is expected at 40.0%.
        QTest::newRow("sale without lines costs nothing")
            << QList<Vente> { vente(1, kNow, 1000) } << DetailsParVente() << QList<Depense>() << "1000 0 0 1000 1000 100 100"
            << QStringList { "100.0%", "0.0%", "100.0%", "40.0%", "0.0%", "100.0%" };
        // The 500 expense turns the 400 margin into a loss of 100, −10% of revenue, and the
        // expense row shows 50.0%.
        QTest::newRow("loss") << QList<Vente> { vente(1, kNow, 1000) } << DetailsParVente { { 1, { ligne(1, 7, 2, 500) } } }
                              << QList<Depense> { depense(kNow, 500) } << "1000 600 500 400 -100 40 -10"
                              << QStringList { "100.0%", "60.0%", "40.0%", "40.0%", "50.0%", "-10.0%" };
    }
    void figures()
    {
        QFETCH(QList<Vente>, ventes);
        QFETCH(DetailsParVente, details);
        QFETCH(QList<Depense>, depenses);
        QFETCH(QStringList, percentages);
        const RentabiliteFigures f = ::figures(ventes, depenses, details);
        QTEST(text(f), "figures");
        // The table is built against a default-built previous period, and its six rows come in the
        // fixed order that `amounts` follows.
        const QList<LigneTableau> rows = tableauRentabilite(f, {});
        QCOMPARE(column(rows, &LigneTableau::indicateur),
            QStringLiteral("Chiffre d'Affaires|Coûts d'Achats|Marge estimée|Marge réelle|Dépenses|Bénéfices"));
        const QList<double> amounts { f.chiffreAffaires, f.coutsAchats, f.margeBrute, f.margeReelle, f.depenses, f.benefices };
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].montant, amounts[i]);
            QCOMPARE(format::percent1(rows[i].pourcentage), percentages[i]);
        }
    }

    // "Tendance": each row against the same row of the previous period; good news in green
    // (more revenue, less cost), bad in red, nothing to compare with as "—".
    void trends()
    {
        RentabiliteFigures now;
        now.chiffreAffaires = 11250;
        now.coutsAchats = 6750;
        now.margeBrute = 4500;
        now.margeReelle = 4800;
        now.depenses = 1000;
        now.benefices = 3500;
        RentabiliteFigures before;
        before.chiffreAffaires = 10000;
        before.coutsAchats = 6000;
        before.margeBrute = 4000;
        before.margeReelle = 4800;
        before.depenses = 0;
        before.benefices = 4000;
        // Revenue and margin up 12.5% read green, while costs up 12.5% read red. The unchanged
        // real margin and expenses rising from 0 read grey, the latter as "—". Profit falling from
        // 4000 to 3500 is −12.5%, in red.
        const QList<LigneTableau> rows = tableauRentabilite(now, before);
        QCOMPARE(column(rows, &LigneTableau::tendance), QStringLiteral("+12.5%|+12.5%|+12.5%|0.0%|—|-12.5%"));
        QList<Ton> tones;
        for (const LigneTableau& l : rows)
            tones << l.tonTendance;
        QCOMPARE(tones, (QList<Ton> { Ton::Vert, Ton::Rouge, Ton::Vert, Ton::Gris, Ton::Gris, Ton::Rouge }));
    }

    // Statuses read the figures as shown, with the thresholds of the table's documentation.
    void statuses_data()
    {
        QTest::addColumn<double>("revenue");
        QTest::addColumn<double>("previousRevenue");
        QTest::addColumn<double>("costs");
        QTest::addColumn<double>("realCost");
        QTest::addColumn<double>("coverage");
        QTest::addColumn<double>("expenses");
        QTest::addColumn<QString>("statuses");
        QTest::newRow("nothing at all") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << "Aucune vente|—|—|—|—|—";
        QTest::newRow("expenses without sales")
            << 0.0 << 500.0 << 0.0 << 0.0 << 0.0 << 300.0 << "Aucune vente|—|—|—|Sans ventes|Déficitaire";
        // Previous revenue 0 reads "Nouveau", costs at 60% "Normal" and margin at 40% "Bon"; with
        // coverage 0 the real margin is "Estimée", and expenses at 20% are "Contrôlé".
        QTest::newRow("first sales, estimate at 60 %")
            << 10000.0 << 0.0 << 6000.0 << 6000.0 << 0.0 << 2000.0 << "Nouveau|Normal|Bon|Estimée|Contrôlé|Rentable";
        // Exactly +10% is "Excellent" and +9.9% only "Bon". A real margin of 30% (3300 of 11000)
        // is "Normal" and one of 10% "Faible". Expenses at 35.0% of revenue read "Élevé" and at
        // 35.5% "Excessif".
        QTest::newRow("+10 %, real margin 30 %")
            << 11000.0 << 10000.0 << 6600.0 << 7700.0 << 80.0 << 3850.0 << "Excellent|Normal|Bon|Normal|Élevé|Rentable";
        QTest::newRow("+9.9 %, discounts, real margin 10 %")
            << 10990.0 << 10000.0 << 7000.0 << 9891.0 << 100.0 << 3900.0 << "Bon|Élevé|Normal|Faible|Excessif|Rentable";
        // −10% still reads "Normal" and −10.1% "En baisse". A real cost of 9500 above revenue of
        // 9000 makes the real margin "Négative", and 8990 − 5394 − 4000 = −404 is "Déficitaire".
        QTest::newRow("-10 %") << 9000.0 << 10000.0 << 6300.0 << 9500.0 << 50.0 << 1000.0
                               << "Normal|Élevé|Normal|Négative|Contrôlé|Rentable";
        QTest::newRow("-10.1 %, at a loss") << 8990.0 << 10000.0 << 5394.0 << 5394.0 << 100.0 << 4000.0
                                            << "En baisse|Normal|Bon|Bon|Excessif|Déficitaire";
    }
    void statuses()
    {
        QFETCH(double, revenue);
        QFETCH(double, previousRevenue);
        QFETCH(double, costs);
        QFETCH(double, realCost);
        QFETCH(double, coverage);
        QFETCH(double, expenses);
        // Derived fields are computed from the row's inputs, rates through pourcentage; the
        // previous period sets only revenue, which drives the first status.
        RentabiliteFigures f;
        f.chiffreAffaires = revenue;
        f.coutsAchats = costs;
        f.depenses = expenses;
        f.margeBrute = revenue - costs;
        f.benefices = f.margeBrute - expenses;
        f.tauxMarge = pourcentage(f.margeBrute, revenue);
        f.tauxRentabilite = pourcentage(f.benefices, revenue);
        f.coutReel = realCost;
        f.margeReelle = revenue - realCost;
        f.tauxMargeReelle = pourcentage(f.margeReelle, revenue);
        f.couverture = coverage;
        RentabiliteFigures before;
        before.chiffreAffaires = previousRevenue;
        QTEST(column(tableauRentabilite(f, before), &LigneTableau::statut), "statuses");
    }

    // Rankings over all sales, whatever their date; expenses play no part; a line's discount
    // counts.
    void rankings()
    {
        // At 60% cost, sale 1 leaves 1000 − 600 = 400, sale 3 100 − 600 = −500 and sale 5 900 −
        // 600 = 300, so Riz (product 7) totals 200. Product 99 is absent from the name map: 5000 −
        // 3000 = 2000, shown as "Produit inconnu".
        const QList<Vente> ventes {
            vente(1, at(2026, 11, 5, 9), 1000), // 2 x 500: 400 left
            vente(2, at(2025, 3, 1, 9), 300), // no lines, more than a year ago
            vente(3, at(2026, 11, 20, 9), 100), // 2 x 500 sold for 100: -500
            vente(4, at(2026, 12, 1, 9), 5000), // 1 x 5000 of a deleted product: 2000
            vente(5, at(2026, 1, 10, 9), 900), // 2 x 500 with 100 off: 300
        };
        const DetailsParVente details {
            { 1, { ligne(1, 7, 2, 500) } },
            { 3, { ligne(3, 7, 2, 500, 100) } },
            { 4, { ligne(4, 99, 1, 5000) } },
            { 5, { ligne(5, 7, 2, 500, 900) } },
        };
        const RentabiliteAnalyse analyse(
            Activite(ventes, details, {}, { depense(kNow, 999) }), { { 7, QStringLiteral("Riz") } }, kNow.date());
        // The series covers twelve months ending with kNow's month, January to December 2026 here.
        // Sale 2 in March 2025 falls outside it, November nets 400 − 500 = −100, and the 999
        // expense changes nothing.
        QCOMPARE(analyse.evolution().size(), 12);
        QCOMPARE(analyse.evolution().first().mois, QStringLiteral("2026-01"));
        QCOMPARE(analyse.evolution().last().mois, QStringLiteral("2026-12"));
        QCOMPARE(moisTexte(analyse.evolution().last().debut), QStringLiteral("déc. 2026"));
        QCOMPARE(text(analyse.evolution()), QStringLiteral("2026-01=300 2026-11=-100 2026-12=2000"));
        QCOMPARE(text(analyse.topProduits()), QStringLiteral("Produit inconnu=2000 Riz=200"));
        // An empty activity still yields twelve months, all at zero profit, and no ranked product.
        const RentabiliteAnalyse empty(Activite(), {}, kNow.date());
        QCOMPARE(empty.evolution().size(), 12);
        QVERIFY(text(empty.evolution()).isEmpty());
        QVERIFY(empty.topProduits().isEmpty());
    }

    void topTenKeepsTheLargest()
    {
        QList<Vente> ventes;
        DetailsParVente details;
        QHash<qint64, QString> noms;
        // Products 1..12, product i sold once at i x 100, so its profit is i x 40; a second
        // sale of product 5 brings it to 6's amount. Product 6 is sold first, yet on a tie the
        // smaller id goes first.
        for (int i = 1; i <= 12; ++i) {
            ventes << vente(i, kNow, i * 100);
            details[i] = { ligne(i, i, 1, i * 100) };
            noms.insert(i, QStringLiteral("P%1").arg(i));
        }
        ventes << vente(13, kNow, 100);
        details[13] = { ligne(13, 5, 1, 100) };
        // Moves sale 6 (index 5) to the front, so ranking by first appearance would put P6 before
        // P5.
        ventes.move(5, 0); // product 6's sale first
        // P2 at 80 and P1 at 40 fall outside the ten kept.
        QCOMPARE(text(RentabiliteAnalyse(Activite(ventes, details, {}, {}), noms, kNow.date()).topProduits()),
            QStringLiteral("P12=480 P11=440 P10=400 P9=360 P8=320 P7=280 P5=240 P6=240 P4=160 P3=120"));
    }

    void barFractions_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("top");
        // The fraction is amount / largest, so 500 / 1000 = 0.5; a negative amount, or a largest
        // of 0 or below, gives 0.
        QTest::newRow("half") << 500.0 << 1000.0 << 0.5;
        QTest::newRow("largest") << 1000.0 << 1000.0 << 1.0;
        QTest::newRow("negative") << -250.0 << 1000.0 << 0.0;
        QTest::newRow("largest zero") << 0.0 << 0.0 << 0.0;
        QTest::newRow("largest negative") << -10.0 << -10.0 << 0.0;
    }
    void barFractions()
    {
        QFETCH(double, amount);
        QFETCH(double, largest);
        QTEST(fractionTop(amount, largest), "top");
    }

    void exported()
    {
        // Only revenue is set, and the previous period is default-built, so the first row's status
        // is "Nouveau" and its trend "—".
        RentabiliteRapport r;
        r.actuel.chiffreAffaires = 1234.6;
        r.tableau = tableauRentabilite(r.actuel, r.precedent);
        const ExportTable t = exportRentabilite(r);
        QCOMPARE(t.columns,
            (QStringList { "Indicateur", "Montant (FCFA)", "Pourcentage", "Période précédente (FCFA)", "Tendance", "Statut" }));
        QCOMPARE(t.rows.size(), 6);
        // Amounts export as whole numbers, 1234.6 becoming 1235, and the percentage as the text
        // shown.
        QCOMPARE(t.rows[0],
            (QVariantList { QStringLiteral("Chiffre d'Affaires"), 1235LL, QStringLiteral("100.0%"), 0LL, QStringLiteral("—"),
                QStringLiteral("Nouveau") }));
    }

    // The narrow reads (all lines in one query, stock entries by text) give the figures that the
    // records read one by one give, for every period.
    void readFromTheDatabase()
    {
        TestEnv env(kNow);
        demo::GeneratorOptions o = demo::GeneratorOptions::small();
        o.now = kNow;
        demo::generate(o);
        VenteDB db;
        // A sale without lines and a line whose sale is gone.
        db.createVente(Vente { std::nullopt, 1, kNow, 700, std::nullopt, std::nullopt });
        sql::exec(QStringLiteral("INSERT INTO vente_details (venteId, produitId, quantite, prixUnitaire, total) "
                                 "VALUES (999999, 1, 1, 10, 10)"));

        DetailsParVente perSale;
        const QList<Vente> ventes = db.getAllVentes();
        QVERIFY(ventes.size() > 100);
        // Reference records fetch lines sale by sale and leave sales without lines out of the map,
        // so the line for sale 999999 never enters them.
        for (const Vente& v : ventes) {
            const QList<VenteDetail> lines = db.getDetailsForVente(*v.id);
            if (!lines.isEmpty())
                perSale.insert(*v.id, lines);
        }
        const QList<Depense> depenses = DepenseDB().getAllDepenses();
        const QList<Stock> entrees = StockDB().getAllStocks();
        QVERIFY(!entrees.isEmpty());
        const Activite records(ventes, perSale, entrees, depenses);
        const RentabiliteAnalyse analyse = RentabiliteAnalyse::charger(kNow.date());
        for (PeriodKind kind : periodKinds()) {
            // The June to September range gives the custom kind a span to cover.
            const Period p = periodOf(kind, kNow.date(), Period { QDate(2026, 6, 1), QDate(2026, 9, 30) });
            const RentabiliteFigures expected = rentabiliteFigures(records.sommes(p));
            const RentabiliteFigures got = analyse.figures(p);
            QCOMPARE(got.chiffreAffaires, expected.chiffreAffaires);
            QCOMPARE(got.coutsAchats, expected.coutsAchats);
            QCOMPARE(got.coutReel, expected.coutReel);
            QCOMPARE(got.couverture, expected.couverture);
            QCOMPARE(got.depenses, expected.depenses);
            QCOMPARE(got.benefices, expected.benefices);
        }
        // Coverage above 0, and a real cost that differs from the estimated cost, show that the
        // stock entries weigh on the year's figures.
        QVERIFY(analyse.figures(Period::year(kNow.date())).couverture > 0);
        QVERIFY(analyse.figures(Period::year(kNow.date())).coutReel != analyse.figures(Period::year(kNow.date())).coutsAchats);
        // Product names come from the database, so both analyses rank under the same names.
        QHash<qint64, QString> noms;
        for (const Produit& p : ProduitDB().getAllProduits())
            noms.insert(*p.id, p.nom);
        const RentabiliteAnalyse fromRecords(records, noms, kNow.date());
        QCOMPARE(text(analyse.evolution()), text(fromRecords.evolution()));
        QCOMPARE(text(analyse.topProduits()), text(fromRecords.topProduits()));
        QCOMPARE(analyse.topProduits().size(), 10);
    }
};

QTEST_GUILESS_MAIN(TestRentabilite)
#include "test_rentabilite.moc"
