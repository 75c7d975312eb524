/*
 * Tests readDashboardFigures, which returns the dashboard's sale and expense totals for the day
 * and the month of an instant, stock, catalogue and client counts, and what clients owe. Each slot
 * opens its own TestEnv, writes records through the DB classes with the helpers below, and reads
 * the figures at Clock::now(). Expected values are either fixed numbers worked out in the comments
 * or totals recomputed here from full table reads. The recomputed totals also go through
 * sales::creances and calculerStatistiques, so the dashboard and the statistics screen are held to
 * the same numbers.
 */
#include "catalogue/categorie_db.h"
#include "catalogue/fournisseur_db.h"
#include "catalogue/produit_db.h"
#include "catalogue/stock_db.h"
#include "devtools/demo_generator.h"
#include "expenses/depense_db.h"
#include "reporting/dashboard_figures.h"
#include "reporting/statistiques.h"
#include "sales/client_db.h"
#include "sales/payment_db.h"
#include "sales/vente_db.h"
#include "support/test_env.h"
#include "util/clock.h"
#include "util/format.h"

#include <QTest>

using namespace velmora;
using namespace velmora::reporting;
using velmora::test::TestEnv;

namespace {

// Sale for client 1 dated `date`, whose epoch milliseconds are passed in the fifth field as well;
// no id is given, and createVente returns the id of the created record.
void addVente(const QDateTime& date, double total)
{
    VenteDB().createVente(Vente { std::nullopt, 1, date, total, date.toMSecsSinceEpoch(), std::nullopt });
}

// createdAt is set to the same instant as date, so the expense lands in the same windows whichever
// of the two is read.
void addDepense(const QDateTime& date, double montant)
{
    Depense d;
    d.montant = montant;
    d.description = QStringLiteral("test");
    d.date = date;
    d.createdAt = date;
    DepenseDB().create(d);
}

// createdAt decides whether the client counts among nouveauxClients for the month.
void addClient(const QDateTime& createdAt)
{
    Client c;
    c.nom = QStringLiteral("Client");
    c.createdAt = createdAt;
    ClientDB().create(c);
}

// Returns the new product's id, used to attach stock entries.
qint64 addProduit()
{
    Produit p;
    p.nom = QStringLiteral("Produit");
    p.description = QStringLiteral("-");
    p.categorieId = 1;
    return ProduitDB().create(p);
}

// Stock entry from supplier 1 at unit price 100, dated 1 December 2026; only the quantity varies
// between calls.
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
    // Amounts are compared as format::amountF shows them, and counts exactly.
    void emptyShop()
    {
        TestEnv env;
        const DashboardFigures f = readDashboardFigures(Clock::now());
        for (double amount : { f.ventesJour, f.depensesJour, f.ventesMois, f.depensesMois })
            QCOMPARE(format::amountF(amount), QStringLiteral("0 F"));
        for (qint64 count : { f.stockFaible, f.produitsEnStock, f.produits, f.nouveauxClients, f.categories, f.clients,
                 f.fournisseurs, f.creances.clients })
            QCOMPARE(count, 0);
        QCOMPARE(format::amountF(f.creances.montant), QStringLiteral("0 F"));
    }

