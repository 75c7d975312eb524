/*
 * Tests the profitability reports: initializeDateRange turning a period name and an instant into
 * bounds, calculerRentabilite summing sales, purchase costs and expenses inside a window, and
 * tableauRentabilite laying them out as five rows. It also covers the tone helpers, the bar
 * fractions, and RentabiliteAnalyse with its monthly evolution and top-ten products. Most cases
 * feed in-memory lists built by the helpers below. Only oneQueryForAllLines generates a shop in a
 * TestEnv, checking that the bulk read of sale lines and the loaded analysis agree with one query
 * per sale.
 */
#include "database/depense_db.h"
#include "database/produit_db.h"
#include "database/sql.h"
#include "database/vente_db.h"
#include "devtools/demo_generator.h"
#include "reporting/rentabilite.h"
#include "reporting/rentabilite_analyse.h"
#include "support/test_env.h"
#include "util/format.h"

#include <QTest>

using namespace velmora;
using namespace velmora::reporting;
using velmora::test::TestEnv;

// Registered so these types can sit in QTest data columns, directly or as QList elements, and be
// read back with QFETCH.
Q_DECLARE_METATYPE(velmora::Vente)
Q_DECLARE_METATYPE(velmora::Depense)
Q_DECLARE_METATYPE(velmora::reporting::DetailsParVente)

