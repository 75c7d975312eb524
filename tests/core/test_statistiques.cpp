/*
 * Tests the sales, expense, profit, margin and stock figures that calculerStatistiques builds from
 * lists of records and a given instant, and that chargerStatistiques builds from the database.
 * Small helpers make sales, expenses and products with only the fields the figures need. Every
 * test passes the fixed instant kNow, so each window is measured from the same Tuesday morning.
 * Data-driven slots give one row per edge case, so each boundary of the calendar sums and the
 * profit windows is pinned down instant by instant. The last test fills every table through the
 * database classes and checks the loaded figures and counts.
 */
#include "database/categorie_db.h"
#include "database/client_db.h"
#include "database/depense_db.h"
#include "database/fournisseur_db.h"
#include "database/produit_db.h"
#include "database/vente_db.h"
#include "reporting/statistiques.h"
#include "support/test_env.h"
#include "util/clock.h"
#include "util/format.h"

#include <QTest>

using namespace velmora;
using namespace velmora::reporting;
using velmora::test::TestEnv;

// These declarations let QList<Vente> and QList<Depense> serve as QTest data columns.
Q_DECLARE_METATYPE(velmora::Vente)
Q_DECLARE_METATYPE(velmora::Depense)

namespace {

// Tuesday 15 December 2026, 10:15 local time.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 15));

// The optional milliseconds let a row sit one millisecond past a boundary.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

Vente vente(const QDateTime& date, double total)
{
    // The counter is shared by every call in the run, so each sale gets a distinct id, even across
    // data rows and test functions.
    static qint64 nextId = 1;
    return Vente { nextId++, 1, date, total, std::nullopt, std::nullopt };
}

Depense depense(const QDateTime& date, double montant)
{
    // Only the amount, the description and the two dates are set; every other field keeps its
    // default.
    Depense d;
    d.montant = montant;
    d.description = QStringLiteral("Loyer");
    d.date = date;
    d.createdAt = date;
    return d;
}

Produit produit(qint64 quantite)
{
    Produit p;
    // The name carries the quantity, so products of different quantities get different names.
    p.nom = QStringLiteral("P") + QString::number(quantite);
    p.description = QStringLiteral("-");
    p.quantiteEnStock = quantite;
    return p;
}

} // namespace