    // One sale, one expense and one client dated `when`, seen from `now`.
    void windows_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<bool>("inDay");
        QTest::addColumn<bool>("inMonth");
        // mid is a mid-month morning. first is the 1st at 08:00, so its previous day lies in
        // November. leap is in February 2028, which has 29 days.
        const QDateTime mid = at(2026, 12, 15, 10, 15);
        const QDateTime first = at(2026, 12, 1, 8, 0);
        const QDateTime leap = at(2028, 2, 10, 12, 0);
        // 23:59 plus 59 999 ms is 23:59:59.999, the day's last instant.
        QTest::newRow("today 23:59:59.999") << mid << at(2026, 12, 15, 23, 59).addMSecs(59999) << true << true;
        QTest::newRow("today 00:00") << mid << at(2026, 12, 15) << true << true;
        // Midnight of the 15th minus 1 ms is the 14th at 23:59:59.999: out of the day, still in
        // December.
        QTest::newRow("yesterday 23:59:59.999") << mid << at(2026, 12, 15).addMSecs(-1) << false << true;
        // The month window runs to the month's end, so a date after now in the same month still
        // counts.
        QTest::newRow("tomorrow 00:00") << mid << at(2026, 12, 16) << false << true;
        QTest::newRow("1st: previous day 10:00") << first << at(2026, 11, 30, 10, 0) << false << false;
        QTest::newRow("1st: previous day 23:59:59.999") << first << at(2026, 12, 1).addMSecs(-1) << false << false;
        QTest::newRow("1st: itself at 00:00") << first << at(2026, 12, 1) << true << true;
        // 1 January 2027 minus 1 ms is the last instant of December, seen from its 1st.
        QTest::newRow("last day 23:59:59.999") << first << at(2027, 1, 1).addMSecs(-1) << false << true;
        QTest::newRow("next month 00:00") << first << at(2027, 1, 1) << false << false;
        QTest::newRow("middle of last month") << mid << at(2026, 11, 15, 12, 0) << false << false;
        QTest::newRow("same day last year") << mid << at(2025, 12, 15, 12, 0) << false << false;
        QTest::newRow("29 February") << leap << at(2028, 2, 29, 12, 0) << false << true;
        QTest::newRow("after 29 February") << leap << at(2028, 3, 1) << false << false;
    }
    // Each row builds its environment from its own `now` and puts one 1500 sale, one 400 expense
    // and one client at `when`; the client counts toward the total whatever its date.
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

    // Sums are rounded only when shown. 1000.25 + 234.25 = 1234.5 shows "1235 F", where rounding
    // each first would give 1000 + 234 = 1234. 1000.25 + 234.15 = 1234.4 shows "1234 F".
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
        // The second sale is a minute later, so the two have distinct instants.
        addVente(Clock::now().addSecs(60), second);
        addDepense(Clock::now(), 1000.25);
        addDepense(Clock::now(), second);
        const DashboardFigures f = readDashboardFigures(Clock::now());
        QCOMPARE(format::amountF(f.ventesJour), shown);
        // One day total and one month total are checked, each holding both records.
        QCOMPARE(format::amountF(f.depensesMois), shown);
    }

    // "Stock Faible" counts products with 10 or fewer in stock (not stock entries); "Produits en
    // Stock" those with more than 0.
    void countsAndLowStock()
    {
        TestEnv env;
        const qint64 riz = addProduit();
        const qint64 huile = addProduit();
        addProduit(); // none in stock
        addStock(riz, 10); // two entries, 21 in stock: not low
        addStock(riz, 11);
        addStock(huile, 3); // two small entries, 5 in stock: one low product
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
        // Clients created a year earlier count in clients but not among nouveauxClients.
        for (int i = 0; i < 4; ++i)
            addClient(Clock::now().addYears(-1));

        const DashboardFigures f = readDashboardFigures(Clock::now());
        // Low products are huile at 5 and the product with no entry at 0, while riz at 21 is not;
        // counting entries of 10 or fewer would have given 3 (10, 3 and 2).
        QCOMPARE(f.stockFaible, 2);
        QCOMPARE(f.produitsEnStock, 2);
        QCOMPARE(f.produits, 3);
        QCOMPARE(f.categories, 2);
        QCOMPARE(f.fournisseurs, 1);
        QCOMPARE(f.clients, 4);
        QCOMPARE(f.nouveauxClients, 0);
    }

    // What clients owe: the database adds whole payments, the program adds the others one by one
    // as every balance is added; both give what the full reads give.
    void creancesClients()
    {
        TestEnv env;
        VenteDB db;
        // Creates one sale for `client` at now, then one payment per amount against the id
        // createVente returned.
        const auto sale = [&db](qint64 client, double total, const QList<double>& amounts) {
            const qint64 id = db.createVente(Vente { std::nullopt, client, Clock::now(), total, std::nullopt, std::nullopt });
            for (double amount : amounts) {
                Payment p;
                p.venteId = id;
                p.amount = amount;
                PaymentDB().create(p);
            }
        };
        sale(1, 10000, { 3000, 1000 }); // 6 000 owed
        sale(2, 2500, {}); // nothing paid: 2 500 owed
        sale(1, 3000, { 3000 }); // paid
        sale(3, 0.3, { 0.1, 0.2 }); // 0.1 + 0.2 is above 0.3: paid
        sale(3, 0.7, { 0.2, 0.3 }); // 0.2 remains
        sale(4, 1000.5, { 500.25 }); // 500.25 owed
        sale(5, 800, { 900 }); // overpaid: owes nothing, takes nothing off
        const DashboardFigures f = readDashboardFigures(Clock::now());
        const sales::Creances full = sales::creances(VenteDB().getAllVentes(), PaymentDB().getPaidAmountsByVente());
        // Owed: 6000 + 2500 + 0.2 + 500.25 ≈ 9000.45, from four sales of four clients; client 1's
        // paid sale and client 5's overpaid one add nothing.
        QCOMPARE(f.creances.montant, full.montant);
        QCOMPARE(f.creances.ventes, full.ventes);
        QCOMPARE(f.creances.clients, full.clients);
        QCOMPARE(f.creances.ventes, 4);
        QCOMPARE(f.creances.clients, 4);
        QCOMPARE(format::amountF(f.creances.montant), QStringLiteral("9000 F")); // 9000.45
    }

    // On a generated shop the aggregate statements agree with the figures computed over full
    // reads, by calendar day and month, and with the statistics screen's.
    void agreesWithFullReads()
    {
        // The clock is set to the evening of 2 December, so the month holds a day before today and
        // ventesMois can exceed ventesJour.
        TestEnv env(at(2026, 12, 2, 18, 0));
        demo::GeneratorOptions o = demo::GeneratorOptions::small();
        o.recentDays = 3;
        o.recentShare = 0.5;
        demo::generate(o);

        const QDateTime now = Clock::now();
        const QDate today = now.date();
        const Period month = Period::month(today);
        // Reference totals are built from full reads. Sales and expenses are summed by calendar
        // date for the day and by Period::contains for the month, clients are counted by creation
        // month, and products by quantiteEnStock against the same thresholds of 10 and 0.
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
        qint64 enStock = 0;
        for (const Produit& p : ProduitDB().getAllProduits()) {
            faible += p.quantiteEnStock <= 10 ? 1 : 0;
            enStock += p.quantiteEnStock > 0 ? 1 : 0;
        }

        const DashboardFigures f = readDashboardFigures(now);
        // These guards keep the comparisons from passing on empty windows: at least one sale
        // today, sales earlier in the month, and both low and non-low products.
        QVERIFY(ventesDansJour > 0);
        QVERIFY(ventesMois > ventesJour);
        QCOMPARE(f.ventesJour, ventesJour);
        QCOMPARE(f.ventesMois, ventesMois);
        QCOMPARE(f.depensesJour, depensesJour);
        QCOMPARE(f.depensesMois, depensesMois);
        QCOMPARE(f.nouveauxClients, nouveaux);
        QCOMPARE(f.clients, clients.size());
        QCOMPARE(f.stockFaible, faible);
        QCOMPARE(f.produitsEnStock, enStock);
        QVERIFY(faible > 0 && faible < f.produits);

        // The same words give the same numbers on the statistics screen.
        const StatistiquesData stats = calculerStatistiques(chargerSource(), PeriodKind::Jour, today);
        QCOMPARE(stats.produitsStockFaible, f.stockFaible);
        QCOMPARE(stats.produitsEnStock, f.produitsEnStock);
        QCOMPARE(stats.totalProduits, f.produits);
        QCOMPARE(stats.creances, f.creances.montant);
        const sales::Creances full = sales::creances(VenteDB().getAllVentes(), PaymentDB().getPaidAmountsByVente());
        QCOMPARE(f.creances.montant, full.montant);
        QCOMPARE(f.creances.clients, full.clients);
        QCOMPARE(stats.clientsDebiteurs, f.creances.clients);
        QVERIFY(f.creances.montant > 0);
        // With PeriodKind::Jour, the test expects periodes at 0 to carry the day's sales and
        // periodes at 1 the month's.
        QCOMPARE(stats.periodes.at(0).actuel.ventes, f.ventesJour);
        QCOMPARE(stats.periodes.at(1).actuel.ventes, f.ventesMois);
        QCOMPARE(f.produits, ProduitDB().getAllProduits().size());
        QCOMPARE(f.categories, CategorieDB().getAllCategories().size());
        QCOMPARE(f.fournisseurs, FournisseurDB().getAllFournisseurs().size());
    }
};

QTEST_GUILESS_MAIN(TestDashboardFigures)
#include "test_dashboard_figures.moc"