namespace {

// Tuesday 15 December 2026, 10:15 local time.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 15));

QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

Vente vente(qint64 id, const QDateTime& date, double total) { return Vente { id, 1, date, total, std::nullopt, std::nullopt }; }

// The line total is quantity times unit price, e.g. ligne(1, 7, 2, 500) is 1000 on sale 1 for
// product 7.
VenteDetail ligne(qint64 venteId, qint64 produitId, qint64 quantite, double prix)
{
    return VenteDetail { std::nullopt, venteId, produitId, quantite, prix, double(quantite) * prix };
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

Produit produit(qint64 id, const QString& nom)
{
    Produit p;
    p.id = id;
    p.nom = nom;
    p.description = QStringLiteral("-");
    return p;
}

// Each series is written as key=value items joined by spaces, so a whole result is checked in one
// QCOMPARE with a readable difference.
QString text(const QList<MoisBenefice>& series)
{
    QStringList out;
    for (const MoisBenefice& m : series)
        out << m.mois + QLatin1Char('=') + QString::number(m.benefice);
    return out.join(QLatin1Char(' '));
}

QString text(const QList<ProduitBenefice>& ranking)
{
    QStringList out;
    for (const ProduitBenefice& p : ranking)
        out << p.produit + QLatin1Char('=') + QString::number(p.benefice);
    return out.join(QLatin1Char(' '));
}

// With arg's default number format whole amounts print without decimals, e.g. 1000 rather than
// 1000.00, which the expected strings rely on.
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

} // namespace

class TestRentabilite : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Jour spans now's day from 00:00 to 23:59:59. Semaine runs from the Monday of now's week at
    // now's time up to now, so on a Monday start and end are equal. Mois and Année run from the
    // first day at 00:00 to the last day at 00:00, and an unknown name falls back to Mois.
    void periodBounds_data()
    {
        QTest::addColumn<QString>("periode");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::newRow("Jour") << "Jour" << kNow << at(2026, 12, 15) << QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59));
        QTest::newRow("Semaine on a Tuesday") << "Semaine" << kNow << at(2026, 12, 14, 10, 15) << kNow;
        QTest::newRow("Semaine on a Monday") << "Semaine" << at(2026, 12, 14, 8) << at(2026, 12, 14, 8) << at(2026, 12, 14, 8);
        QTest::newRow("Semaine on a Sunday") << "Semaine" << at(2026, 12, 20, 18) << at(2026, 12, 14, 18) << at(2026, 12, 20, 18);
        QTest::newRow("Mois") << "Mois" << kNow << at(2026, 12, 1) << at(2026, 12, 31);
        QTest::newRow("Mois, leap February") << "Mois" << at(2028, 2, 10, 9) << at(2028, 2, 1) << at(2028, 2, 29);
        QTest::newRow("Année") << "Année" << kNow << at(2026, 1, 1) << at(2026, 12, 31);
        QTest::newRow("unknown name is Mois") << "Trimestre" << kNow << at(2026, 12, 1) << at(2026, 12, 31);
    }
    void periodBounds()
    {
        QFETCH(QString, periode);
        QFETCH(QDateTime, now);
        const PeriodBounds b = initializeDateRange(periode, now);
        QTEST(b.start, "start");
        QTEST(b.end, "end");
    }

    void periodLabel()
    {
        QCOMPARE(
            periodeLabel(kMois, initializeDateRange(kMois, kNow)), QStringLiteral("Période: Mois (01/12/2026 - 31/12/2026)"));
    }

    // A sale of 1000 (one line of 2 x 500) and an expense of 100 dated at the same instant.
    void periodMembership_data()
    {
        // Membership reaches one day beyond each bound at the same time of day, both ends open.
        // For Jour on 15 December, 14 December at 09:00 is in but its midnight is out, and 16
        // December at 23:00 is in but 17 December at midnight is out. Semaine keeps 10:15 as the
        // cut on the Sunday before and on the Wednesday after.
        QTest::addColumn<QString>("periode");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("in");
        QTest::newRow("Jour: yesterday 09:00") << "Jour" << at(2026, 12, 14, 9) << true;
        QTest::newRow("Jour: yesterday 00:00") << "Jour" << at(2026, 12, 14) << false;
        QTest::newRow("Jour: two days ago") << "Jour" << at(2026, 12, 13, 9) << false;
        QTest::newRow("Jour: tomorrow 23:00") << "Jour" << at(2026, 12, 16, 23) << true;
        QTest::newRow("Jour: after tomorrow 00:00") << "Jour" << at(2026, 12, 17) << false;
        QTest::newRow("Semaine: Sunday after the start's time") << "Semaine" << at(2026, 12, 13, 11) << true;
        QTest::newRow("Semaine: Sunday before the start's time") << "Semaine" << at(2026, 12, 13, 10) << false;
        QTest::newRow("Semaine: tomorrow before now's time") << "Semaine" << at(2026, 12, 16, 10) << true;
        QTest::newRow("Mois: last day of last month") << "Mois" << at(2026, 11, 30, 12) << true;
        QTest::newRow("Mois: 29 November") << "Mois" << at(2026, 11, 29, 12) << false;
        QTest::newRow("Mois: 31 December 23:59") << "Mois" << at(2026, 12, 31, 23, 59) << true;
        QTest::newRow("Mois: 1 January 00:00") << "Mois" << at(2027, 1, 1) << false;
        QTest::newRow("Année: 31 December of last year") << "Année" << at(2025, 12, 31, 12) << true;
        QTest::newRow("Année: 30 December of last year") << "Année" << at(2025, 12, 30, 12) << false;
        QTest::newRow("Année: 1 January next year") << "Année" << at(2027, 1, 1) << false;
    }
    void periodMembership()
    {
        QFETCH(QString, periode);
        QFETCH(QDateTime, date);
        QFETCH(bool, in);
        // When inside the window: revenue 1000, costs 600, expenses 100, margin 1000 - 600 = 400,
        // profit 400 - 100 = 300, margin rate 400 / 1000 = 40 and profit rate 300 / 1000 = 30;
        // outside, all are 0.
        const DetailsParVente details { { 1, { ligne(1, 7, 2, 500) } } };
        const RentabiliteFigures f
            = calculerRentabilite({ vente(1, date, 1000) }, { depense(date, 100) }, details, initializeDateRange(periode, kNow));
        QCOMPARE(text(f), in ? QStringLiteral("1000 600 100 400 300 40 30") : QStringLiteral("0 0 0 0 0 0 0"));
    }

    void figures_data()
    {
        QTest::addColumn<QList<Vente>>("ventes");
        QTest::addColumn<DetailsParVente>("details");
        QTest::addColumn<QList<Depense>>("depenses");
        QTest::addColumn<QString>("figures"); // revenue costs expenses margin profit margin% profit%
        QTest::addColumn<QStringList>("percentages"); // table column, as shown
        QTest::addColumn<QString>("lastRow"); // tendance and status of "Bénéfices"
        QTest::newRow("nothing") << QList<Vente>() << DetailsParVente() << QList<Depense>() << "0 0 0 0 0 0 0"
                                 << QStringList { "100.0%", "0.0%", "0.0%", "0.0%", "0.0%" } << "+15.4% Rentable";
        // In these rows the expected costs come to 60% of the sale's line totals, 1000 of lines
        // costing 600 and 2000 costing 1200, while a sale without lines costs nothing.
        QTest::newRow("1000 with 2 x 500") << QList<Vente> { vente(1, kNow, 1000) }
                                           << DetailsParVente { { 1, { ligne(1, 7, 2, 500) } } } << QList<Depense>()
                                           << "1000 600 0 400 400 40 40"
                                           << QStringList { "100.0%", "60.0%", "40.0%", "0.0%", "40.0%" } << "+15.4% Rentable";
        QTest::newRow("costs of every line")
            << QList<Vente> { vente(1, kNow, 2000) } << DetailsParVente { { 1, { ligne(1, 7, 2, 500), ligne(1, 8, 1, 1000) } } }
            << QList<Depense>() << "2000 1200 0 800 800 40 40" << QStringList { "100.0%", "60.0%", "40.0%", "0.0%", "40.0%" }
            << "+15.4% Rentable";
        QTest::newRow("sale without lines costs nothing")
            << QList<Vente> { vente(1, kNow, 1000) } << DetailsParVente() << QList<Depense>() << "1000 0 0 1000 1000 100 100"
            << QStringList { "100.0%", "0.0%", "100.0%", "0.0%", "100.0%" } << "+15.4% Rentable";
        // The expense of 500 turns the 400 margin into a profit of -100, i.e. -10% of revenue, and
        // the expenses column shows 500 / 1000 = 50.0%.
        QTest::newRow("loss") << QList<Vente> { vente(1, kNow, 1000) } << DetailsParVente { { 1, { ligne(1, 7, 2, 500) } } }
                              << QList<Depense> { depense(kNow, 500) } << "1000 600 500 400 -100 40 -10"
                              << QStringList { "100.0%", "60.0%", "40.0%", "50.0%", "-10.0%" } << "-12.7% Déficitaire";
        // With no revenue both rates stay 0 instead of dividing by zero, and the profit of -500
        // still marks the table Déficitaire; a profit of exactly 0 counts as Rentable.
        QTest::newRow("expenses without sales")
            << QList<Vente>() << DetailsParVente() << QList<Depense> { depense(kNow, 500) } << "0 0 500 0 -500 0 0"
            << QStringList { "100.0%", "0.0%", "0.0%", "0.0%", "0.0%" } << "-12.7% Déficitaire";
    }
    void figures()
    {
        QFETCH(QList<Vente>, ventes);
        QFETCH(DetailsParVente, details);
        QFETCH(QList<Depense>, depenses);
        QFETCH(QStringList, percentages);
        QFETCH(QString, lastRow);
        const RentabiliteFigures f = calculerRentabilite(ventes, depenses, details, initializeDateRange(kJour, kNow));
        QTEST(text(f), "figures");

        // Table order is revenue, costs, margin, expenses, profit, unlike the order of text(f);
        // each row's amount is the matching figure and its percentage is shown with one decimal.
        const QList<LigneTableau> rows = tableauRentabilite(f);
        QCOMPARE(rows.size(), 5);
        const QStringList names { "Chiffre d'Affaires", "Coûts d'Achats", "Marge Brute", "Dépenses", "Bénéfices" };
        const QList<double> amounts { f.chiffreAffaires, f.coutsAchats, f.margeBrute, f.depenses, f.benefices };
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(rows[i].indicateur, names[i]);
            QCOMPARE(rows[i].montant, amounts[i]);
            QCOMPARE(format::percent1(rows[i].pourcentage), percentages[i]);
        }
        // Only the profit row's trend and status follow the figures; the other four rows carry the
        // same trend and status text in every case.
        QCOMPARE(rows[4].tendance + QLatin1Char(' ') + rows[4].statut, lastRow);
        QCOMPARE(
            rows[0].tendance + rows[1].tendance + rows[2].tendance + rows[3].tendance, QStringLiteral("+12.5%-5.2%+8.3%-2.1%"));
        QCOMPARE(rows[0].statut + QLatin1Char(',') + rows[1].statut + QLatin1Char(',') + rows[2].statut + QLatin1Char(',')
                + rows[3].statut,
            QStringLiteral("Excellent,Normal,Bon,Contrôlé"));
    }

    void tones()
    {
        // The trend tone follows the sign in the text; each status maps to one tone, with both
        // Excellent and Contrôlé green.
        QCOMPARE(tonTendance(QStringLiteral("+12.5%")), Ton::Vert);
        QCOMPARE(tonTendance(QStringLiteral("-5.2%")), Ton::Rouge);
        QCOMPARE(tonStatut(QStringLiteral("Déficitaire")), Ton::Rouge);
        QCOMPARE(tonStatut(QStringLiteral("Normal")), Ton::Orange);
        QCOMPARE(tonStatut(QStringLiteral("Bon")), Ton::Bleu);
        QCOMPARE(tonStatut(QStringLiteral("Excellent")), Ton::Vert);
        QCOMPARE(tonStatut(QStringLiteral("Contrôlé")), Ton::Vert);
    }

    // Rankings over all sales, whatever their date; expenses play no part.
    void rankings()
    {
        const QList<Vente> ventes {
            vente(1, at(2026, 11, 5, 9), 1000), // 2 x 500: 400 left
            vente(2, at(2025, 3, 1, 9), 300), // no lines: 300
            vente(3, at(2026, 11, 20, 9), 100), // 2 x 500 again: -500
            vente(4, at(2026, 12, 1, 9), 5000), // 1 x 5000 of a deleted product: 2000
        };
        const DetailsParVente details {
            { 1, { ligne(1, 7, 2, 500) } },
            { 3, { ligne(3, 7, 2, 500) } },
            { 4, { ligne(4, 99, 1, 5000) } },
        };
        const RentabiliteAnalyse analyse(ventes, { depense(kNow, 999) }, { produit(7, QStringLiteral("Riz")) }, details);
        // Evolution sums sale profits by the sale's year and month in ascending order: November
        // 2026 adds 400 and -500 into -100, and the expense of 999 changes nothing.
        QCOMPARE(text(analyse.evolution()), QStringLiteral("2025-03=300 2026-11=-100 2026-12=2000"));
        // Products are ranked on their own lines, not on the sale total. Riz has two lines of
        // 1000, each leaving 400, so 800 even though sale 3 only took 100. Product 99, absent from
        // the catalogue, shows as "Produit inconnu" with 5000 - 3000 = 2000.
        QCOMPARE(text(analyse.topProduits()), QStringLiteral("Produit inconnu=2000 Riz=800"));
        const RentabiliteAnalyse empty({}, {}, {}, {});
        QVERIFY(empty.evolution().isEmpty());
        QVERIFY(empty.topProduits().isEmpty());
    }

    void topTenKeepsTheLargest()
    {
        QList<Vente> ventes;
        DetailsParVente details;
        QList<Produit> produits;
        // Products 1..12, product i sold once at i x 100, so its profit is i x 40; a second
        // sale of product 5 brings it to 6's amount. Product 6 is sold first, yet on a tie the
        // smaller id goes first.
        for (int i = 1; i <= 12; ++i) {
            ventes << vente(i, kNow, i * 100);
            details[i] = { ligne(i, i, 1, i * 100) };
            produits << produit(i, QStringLiteral("P%1").arg(i));
        }
        ventes << vente(13, kNow, 100);
        details[13] = { ligne(13, 5, 1, 100) };
        // Moving product 6's sale to the front means a tie broken by input order would list P6
        // first; P1 and P2, at 40 and 80, fall out of the ten.
        ventes.move(5, 0); // product 6's sale first
        QCOMPARE(text(RentabiliteAnalyse(ventes, {}, produits, details).topProduits()),
            QStringLiteral("P12=480 P11=440 P10=400 P9=360 P8=320 P7=280 P5=240 P6=240 P4=160 P3=120"));
    }

    void barFractions_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("evolution");
        QTest::addColumn<double>("top");
        // fractionEvolution sizes a bar by the amount's magnitude against the largest, capped at
        // 1, while fractionTop gives negatives 0; a largest of zero or below makes both 0, e.g.
        // -250 against 1000 gives 0.25 and 0.
        QTest::newRow("half") << 500.0 << 1000.0 << 0.5 << 0.5;
        QTest::newRow("largest") << 1000.0 << 1000.0 << 1.0 << 1.0;
        QTest::newRow("negative by size") << -250.0 << 1000.0 << 0.25 << 0.0;
        QTest::newRow("negative beyond the largest") << -3000.0 << 1000.0 << 1.0 << 0.0;
        QTest::newRow("largest zero") << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("largest negative") << -10.0 << -10.0 << 0.0 << 0.0;
    }
    void barFractions()
    {
        QFETCH(double, amount);
        QFETCH(double, largest);
        QTEST(fractionEvolution(amount, largest), "evolution");
        QTEST(fractionTop(amount, largest), "top");
    }

    // The lines read in one query are those of one query per sale, and the analysis gives the
    // per-query figures for every period.
    void oneQueryForAllLines()
    {
        TestEnv env(kNow);
        demo::GeneratorOptions o = demo::GeneratorOptions::small();
        o.now = kNow;
        demo::generate(o);
        VenteDB db;
        const QList<Vente> ventes = db.getAllVentes();
        QVERIFY(ventes.size() > 100);
        // A sale without lines and a line whose sale is gone.
        const qint64 bare = db.createVente(Vente { std::nullopt, 1, kNow, 700, std::nullopt, std::nullopt });
        sql::exec(QStringLiteral("INSERT INTO vente_details (venteId, produitId, quantite, prixUnitaire, total) "
                                 "VALUES (999999, 1, 1, 10, 10)"));

        DetailsParVente all = db.getDetailsByVente();
        DetailsParVente perSale;
        for (const Vente& v : db.getAllVentes()) {
            const QList<VenteDetail> lines = db.getDetailsForVente(*v.id);
            if (!lines.isEmpty())
                perSale.insert(*v.id, lines);
        }
        QVERIFY(!all.contains(bare));
        QVERIFY(all.contains(999999));
        // With the orphan key removed, both maps hold the same sale ids, since perSale skips sales
        // without lines, and each sale's lines must match in count, order and every field through
        // toMap.
        all.remove(999999);
        QCOMPARE(all.size(), perSale.size());
        for (auto it = perSale.cbegin(); it != perSale.cend(); ++it) {
            const QList<VenteDetail>& mine = all.value(it.key());
            QCOMPARE(mine.size(), it->size());
            for (qsizetype i = 0; i < mine.size(); ++i)
                QCOMPARE(mine[i].toMap(), it->at(i).toMap());
        }

        const QList<Vente> withBare = db.getAllVentes();
        const QList<Depense> depenses = DepenseDB().getAllDepenses();
        const QList<Produit> produits = ProduitDB().getAllProduits();
        // charger() loads the analysis itself; for each name in kPeriodes it must agree with
        // calculerRentabilite over the sales including bare, all expenses and the per-sale lines.
        const RentabiliteAnalyse analyse = RentabiliteAnalyse::charger();
        for (const QString& periode : kPeriodes) {
            const PeriodBounds b = initializeDateRange(periode, kNow);
            const RentabiliteFigures expected = calculerRentabilite(withBare, depenses, perSale, b);
            const RentabiliteFigures got = analyse.figures(b);
            // Each period must hold some revenue so the comparisons cannot pass on zeros.
            QVERIFY2(expected.chiffreAffaires > 0, qPrintable(periode));
            QCOMPARE(got.chiffreAffaires, expected.chiffreAffaires);
            QCOMPARE(got.coutsAchats, expected.coutsAchats);
            QCOMPARE(got.depenses, expected.depenses);
            QCOMPARE(got.benefices, expected.benefices);
        }
        const RentabiliteAnalyse perQuery(withBare, depenses, produits, perSale);
        QCOMPARE(text(analyse.evolution()), text(perQuery.evolution()));
        QCOMPARE(text(analyse.topProduits()), text(perQuery.topProduits()));
        // The generated catalogue fills all ten places of the ranking.
        QCOMPARE(analyse.topProduits().size(), 10);
    }
};

QTEST_GUILESS_MAIN(TestRentabilite)
#include "test_rentabilite.moc"
