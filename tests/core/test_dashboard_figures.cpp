/*
 * Exercises readDashboardFigures, which reports the day's and month's sales and expenses and
 * several record counts. Each test opens a TestEnv, some given the instant used as now, and writes
 * records through the database classes via the helpers below. It then reads the figures at
 * Clock::now() and compares them with fixed values or with sums recomputed here. The cases cover
 * an empty shop, the edges of the day and month windows, rounding of summed amounts, the counts
 * with the low-stock threshold, and agreement with full table reads on a generated shop.
 */
#include "database/categorie_db.h"
#include "database/client_db.h"
#include "database/depense_db.h"
#include "database/fournisseur_db.h"
#include "database/produit_db.h"
#include "database/stock_db.h"
#include "database/vente_db.h"
#include "devtools/demo_generator.h"
#include "reporting/dashboard_figures.h"
#include "support/test_env.h"
#include "util/clock.h"
#include "util/format.h"

#include <QTest>

using namespace velmora;
using namespace velmora::reporting;
using velmora::test::TestEnv;

namespace {

// Writes one sale on date with the given total; the other fields are fixed, and the fifth is the
// same date in milliseconds since the epoch.
void addVente(const QDateTime& date, double total)
{
    VenteDB().createVente(Vente { std::nullopt, 1, date, total, date.toMSecsSinceEpoch(), std::nullopt });
}

// Date and createdAt both get the given instant, so the result does not depend on which of the two
// places the expense in a window.
void addDepense(const QDateTime& date, double montant)
{
    Depense d;
    d.montant = montant;
    d.description = QStringLiteral("test");
    d.date = date;
    d.createdAt = date;
    DepenseDB().create(d);
}

// createdAt decides whether the client counts in nouveauxClients, while every client counts in
// clients whatever its date.
void addClient(const QDateTime& createdAt)
{
    Client c;
    c.nom = QStringLiteral("Client");
    c.createdAt = createdAt;
    ClientDB().create(c);
}

qint64 addProduit()
{
    Produit p;
    p.nom = QStringLiteral("Produit");
    p.description = QStringLiteral("-");
    p.categorieId = 1;
    return ProduitDB().create(p);
}

// Every field but the quantity is fixed, so the quantity alone decides whether the entry counts as
// low stock.
void addStock(qint64 produitId, qint64 quantite)
{
    StockDB().create(Stock {
        std::nullopt, 1, produitId, quantite, 100, QDateTime(QDate(2026, 12, 1), QTime(8, 0)), Clock::nowMs(), std::nullopt });
}

QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

} // namespace