class TestStatistiques : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One sale of 10 000 and one expense of 1 000 at the same instant: which calendar sums
    // (same day, month or year as now) and which profit windows (start - 24 h to now + 24 h)
    // take them.
    void periodsOfOneRecord_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("calendar"); // D, M, Y: in the day's, month's, year's sums
        QTest::addColumn<QString>("profits"); // D, M, Y, G: in the day's ... global profits
        QTest::newRow("now") << kNow << "DMY"
                             << "DMYG";
        QTest::newRow("today 00:00") << at(2026, 12, 15) << "DMY"
                                     << "DMYG";
        QTest::newRow("yesterday 15:00") << at(2026, 12, 14, 15) << "MY"
                                         << "DMYG";
        QTest::newRow("yesterday 00:00:00.001") << at(2026, 12, 14, 0, 0, 0, 1) << "MY"
                                                << "DMYG";
        // Yesterday at midnight is exactly today's start less 24 h and falls outside the day's
        // profits, while one millisecond later is inside, so the window's lower bound is
        // exclusive.
        QTest::newRow("yesterday 00:00") << at(2026, 12, 14) << "MY"
                                         << "MYG";
        QTest::newRow("tomorrow 10:14, dated ahead") << at(2026, 12, 16, 10, 14) << "MY"
                                                     << "DMYG";
        // Exactly now + 24 h falls outside every profit window, the global one included, while one
        // minute earlier still counts for the day.
        QTest::newRow("tomorrow 10:15") << at(2026, 12, 16, 10, 15) << "MY"
                                        << "";
        // The month window starts at 30 November 00:00, which is 1 December less 24 h, so 30
        // November 10:00 is in and 29 November 23:00 is out.
        QTest::newRow("last day of last month") << at(2026, 11, 30, 10) << "Y"
                                                << "MYG";
        QTest::newRow("last month but one day") << at(2026, 11, 29, 23) << "Y"
                                                << "YG";
        // The same rule puts the year window's start at 31 December 2025 00:00 and the global
        // window's start at 31 December 1999 00:00, one day before 2000.
        QTest::newRow("31 December of last year") << at(2025, 12, 31, 18) << ""
                                                  << "YG";
        QTest::newRow("30 December of last year") << at(2025, 12, 30, 18) << ""
                                                  << "G";
        QTest::newRow("31 December 1999") << at(1999, 12, 31, 12) << ""
                                          << "G";
        QTest::newRow("30 December 1999") << at(1999, 12, 30, 12) << ""
                                          << "";
    }
    void periodsOfOneRecord()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, calendar);
        QFETCH(QString, profits);
        const StatistiquesData s = calculerStatistiques({ vente(date, 10000) }, { depense(date, 1000) }, {}, {}, kNow);

        // Each expected sum is the full amount when the row's calendar letters name the period,
        // and 0 otherwise.
        const auto sales = [&](char period) { return calendar.contains(QLatin1Char(period)) ? 10000 : 0; };
        const auto costs = [&](char period) { return calendar.contains(QLatin1Char(period)) ? 1000 : 0; };
        QCOMPARE(s.ventesJour, sales('D'));
        QCOMPARE(s.ventesMois, sales('M'));
        QCOMPARE(s.ventesAnnee, sales('Y'));
        QCOMPARE(s.depensesJour, costs('D'));
        QCOMPARE(s.depensesMois, costs('M'));
        QCOMPARE(s.depensesAnnee, costs('Y'));
        // The all-time totals take the record whatever its date, even in rows that are outside
        // every profit window.
        QCOMPARE(s.ventesTotal, 10000);
        QCOMPARE(s.depensesTotal, 1000);

        // Inside a window: margin 4000, profit 3000, rate 40 %; outside: all 0.
        const auto check = [&](char period, double benefices, double marge, double taux) {
            const bool in = profits.contains(QLatin1Char(period));
            QCOMPARE(benefices, in ? 3000.0 : 0.0);
            QCOMPARE(marge, in ? 4000.0 : 0.0);
            QCOMPARE(taux, in ? 40.0 : 0.0);
        };
        check('D', s.beneficesJour, s.margeBruteJour, s.tauxMargeJour);
        check('M', s.beneficesMois, s.margeBruteMois, s.tauxMargeMois);
        check('Y', s.beneficesAnnee, s.margeBruteAnnee, s.tauxMargeAnnee);
        check('G', s.beneficesGlobal, s.margeBruteGlobale, s.tauxMargeGlobal);
    }

    // The figures as the screen and the report write them.
    void dayFiguresAsShown_data()
    {
        QTest::addColumn<QList<Vente>>("ventes");
        QTest::addColumn<QList<Depense>>("depenses");
        QTest::addColumn<QString>("ventesJour");
        QTest::addColumn<QString>("benefices");
        QTest::addColumn<QString>("marge");
        QTest::addColumn<QString>("taux");
        // With no sales, the rate is 0 and does not come from dividing zero by zero.
        QTest::newRow("nothing") << QList<Vente>() << QList<Depense>() << "0 F"
                                 << "0 F"
                                 << "0 F"
                                 << "0.0%";
        QTest::newRow("10 000 today") << QList<Vente> { vente(at(2026, 12, 15, 9), 10000) } << QList<Depense>() << "10000 F"
                                      << "4000 F"
                                      << "4000 F"
                                      << "40.0%";
        // Expenses alone give a negative profit, while the margin and the rate stay at 0 because
        // there are no sales.
        QTest::newRow("expenses only") << QList<Vente>() << QList<Depense> { depense(at(2026, 12, 15, 8), 2500) } << "0 F"
                                       << "-2500 F"
                                       << "0 F"
                                       << "0.0%";
        // The 5000 expense is larger than the 4000 margin, so the profit is -1000 while the margin
        // and the rate are unchanged.
        QTest::newRow("loss") << QList<Vente> { vente(at(2026, 12, 15, 9), 10000) }
                              << QList<Depense> { depense(at(2026, 12, 15, 8), 5000) } << "10000 F"
                              << "-1000 F"
                              << "4000 F"
                              << "40.0%";
        // Summed first, then cut: 2001.7 -> 2001 (cutting each gives 2000, rounding 2002).
        QTest::newRow("sum truncated") << QList<Vente> { vente(at(2026, 12, 15, 9), 1000.8), vente(at(2026, 12, 15, 9), 1000.9) }
                                       << QList<Depense>() << "2001 F"
                                       << "800 F"
                                       << "800 F"
                                       << "40.0%";
    }
    void dayFiguresAsShown()
    {
        QFETCH(QList<Vente>, ventes);
        QFETCH(QList<Depense>, depenses);
        const StatistiquesData s = calculerStatistiques(ventes, depenses, {}, {}, kNow);
        QTEST(format::amountF(double(s.ventesJour)), "ventesJour");
        // The margin is 40 % of 2001.7, which is 800.68; truncatedF drops the fraction and shows
        // 800.
        QTEST(format::truncatedF(s.beneficesJour), "benefices");
        QTEST(format::truncatedF(s.margeBruteJour), "marge");
        QTEST(format::percent1(s.tauxMargeJour), "taux");
    }

    void benefitsMapKeys()
    {
        // This window runs from today's midnight to now, so the 09:00 sale and the 09:00 expense
        // both fall inside it.
        const Benefices b = calculerBenefices(
            { vente(at(2026, 12, 15, 9), 1000) }, { depense(at(2026, 12, 15, 9), 100) }, at(2026, 12, 15), kNow);
        const QVariantMap m = b.toMap();
        QCOMPARE(m.value(QStringLiteral("ventes")).toDouble(), 1000.0);
        // Purchase costs are the 60 % of sales not kept as margin: 1000 − 400 = 600.
        QCOMPARE(m.value(QStringLiteral("coutsAchats")).toDouble(), 600.0);
        QCOMPARE(m.value(QStringLiteral("depenses")).toDouble(), 100.0);
        QCOMPARE(m.value(QStringLiteral("margeBrute")).toDouble(), 400.0);
        QCOMPARE(m.value(QStringLiteral("benefices")).toDouble(), 300.0);
        QCOMPARE(m.value(QStringLiteral("tauxMarge")).toDouble(), 40.0);
        // The map has exactly six keys, so any key added to toMap must also be checked here.
        QCOMPARE(m.size(), 6);
    }

    void stockCounts_data()
    {
        QTest::addColumn<QList<qint64>>("quantites");
        QTest::addColumn<qint64>("enStock");
        QTest::addColumn<qint64>("faible");
        QTest::newRow("none") << QList<qint64>() << 0LL << 0LL;
        // These rows show that "in stock" means a quantity above 0 and "low" means a quantity
        // below 10, so quantities 1 to 9 count in both.
        QTest::newRow("0 is low, not in stock") << QList<qint64> { 0 } << 0LL << 1LL;
        QTest::newRow("10 is in stock, not low") << QList<qint64> { 10 } << 1LL << 0LL;
        QTest::newRow("9 is both") << QList<qint64> { 9 } << 1LL << 1LL;
        QTest::newRow("negative is low") << QList<qint64> { -3 } << 0LL << 1LL;
        // Traced: in stock are 10, 9 and 11, which makes 3; low are 0, 9 and -3, which makes 3.
        QTest::newRow("mixed") << QList<qint64> { 0, 10, 9, -3, 11 } << 3LL << 3LL;
    }
    void stockCounts()
    {
        QFETCH(QList<qint64>, quantites);
        QList<Produit> produits;
        for (qint64 q : quantites)
            produits << produit(q);
        const StatistiquesData s = calculerStatistiques({}, {}, produits, {}, kNow);
        // totalProduits counts every product, whatever its quantity.
        QCOMPARE(s.totalProduits, qint64(quantites.size()));
        QTEST(s.produitsEnStock, "enStock");
        QTEST(s.produitsStockFaible, "faible");
    }

    void progress_data()
    {
        QTest::addColumn<qint64>("part");
        QTest::addColumn<qint64>("whole");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 of 4") << 1LL << 4LL << 0.25 << "25%";
        // 2/3 is 66.67 %, and the text shows 66%, because it truncates and does not round.
        QTest::newRow("cut, not rounded") << 2LL << 3LL << 2.0 / 3 << "66%";
        // An empty whole gives a ratio of 0 and "0%" instead of a division by zero.
        QTest::newRow("empty catalogue") << 0LL << 0LL << 0.0 << "0%";
        QTest::newRow("all") << 7LL << 7LL << 1.0 << "100%";
    }
    void progress()
    {
        QFETCH(qint64, part);
        QFETCH(qint64, whole);
        QTEST(progressRatio(part, whole), "ratio");
        QTEST(progressPercentText(part, whole), "text");
    }

    // The figures from the database: every table read, the counts are table sizes.
    void loadedFromTheDatabase()
    {
        // The environment is built with kNow, the same instant later passed to
        // chargerStatistiques.
        TestEnv env(kNow);
        VenteDB ventes;
        ventes.createVente(vente(at(2026, 12, 15, 8), 10000));
        ventes.createVente(vente(at(2026, 12, 14, 15), 5000));
        ventes.createVente(vente(at(2025, 6, 1, 12), 2000));
        DepenseDB().create(depense(at(2026, 12, 15, 9), 1500));
        // Quantities 0, 5 and 20 give two products in stock (5 and 20) and two low ones (0 and 5).
        for (qint64 q : { 0, 5, 20 }) {
            Produit p = produit(q);
            p.categorieId = 1;
            ProduitDB().create(p);
        }
        for (int i = 0; i < 2; ++i) {
            Categorie c;
            c.nom = QStringLiteral("Cat %1").arg(i);
            CategorieDB().create(c);
        }
        for (int i = 0; i < 3; ++i) {
            Client c;
            c.nom = QStringLiteral("Client %1").arg(i);
            c.createdAt = kNow;
            ClientDB().create(c);
        }
        Fournisseur f;
        f.nom = QStringLiteral("Sahel");
        f.createdAt = kNow;
        FournisseurDB().create(f);

        const StatistiquesData s = chargerStatistiques(kNow);
        QCOMPARE(s.ventesJour, 10000);
        // The 14 December sale counts for the month and the year but not the day; the 2025 sale
        // counts only in the total.
        QCOMPARE(s.ventesMois, 15000);
        QCOMPARE(s.ventesAnnee, 15000);
        QCOMPARE(s.ventesTotal, 17000);
        QCOMPARE(s.depensesJour, 1500);
        // The day's profit takes both December sales, because 14 December 15:00 lies inside the
        // day window that opens 24 h before today's midnight: 40 % of 15000, less the 1500
        // expense.
        QCOMPARE(s.beneficesJour, 15000 * 0.4 - 1500);
        QCOMPARE(s.totalProduits, 3);
        QCOMPARE(s.produitsEnStock, 2);
        QCOMPARE(s.produitsStockFaible, 2);
        QCOMPARE(s.totalCategories, 2);
        QCOMPARE(s.totalClients, 3);
        QCOMPARE(s.totalFournisseurs, 1);
    }
};

QTEST_GUILESS_MAIN(TestStatistiques)
#include "test_statistiques.moc"
