/*
 * Tests the client profile screen against a fresh test database, one scenario per test function.
 * Each test first adds clients, sales and payments through the test helpers, then builds a
 * ClientProfileManagement for one client id and waits for it to load with showLoaded. It then
 * reads the widgets back by object name: the header, the KPI cards, the two tables, and the
 * documents caught by a temporary print handler. The print handler is shared by the whole process,
 * so every test clears it with an empty handler once its print is caught.
 */
#include "documents/print_module.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/components/drop_down.h"
#include "ui/components/searchable_field.h"
#include "ui/components/style.h"
#include "ui/sales/client_profile_management.h"
#include "ui/sales/sales_gui.h"
#include "ui/ui_setup.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::columnTexts;
using velmora::test::kpiValue;
using velmora::test::labelText;

namespace {

// Column indices of the sales table (V…) and the payments table (P…), so that checks can name the
// column they read.
enum { VId, VDate, VTotal, VPaye, VReste, VStatut };
enum { PId, PVente, PMontant, PDate, PNote };

// Sizes and shows the profile, then waits up to 5 s while events are processed until isLoaded()
// turns true. It returns false on timeout, so QVERIFY fails instead of reading a half-filled
// screen.
bool showLoaded(ClientProfileManagement& profile)
{
    profile.resize(1200, 700);
    profile.show();
    return QTest::qWaitFor([&] { return profile.isLoaded(); }, 5000);
}

// Looks a DataTable up by object name among all the profile's descendants, and returns null when
// none has that name.
DataTable* table(ClientProfileManagement& profile, const char* name)
{
    return profile.findChild<DataTable*>(QString::fromLatin1(name));
}

} // namespace

