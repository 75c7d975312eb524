/*
 * Drives the dashboard page through Qt Test against a per-test environment: each test seeds
 * records with the DB classes, shows the page with showLoaded, then reads the KPI cards by object
 * name through kpiValue. The figures are checked on an empty shop, at the day and month
 * boundaries, after an F5 reload and after a failed read, which must leave the earlier figures in
 * place and show a toast. One test starts a real backup server, logs in and makes a backup so the
 * SYSTÈME card has statistics, then points the settings at a dead address to see the card's error.
 * The last test checks that menu titles build the expected screen classes.
 */
#include "backups/backup_config.h"
#include "backups/backup_service.h"
#include "catalogue/categorie_db.h"
#include "catalogue/produit_db.h"
#include "catalogue/stock_db.h"
#include "database/sql.h"
#include "expenses/depense_db.h"
#include "sales/client_db.h"
#include "sales/vente_db.h"
#include "support/async_wait.h"
#include "support/server_process.h"
#include "support/test_env.h"
#include "ui/backups/backup_stats_card.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/components/kpi_card.h"
#include "ui/components/section_title.h"
#include "ui/reporting/dashboard_page.h"
#include "ui/shell/screens.h"
#include "ui/ui_setup.h"
#include "util/clock.h"
#include "util/settings.h"

#include <QLabel>
#include <QTest>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::kpiValue;
using velmora::test::labelText;
using velmora::test::toastText;

namespace {

// No backup server answers here unless a test starts one.
const QString kNoServer = QStringLiteral("http://127.0.0.1:1/api");

// Object names of the cards shown as an amount with the F suffix; the empty-shop test expects "0
// F" on each.
const char* const kAmountCards[] = { "kpiVentesJour", "kpiDepensesJour", "kpiVentesMois", "kpiDepensesMois", "kpiCreances" };
// Object names of the cards that show a bare count, "0" on an empty shop.
const char* const kCountCards[] = { "kpiStockFaible", "kpiProduitsJour", "kpiNouveauxClients", "kpiProduitsMois", "kpiCategories",
    "kpiProduits", "kpiClients", "kpiFournisseurs" };

void addVente(const QDateTime& date, double total)
{
    // The second field ties the sale to client 1, whose debts the creances card sums; the
    // timestamp of date in milliseconds fills the fifth field.
    VenteDB().createVente(Vente { std::nullopt, 1, date, total, date.toMSecsSinceEpoch(), std::nullopt });
}

void addDepense(const QDateTime& date, double montant)
{
    // Date and creation time are both the given moment, so the day and month figures key on it.
    Depense d;
    d.montant = montant;
    d.description = QStringLiteral("Loyer");
    d.date = date;
    d.createdAt = date;
    DepenseDB().create(d);
}

qint64 addProduit()
{
    // Product in category 1; the id returned by ProduitDB::create is used below to attach stock
    // entries.
    Produit p;
    p.nom = QStringLiteral("Riz");
    p.description = QStringLiteral("-");
    p.categorieId = 1;
    return ProduitDB().create(p);
}

} // namespace

class TestDashboardPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all tests so every page is built on the application set up by
    // setupApplication.
    void initTestCase() { setupApplication(*qApp); }

    void zeroBeforeAndAfterLoadingAnEmptyShop()
    {
        test::TestEnv env;
        DashboardPage page;
        // Checked twice: the cards start at zero when built and stay at zero once an empty
        // database has been read.
        const auto allZero = [&page] {
            for (const char* name : kAmountCards)
                QCOMPARE(kpiValue(&page, QLatin1String(name)), QStringLiteral("0 F"));
            for (const char* name : kCountCards)
                QCOMPARE(kpiValue(&page, QLatin1String(name)), QStringLiteral("0"));
        };
        allZero();
        // Shows the page at 1100 x 760 and waits for its load; a false return fails the test.
        QVERIFY(test::showLoaded(page, { 1100, 760 }));
        allZero();
    }

    void figuresOfTheDayAndMonthAndRefresh()
    {
        // Fixes the current time at 1 December 2026, 9:00, so today is the first day of the month
        // and the day and month windows start together.
        test::TestEnv env(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        addVente(QDateTime(QDate(2026, 12, 1), QTime(8, 0)), 1000.25);
        addVente(QDateTime(QDate(2026, 12, 1), QTime(8, 30)), 234.25);
        // The last millisecond of November must fall outside December's month figure, yet it still
        // counts among the client's debts.
        addVente(QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59, 999)), 5000); // last month's
        // The last millisecond of December counts toward the month only.
        addVente(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)), 7000); // this month's, not today's
        addDepense(QDateTime(QDate(2026, 12, 1), QTime(7, 0)), 1234.4);
        addDepense(QDateTime(QDate(2026, 11, 20), QTime(7, 0)), 900);
        // Two entries of one product (21 in stock) and a product with none: one product in stock,
        // one low.
        const qint64 riz = addProduit();
        addProduit();
        // Two entries of 10 and 11 units for Riz; the other product gets no stock entry.
        StockDB().create(Stock { std::nullopt, 1, riz, 10, 100, Clock::now(), Clock::nowMs(), std::nullopt });
        StockDB().create(Stock { std::nullopt, 1, riz, 11, 100, Clock::now(), Clock::nowMs(), std::nullopt });
        Client c;
        c.nom = QStringLiteral("Awa");
        c.createdAt = Clock::now();
        ClientDB().create(c);

        DashboardPage page;
        QVERIFY(test::showLoaded(page, { 1100, 760 }));
        // Today's sales 1000.25 + 234.25 = 1234.5 show as 1235, the half rounding up; today's
        // expense 1234.4 shows as 1234.
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiVentesJour")), QStringLiteral("1235 F"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiDepensesJour")), QStringLiteral("1234 F"));
        // Month: 1234.5 + 7000 = 8234.5, shown as 8235; the November sale is left out, and so is
        // the expense of 20 November on the next check.
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiVentesMois")), QStringLiteral("8235 F"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiDepensesMois")), QStringLiteral("1234 F"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiStockFaible")), QStringLiteral("1"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiNouveauxClients")), QStringLiteral("1"));
        for (const char* name : { "kpiProduitsJour", "kpiProduitsMois" })
            QCOMPARE(kpiValue(&page, QLatin1String(name)), QStringLiteral("1"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiProduits")), QStringLiteral("2"));
        // Nothing is paid on the four sales of the client 1.
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiCreances")), QStringLiteral("13235 F"));
        // The creances card just checked sums 1234.5 + 5000 + 7000 = 13234.5, shown as 13235; its
        // note counts the one client who owes.
        QCOMPARE(page.creancesCard()->note(), QStringLiteral("1 client"));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiClients")), QStringLiteral("1"));

        // F5 reads again.
        addVente(QDateTime(QDate(2026, 12, 1), QTime(8, 45)), 765);
        // F5 on the page runs the read again; QTRY_COMPARE polls until 1234.5 + 765 = 1999.5
        // appears, shown as 2000.
        QTest::keyClick(&page, Qt::Key_F5);
        QTRY_COMPARE(kpiValue(&page, QStringLiteral("kpiVentesJour")), QStringLiteral("2000 F"));
    }

    void failedReadKeepsTheFigures()
    {
        test::TestEnv env;
        addProduit();
        DashboardPage page;
        QVERIFY(test::showLoaded(page, { 1100, 760 }));
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiProduits")), QStringLiteral("1"));
        // Dropping the clients table makes the next read fail.
        sql::exec(QStringLiteral("DROP TABLE clients"));
        page.loadData();
        // Checked right after the call, with no wait: the product count read before the failure
        // must still show, and the error goes to a toast.
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiProduits")), QStringLiteral("1"));
        QVERIFY(toastText(&page).startsWith(QStringLiteral("Erreur lors du chargement des données: ")));
    }

    // The "SYSTÈME" section closes the page with the backup card across its width; the card
    // shows the server's statistics, or says it could not read them.
    void systemSectionHoldsTheBackupCard()
    {
        test::TestEnv env;
        test::ServerProcess server;
        // Starts a real backup server process and gives it one user; addUser returns 0 on success.
        QVERIFY(server.start());
        QCOMPARE(server.addUser(QStringLiteral("alice"), QStringLiteral("alice-pass-1")), 0);
        // Points the backup service at this server before logging in.
        Settings::setValue(QLatin1String(Settings::kServerBaseUrl), server.baseUrl());
        // Starts with no stored token, so the login below must produce one.
        BackupConfig::clearToken();
        // waitFor yields an empty outer value when no answer comes; value_or folds that into an
        // empty result, so the check fails either way.
        QVERIFY(test::waitFor<std::optional<QJsonObject>>([](QObject* c, auto done) {
            BackupService::authenticateUser(QStringLiteral("alice"), QStringLiteral("alice-pass-1"), c, std::move(done));
        }).value_or(std::nullopt));
        // One backup is made so the card has a total of 1 to show.
        QVERIFY(test::waitFor<BackupResult>([](QObject* c, auto done) {
            BackupService::createBackup(QStringLiteral("Avant inventaire"), std::nullopt, c, std::move(done));
        })
                    .value_or(BackupResult {})
                    .success);

        {
            // Built in its own block so this page is gone before the server address changes below.
            DashboardPage page;
            QVERIFY(test::showLoaded(page, { 1100, 760 }));
            QStringList sections;
            for (const SectionTitle* t : page.findChildren<SectionTitle*>())
                sections << t->title();
            // The five section titles in this order, SYSTÈME last.
            QCOMPARE(sections,
                (QStringList {
                    "CHIFFRES DE LA JOURNEE", "CHIFFRES DU MOIS", "INFORMATIONS GENERALES", "CRÉANCES CLIENTS", "SYSTÈME" }));
            BackupStatsCard* card = page.backupCard();
            QVERIFY(card);
            const QWidget* last = page.findChild<QWidget*>(QStringLiteral("kpiFournisseurs"));
            const QWidget* first = page.findChild<QWidget*>(QStringLiteral("kpiCategories"));
            // The card's top lies below the bottom of kpiFournisseurs, and its left and right
            // edges meet those of kpiCategories and kpiFournisseurs, so it spans that row's width.
            QVERIFY(card->mapTo(&page, QPoint()).y() > last->mapTo(&page, QPoint(0, last->height())).y());
            QCOMPARE(card->mapTo(&page, QPoint()).x(), first->mapTo(&page, QPoint()).x());
            QCOMPARE(card->mapTo(&page, QPoint(card->width(), 0)).x(), last->mapTo(&page, QPoint(last->width(), 0)).x());
            // The statistics come from the server; waits up to 20 seconds for the card to stop
            // loading.
            QVERIFY(QTest::qWaitFor([card] { return !card->isLoading(); }, 20000));
            QCOMPARE(labelText(card, QStringLiteral("statTotal")), QStringLiteral("1"));
            // The records label must match whatever totalRecords the card received, not a fixed
            // number.
            QCOMPARE(labelText(card, QStringLiteral("statEnregistrements")), QString::number(card->stats()->totalRecords));
        }

        // Port 1 on the local host has no server, so this page's card must end in its error state.
        Settings::setValue(QLatin1String(Settings::kServerBaseUrl), kNoServer);
        DashboardPage page;
        QVERIFY(test::showLoaded(page, { 1100, 760 }));
        QVERIFY(QTest::qWaitFor([&page] { return !page.backupCard()->isLoading(); }, 20000));
        QCOMPARE(page.backupCard()->errorText(), QStringLiteral("Erreur de chargement"));
        QVERIFY(page.backupCard()->findChild<QLabel*>(QStringLiteral("backupStatsError"))->isVisible());
        // The backup failure leaves the shop figures alone, still zero on this empty database.
        QCOMPARE(kpiValue(&page, QStringLiteral("kpiVentesJour")), QStringLiteral("0 F"));
        // Leaves no login token stored after the test.
        BackupConfig::clearToken();
    }

    void menuEntriesOpenTheScreens_data()
    {
        // Each row pairs a menu title with the qualified class name of the screen it must build.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("className");
        QTest::newRow("Dashboard") << "Dashboard"
                                   << "velmora::ui::DashboardPage";
        QTest::newRow("Dépenses") << "Dépenses"
                                  << "velmora::ui::DepenseManagement";
    }
    void menuEntriesOpenTheScreens()
    {
        QFETCH(QString, title);
        QFETCH(QString, className);
        test::TestEnv env;
        QWidget parent;
        QVERIFY(screens::has(title));
        // The second field of the creation argument is the parent widget, checked below; the
        // parent deletes the screen when it goes out of scope.
        QWidget* screen = screens::create(title, { nullptr, &parent });
        // className gives the most derived class, so the exact screen type must match.
        QCOMPARE(QString::fromLatin1(screen->metaObject()->className()), className);
        QCOMPARE(screen->parentWidget(), &parent);
    }
};

QTEST_MAIN(TestDashboardPage)
#include "test_dashboard_page.moc"