class TestDashboardFigures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Comparing through format::amountF checks the shown text "0 F" rather than the raw double;
    // every count must be 0.
    void emptyShop()
    {
        TestEnv env;
        const DashboardFigures f = readDashboardFigures(Clock::now());
        for (double amount : { f.ventesJour, f.depensesJour, f.ventesMois, f.depensesMois })
            QCOMPARE(format::amountF(amount), QStringLiteral("0 F"));
        for (qint64 count : { f.stockFaible, f.produits, f.nouveauxClients, f.categories, f.clients, f.fournisseurs })
            QCOMPARE(count, 0);
    }

    // One sale, one expense and one client dated `when`, seen from `now`.
    void windows_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<bool>("inDay");
        QTest::addColumn<bool>("inMonth");
        const QDateTime mid = at(2026, 12, 15, 10, 15);
        const QDateTime first = at(2026, 12, 1, 8, 0);
        const QDateTime leap = at(2028, 2, 10, 12, 0);
        // The day window is now's calendar day: its midnight is in, while the minute before it and
        // the next midnight are out.
        QTest::newRow("today 23:59") << mid << at(2026, 12, 15, 23, 59) << true << true;
        QTest::newRow("today 00:00") << mid << at(2026, 12, 15) << true << true;
        QTest::newRow("yesterday 23:59") << mid << at(2026, 12, 14, 23, 59) << false << true;
        QTest::newRow("tomorrow 00:00") << mid << at(2026, 12, 16) << false << true;
        // On the 1st the month window reaches back into the previous day: 30 November at 10:00
        // counts for the month, its midnight does not.
        QTest::newRow("1st: previous day 10:00") << first << at(2026, 11, 30, 10, 0) << false << true;
        QTest::newRow("1st: previous day 00:00") << first << at(2026, 11, 30) << false << false;
        QTest::newRow("1st: itself at 00:00") << first << at(2026, 12, 1) << true << true;
        // The month ends with its last day: 31 December at 23:59 is in and 1 January at midnight
        // is out, and the same holds for 29 February and 1 March with leap.
        QTest::newRow("last day 23:59") << first << at(2026, 12, 31, 23, 59) << false << true;
        QTest::newRow("next month 00:00") << first << at(2027, 1, 1) << false << false;
        QTest::newRow("middle of last month") << mid << at(2026, 11, 15, 12, 0) << false << false;
        QTest::newRow("same day last year") << mid << at(2025, 12, 15, 12, 0) << false << false;
        QTest::newRow("29 February") << leap << at(2028, 2, 29, 12, 0) << false << true;
        QTest::newRow("after 29 February") << leap << at(2028, 3, 1) << false << false;
    }
    void windows()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, when);
        QFETCH(bool, inDay);
        QFETCH(bool, inMonth);
        TestEnv env(now);
        addVente(when, 1500);
        addDepense(when, 400);
        addClient(when);
        const DashboardFigures f = readDashboardFigures(Clock::now());
        QCOMPARE(f.ventesJour, inDay ? 1500.0 : 0.0);
        QCOMPARE(f.depensesJour, inDay ? 400.0 : 0.0);
        QCOMPARE(f.ventesMois, inMonth ? 1500.0 : 0.0);
        QCOMPARE(f.depensesMois, inMonth ? 400.0 : 0.0);
        QCOMPARE(f.nouveauxClients, inMonth ? 1 : 0);
        QCOMPARE(f.clients, 1);
    }

    // Added to 1000.25, the second amount gives 1234.5, shown as "1235 F", or 1234.4, shown as
    // "1234 F".
    void amountsAddUpAndRound_data()
    {
        QTest::addColumn<double>("second");
        QTest::addColumn<QString>("shown");
        QTest::newRow("half rounds up") << 234.25 << "1235 F";
        QTest::newRow("below half rounds down") << 234.15 << "1234 F";
    }
    void amountsAddUpAndRound()
    {
        QFETCH(double, second);
        QFETCH(QString, shown);
        TestEnv env;
        addVente(Clock::now(), 1000.25);
        addVente(Clock::now().addSecs(60), second);
        addDepense(Clock::now(), 1000.25);
        addDepense(Clock::now(), second);
        const DashboardFigures f = readDashboardFigures(Clock::now());
        QCOMPARE(format::amountF(f.ventesJour), shown);
        QCOMPARE(format::amountF(f.depensesMois), shown);
    }

    // Low stock counts stock entries rather than products, so the four entries below give 3, and
    // the third product, with no stock at all, still counts among the 3 products.
    void countsAndLowStock()
    {
        TestEnv env;
        const qint64 riz = addProduit();
        const qint64 huile = addProduit();
        addProduit();
        addStock(riz, 10); // counts
        addStock(riz, 11); // does not
        addStock(huile, 3); // two small entries of one product count twice
        addStock(huile, 2);
        for (const char* nom : { "Boissons", "Alimentation" }) {
            Categorie c;
            c.nom = QLatin1String(nom);
            CategorieDB().create(c);
        }
        Fournisseur four;
        four.nom = QStringLiteral("Sahel");
        four.createdAt = Clock::now();
        FournisseurDB().create(four);
        // Created a year ago, these clients count in clients but not in nouveauxClients.
        for (int i = 0; i < 4; ++i)
            addClient(Clock::now().addYears(-1));

        const DashboardFigures f = readDashboardFigures(Clock::now());
        QCOMPARE(f.stockFaible, 3);
        QCOMPARE(f.produits, 3);
        QCOMPARE(f.categories, 2);
        QCOMPARE(f.fournisseurs, 1);
        QCOMPARE(f.clients, 4);
        QCOMPARE(f.nouveauxClients, 0);
    }

    // On a generated shop the aggregate statement agrees with the figures computed over full
    // reads, day by calendar day and month by its window.
    void agreesWithFullReads()
    {
        // Now is pinned at 1 December 2026 18:00; the adjusted options must leave sales today and
        // month sales beyond today's, which the first two QVERIFY calls check so the comparisons
        // cannot pass on zeros.
        TestEnv env(at(2026, 12, 1, 18, 0));
        demo::GeneratorOptions o = demo::GeneratorOptions::small();
        o.recentDays = 3;
        o.recentShare = 0.5;
        demo::generate(o);

        const QDateTime now = Clock::now();
        const QDate today = now.date();
        // Expected month sums use this window, built from the first and last days' midnights,
        // while expected day sums use plain date equality with today.
        const auto month = PeriodWindow::around(QDate(today.year(), today.month(), 1).startOfDay(),
            QDate(today.year(), today.month(), today.daysInMonth()).startOfDay());
        double ventesJour = 0;
        double ventesMois = 0;
        int ventesDansJour = 0;
        for (const Vente& v : VenteDB().getAllVentes()) {
            if (v.date.date() == today) {
                ventesJour += v.total;
                ++ventesDansJour;
            }
            if (month.contains(v.date))
                ventesMois += v.total;
        }
        double depensesJour = 0;
        double depensesMois = 0;
        for (const Depense& d : DepenseDB().getAllDepenses()) {
            if (d.date.date() == today)
                depensesJour += d.montant;
            if (month.contains(d.date))
                depensesMois += d.montant;
        }
        qint64 nouveaux = 0;
        const QList<Client> clients = ClientDB().getAllClients();
        for (const Client& c : clients)
            nouveaux += month.contains(c.createdAt) ? 1 : 0;
        qint64 faible = 0;
        for (const Stock& s : StockDB().getAllStocks())
            faible += s.quantite <= 10 ? 1 : 0;

        // QCOMPARE compares doubles fuzzily, so sums taken in another order than the figures'
        // still match.
        const DashboardFigures f = readDashboardFigures(now);
        QVERIFY(ventesDansJour > 0);
        QVERIFY(ventesMois > ventesJour);
        QCOMPARE(f.ventesJour, ventesJour);
        QCOMPARE(f.ventesMois, ventesMois);
        QCOMPARE(f.depensesJour, depensesJour);
        QCOMPARE(f.depensesMois, depensesMois);
        QCOMPARE(f.nouveauxClients, nouveaux);
        QCOMPARE(f.clients, clients.size());
        QCOMPARE(f.stockFaible, faible);
        QCOMPARE(f.produits, ProduitDB().getAllProduits().size());
        QCOMPARE(f.categories, CategorieDB().getAllCategories().size());
        QCOMPARE(f.fournisseurs, FournisseurDB().getAllFournisseurs().size());
    }
};

QTEST_GUILESS_MAIN(TestDashboardFigures)
#include "test_dashboard_figures.moc"