class TestClientProfile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this once before the first test, so every profile is built with the application
    // set up.
    void initTestCase() { setupApplication(*qApp); }

    // A sale of 5 000 paid 6 000 shows -1 000 F in grey, "Payée", and lowers the balance.
    void accountTotalsAndTables()
    {
        // The environment lives for the whole test, so the data added below is what the profile
        // reads.
        test::TestEnv env;
        const QDateTime now = Clock::now();
        const qint64 awa
            = test::addClient(QStringLiteral("Awa Traoré"), QStringLiteral("70 00 00 01"), QStringLiteral("awa@x.bf"));
        // A second client with a sale of its own, which must stay out of Awa's figures and tables.
        const qint64 other = test::addClient(QStringLiteral("Ali"), QStringLiteral("76"));
        const qint64 over = test::addVente(awa, 5000, now.addDays(-2));
        test::addVente(other, 800, now);
        const qint64 open = test::addVente(awa, 12500, now.addDays(-20));
        test::addPayment(over, 4000, now.addDays(-2), QStringLiteral("Paiement Espèces"));
        test::addPayment(open, 2500, now.addDays(-20));
        test::addPayment(over, 2000, now.addDays(-1), QStringLiteral("Paiement Mobile Money • livré"));

        // The profile gets only Awa's id. The 800 sale belongs to Ali and appears nowhere below.
        ClientProfileManagement profile(awa);
        QVERIFY(showLoaded(profile));
        QCOMPARE(labelText(&profile, QStringLiteral("profileTitle")), QStringLiteral("Profil Client Awa Traoré"));
        {
            // the title is centred in the header band
            const auto* title = profile.findChild<QLabel*>(QStringLiteral("profileTitle"));
            const auto* band = profile.findChild<QWidget*>(QStringLiteral("dialogHeader"));
            QVERIFY(title && band);
            QVERIFY(title->alignment() & Qt::AlignHCenter);
            // Maps the centre of the label's text area into the band's coordinates, so the check
            // holds wherever the label sits in the layout.
            const int centre = title->mapTo(band, title->contentsRect().center()).x();
            // A 2-pixel margin allows for integer rounding of the halves.
            QVERIFY2(
                std::abs(centre - band->width() / 2) <= 2, qPrintable(QStringLiteral("%1 of %2").arg(centre).arg(band->width())));
        }
        QCOMPARE(profile.tabs()->count(), 3);
        QCOMPARE(profile.tabs()->tabText(1), QStringLiteral("Ventes Client"));
        // Invoiced is 5 000 + 12 500 = 17 500. Paid is 4 000 + 2 000 + 2 500 = 8 500. The balance
        // is 17 500 − 8 500 = 9 000.
        QCOMPARE(kpiValue(&profile, QStringLiteral("kpiFacture")), QStringLiteral("17 500 F"));
        QCOMPARE(kpiValue(&profile, QStringLiteral("kpiPaye")), QStringLiteral("8 500 F"));
        QCOMPARE(kpiValue(&profile, QStringLiteral("kpiSolde")), QStringLiteral("9 000 F"));
        QCOMPARE(labelText(&profile, QStringLiteral("emailValue")), QStringLiteral("awa@x.bf"));
        QCOMPARE(labelText(&profile, QStringLiteral("createdAtValue")), QStringLiteral("15/11/2026"));
        QCOMPARE(labelText(&profile, QStringLiteral("updatedAtValue")), QStringLiteral("-"));

        DataTable* ventes = table(profile, "venteTable");
        // The newest sale comes first: over is two days old and open is twenty days old.
        QCOMPARE(columnTexts(ventes, VId), (QStringList { QStringLiteral("#%1").arg(over), QStringLiteral("#%1").arg(open) }));
        QCOMPARE(columnTexts(ventes, VPaye), (QStringList { "6 000 F", "2 500 F" }));
        // Each remaining amount is the total minus the payments of that sale: 5 000 − 6 000 = −1
        // 000, and 12 500 − 2 500 = 10 000.
        QCOMPARE(columnTexts(ventes, VReste), (QStringList { "-1 000 F", "10 000 F" }));
        // An overpaid sale is greyed while a sale still owed is red.
        QCOMPARE(ventes->cell(0, VReste).color, style::grey());
        QCOMPARE(ventes->cell(1, VReste).color, style::red());
        QCOMPARE(columnTexts(ventes, VStatut), (QStringList { "Payée", "En cours" }));
        QList<documents::Document> printed;
        // The handler catches the document in place of a real print. It captures printed by
        // reference, so it must be cleared before this test returns.
        PrintModule::setPrintHandler([&](const documents::Document& d) { printed << d; });
        // Switches to the sales tab before clicking, so the table's action buttons are on screen.
        profile.tabs()->setCurrentIndex(1);
        // VStatut + 1 is the column just after the status, where the row actions sit. Row 1 is the
        // open sale.
        QVERIFY(test::clickTableAction(ventes, 1, VStatut + 1, QStringLiteral("print")));
        PrintModule::setPrintHandler({});
        QCOMPARE(printed.size(), 1);
        // The invoice number is the sale id, zero-padded to six digits.
        QCOMPARE(printed.first().title(), QStringLiteral("FACTURE N° %1").arg(open, 6, 10, QLatin1Char('0')));

        DataTable* payments = table(profile, "paymentTable");
        // Sale after sale, in the order the sales were read.
        QCOMPARE(columnTexts(payments, PVente),
            (QStringList { QStringLiteral("Vente N°%1").arg(over), QStringLiteral("Vente N°%1").arg(over),
                QStringLiteral("Vente N°%1").arg(open) }));
        // The two payments of over come before the one of open, following the order of the sales.
        QCOMPARE(columnTexts(payments, PMontant), (QStringList { "4 000 F", "2 000 F", "2 500 F" }));
        // A payment saved without a note shows "N/A".
        QCOMPARE(columnTexts(payments, PNote), (QStringList { "Paiement Espèces", "Paiement Mobile Money • livré", "N/A" }));
        // The first payment was dated two days before the test clock.
        QCOMPARE(payments->cellText(0, PDate), QStringLiteral("13/12/2026 10:15"));
    }

    // A client with no sales still gets zero KPIs, empty tables and a printable statement.
    void clientWithoutSalesCanPrintItsStatement()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        QList<documents::Document> printed;
        PrintModule::setPrintHandler([&](const documents::Document& d) { printed << d; });
        ClientProfileManagement profile(awa);
        QVERIFY(showLoaded(profile));
        // Each of the three cards shows "0 F" rather than staying blank.
        for (const char* card : { "kpiFacture", "kpiPaye", "kpiSolde" })
            QCOMPARE(kpiValue(&profile, QString::fromLatin1(card)), QStringLiteral("0 F"));
        QCOMPARE(table(profile, "venteTable")->rowCount(), 0);
        QCOMPARE(table(profile, "paymentTable")->rowCount(), 0);
        // Clicks the real button, so the test covers its connection as well as the print itself.
        QTest::mouseClick(profile.findChild<QPushButton*>(QStringLiteral("printStateButton")), Qt::LeftButton);
        PrintModule::setPrintHandler({});
        QCOMPARE(printed.size(), 1);
        // The statement title carries the day of the test clock.
        QCOMPARE(printed.first().title(), QStringLiteral("ÉTAT DE COMPTE 15/12/2026"));
        // Reads the text back from the rendered PDF, which proves the document holds the client's
        // name.
        const QString text = test::PdfProbe(printed.first().toPdf()).text();
        QVERIFY(text.contains(QStringLiteral("Nom: Awa")));
        // With no payments, the payment history section is left out of the document.
        QVERIFY(!text.contains(QStringLiteral("HISTORIQUE DES PAIEMENTS")));
    }

    // The statement gets all the sales and payments whatever the filter, and the paid amounts.
    void statementIgnoresTheFilters()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        // This sale is fully paid by 4 000 + 6 000, so it shows as "Terminée". It is 40 days old
        // and falls outside "Récents".
        const qint64 v = test::addVente(awa, 10000, Clock::now().addDays(-40));
        test::addPayment(v, 4000, Clock::now().addDays(-40));
        test::addPayment(v, 6000, Clock::now().addDays(-39));
        // A sale made today with nothing paid, so it shows as "En cours". It is the only sale
        // "Récents" keeps.
        test::addVente(awa, 50, Clock::now());
        QList<documents::Document> printed;
        PrintModule::setPrintHandler([&](const documents::Document& d) { printed << d; });
        ClientProfileManagement profile(awa);
        QVERIFY(showLoaded(profile));
        profile.findChild<DropDown*>(QStringLiteral("venteFilter"))->setCurrentText(QStringLiteral("Récents"));
        // The screen now shows only the recent sale, which shows that the filter is active when
        // the statement is printed.
        QCOMPARE(profile.shownVentes().size(), 1);
        // Called directly rather than through the button, with the filter still set.
        profile.printState();
        PrintModule::setPrintHandler({});
        QCOMPARE(printed.size(), 1);
        const QString text = test::PdfProbe(printed.first().toPdf()).text();
        QVERIFY(text.contains(QStringLiteral("Terminée")));
        QVERIFY(text.contains(QStringLiteral("En cours")));
        QVERIFY(text.contains(QStringLiteral("HISTORIQUE DES PAIEMENTS")));
    }

    void filtersFromTheScreen_data()
    {
        // Each row sets both drop-downs to one filter and types one search into both search
        // fields. It then lists the sale totals and payment amounts expected on screen.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("ventes"); // totals shown
        QTest::addColumn<QStringList>("payments"); // amounts shown
        // No filter and no search: all three sales and both payments.
        QTest::newRow("Tous") << "Tous"
                              << "" << QStringList { "100 F", "101 F", "500 F" } << QStringList { "100 F", "100 F" };
        // 100.5 shows rounded as 101 F: above 100; exactly 100 is not.
        QTest::newRow("Montant élevé") << "Montant élevé"
                                       << "" << QStringList { "101 F", "500 F" } << QStringList {};
        // 7 days and 23 hours old: recent; 8 days old: not.
        QTest::newRow("Récents") << "Récents"
                                 << "" << QStringList { "100 F", "101 F" } << QStringList { "100 F" };
        // The search "100.5" keeps only the 100.5 sale. No payment amount matches it, so the
        // payment table ends up empty.
        QTest::newRow("search then filter") << "Récents"
                                            << "100.5" << QStringList { "101 F" } << QStringList {};
    }
    void filtersFromTheScreen()
    {
        QFETCH(QString, filter);
        QFETCH(QString, search);
        QFETCH(QStringList, ventes);
        QFETCH(QStringList, payments);
        test::TestEnv env;
        const QDateTime now = Clock::now();
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        // Bought 7 days and 23 hours ago, just inside the recent window. Its two payments sit on
        // either side of that window's edge.
        const qint64 a = test::addVente(awa, 100, now.addSecs(-(7 * 24 + 23) * 3600));
        test::addVente(awa, 100.5, now.addDays(-1));
        test::addVente(awa, 500, now.addDays(-8));
        test::addPayment(a, 100, now.addSecs(-(7 * 24 + 23) * 3600));
        test::addPayment(a, 100, now.addDays(-8));
        ClientProfileManagement profile(awa);
        QVERIFY(showLoaded(profile));
        // Both tables get the same filter, so one data row checks the two screens.
        for (const char* name : { "venteFilter", "paymentFilter" })
            profile.findChild<DropDown*>(QString::fromLatin1(name))->setCurrentText(filter);
        // keyClicks types like a user, so the search reacts one key at a time. An empty search
        // types nothing.
        for (const char* name : { "venteSearch", "paymentSearch" })
            QTest::keyClicks(profile.findChild<SearchableField*>(QString::fromLatin1(name)), search);
        QCOMPARE(columnTexts(table(profile, "venteTable"), VTotal), ventes);
        QCOMPARE(columnTexts(table(profile, "paymentTable"), PMontant), payments);
    }

    void paymentSearch()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 v = test::addVente(awa, 100000, Clock::now());
        QList<qint64> ids;
        // Twelve payments on one sale in a fresh database. Their ids come out as 1 to 12, in the
        // order of this list.
        for (const double amount : { 1200.0, 300.0, 512.0, 10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0, 90.0 })
            ids << test::addPayment(v, amount, Clock::now());
        // Proves the id numbering that the search below depends on.
        QCOMPARE(ids.last(), qint64(12));
        ClientProfileManagement profile(awa);
        QVERIFY(showLoaded(profile));
        QTest::keyClicks(profile.findChild<SearchableField*>(QStringLiteral("paymentSearch")), QStringLiteral("12"));
        // The search "12" keeps #1 (amount 1 200), #3 (amount 512) and #12 (by its id). #2 (300)
        // and the rest match neither way.
        QCOMPARE(columnTexts(table(profile, "paymentTable"), PId), (QStringList { "#1", "#3", "#12" }));
    }

    void unknownClient()
    {
        test::TestEnv env;
        // No client has this id in a fresh environment.
        ClientProfileManagement profile(4242);
        // An unknown client still reaches the loaded state, so the screen does not wait forever.
        QVERIFY(showLoaded(profile));
        QCOMPARE(labelText(&profile, QStringLiteral("problemLabel")), QStringLiteral("Client introuvable"));
        QCOMPARE(labelText(&profile, QStringLiteral("profileTitle")), QStringLiteral("Profil Client"));
        // The tabs are hidden, so no empty tables are shown for a client that does not exist.
        QVERIFY(!profile.tabs()->isVisible());
    }
};

QTEST_MAIN(TestClientProfile)
#include "test_client_profile.moc"
