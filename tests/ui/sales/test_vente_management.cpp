/*
 * Checks the sales list screen VenteManagement: remaining amounts, statuses and figures, the
 * status and client filters with their chips, search, date bounds, sorting by heading, paging with
 * deletion, and the details dialog with its invoice print. Each slot seeds its own TestEnv and
 * shows the screen at 1366 × 768. Reads may run on a background thread, so settled waits until the
 * pager is no longer busy before rows are checked. cleanup puts RegisterReader's threshold back to
 * 20000 after every slot, since one slot lowers it to force background reads. PrintCapture
 * replaces the print handler for its lifetime so printed documents can be inspected.
 */
#include "documents/print_module.h"
#include "sales/register_reader.h"
#include "sales/vente_recording.h"
#include "support/db_probe.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/components/chip.h"
#include "ui/components/date_button.h"
#include "ui/components/dialogs.h"
#include "ui/components/pager.h"
#include "ui/components/searchable_field.h"
#include "ui/components/style.h"
#include "ui/components/value_card.h"
#include "ui/sales/sales_gui.h"
#include "ui/sales/vente_details_dialog.h"
#include "ui/sales/vente_management.h"
#include "ui/ui_setup.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::columnTexts;
using velmora::test::kpiValue;
using velmora::test::labelText;
using velmora::test::visibleDialog;

namespace {

// Column indices of venteTable, in display order.
enum { ColId, ColDate, ColClient, ColTotal, ColReste, ColStatut, ColActions };

DataTable* venteTable(VenteManagement& screen) { return screen.findChild<DataTable*>(QStringLiteral("venteTable")); }

QComboBox* combo(QWidget* root, const QString& name) { return root->findChild<QComboBox*>(name); }

// Clicks the middle of the column's header section, in the header viewport's coordinates.
void clickHeading(DataTable* table, int column)
{
    QHeaderView* header = table->view()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
}

// The rows of the last read are shown (a read in the background comes back through the event loop).
bool settled(VenteManagement& screen)
{
    // Waits up to 5000 ms and returns false on timeout, so a read that never finishes fails the
    // QVERIFY.
    return QTest::qWaitFor([&] { return !screen.pager()->isBusy(); }, 5000);
}

// Captures this, so the handler it installs must not outlive the object; the destructor installs
// an empty handler when the scope ends.
class PrintCapture {
public:
    PrintCapture()
    {
        PrintModule::setPrintHandler([this](const documents::Document& d) { documents << d; });
    }
    ~PrintCapture() { PrintModule::setPrintHandler({}); }
    QList<documents::Document> documents;
};

} // namespace

class TestVenteManagement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupApplication(*qApp); }
    void init() { Dialogs::clear(); }
    // Undoes the threshold change made by statusesFiguresAndFilters, so later slots read in place.
    void cleanup() { sales::RegisterReader::setThreshold(20000); }

    // Remaining amounts and statuses, figures, status and client filters with their chips; read
    // in place (a small shop) and on the background thread (a large one), with the same rows.
    void statusesFiguresAndFilters_data()
    {
        QTest::addColumn<bool>("background");
        QTest::newRow("in place") << false;
        QTest::newRow("in the background") << true;
    }
    void statusesFiguresAndFilters()
    {
        QFETCH(bool, background);
        // With threshold 0 even these four sales are read in the background; 20000 keeps the read
        // in place.
        sales::RegisterReader::setThreshold(background ? 0 : 20000);
        test::TestEnv env; // now: 15/12/2026 10:15
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 ali = test::addClient(QStringLiteral("Ali"), QStringLiteral("76"));
        const qint64 paid = test::addVente(awa, 10000, Clock::now().addSecs(-3600));
        test::addPayment(paid, 4000, Clock::now());
        test::addPayment(paid, 6000, Clock::now());
        const qint64 over = test::addVente(ali, 1500, QDateTime(QDate(2026, 12, 14), QTime(23, 0)));
        test::addPayment(over, 2000, Clock::now());
        test::addVente(awa, 1999.99, QDateTime(QDate(2026, 11, 20), QTime(9, 0)));
        test::addVente(ali, 500, QDateTime(QDate(2026, 1, 5), QTime(9, 0)));

        VenteManagement screen;
        QVERIFY(test::showLoaded(screen, { 1366, 768 }));
        QVERIFY(settled(screen));
        DataTable* table = venteTable(screen);
        // Today holds only the 10 000 sale; the week adds the 1 500 of 14/12 (11 500); the month
        // adds 1 999.99, shown as 13499.
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiJour")), QStringLiteral("10000 FCFA"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiSemaine")), QStringLiteral("11500 FCFA"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiMois")), QStringLiteral("13499 FCFA"));
        // Newest first.
        QCOMPARE(columnTexts(table, ColId), (QStringList { "1", "2", "3", "4" }));
        // 10000 − 10000 = 0, 1500 − 2000 = −500, 1999.99 shows as 2 000, and 500 has no payment.
        QCOMPARE(columnTexts(table, ColReste), (QStringList { "0 FCFA", "-500 FCFA", "2 000 FCFA", "500 FCFA" }));
        // Only the exactly paid sale is "Terminée"; the overpaid one is still "En cours".
        QCOMPARE(columnTexts(table, ColStatut), (QStringList { "Terminée", "En cours", "En cours", "En cours" }));
        // A negative remainder shows in green and a positive one in red.
        QCOMPARE(table->cell(1, ColReste).color, style::green());
        QCOMPARE(table->cell(2, ColReste).color, style::red());
        QCOMPARE(columnTexts(table, ColDate).at(1), QStringLiteral("14/12/2026"));

        combo(&screen, QStringLiteral("statusFilter"))->setCurrentIndex(1); // Payées
        QVERIFY(settled(screen));
        QCOMPARE(columnTexts(table, ColId), QStringList { "1" });
        combo(&screen, QStringLiteral("statusFilter"))->setCurrentIndex(2); // En attente
        QVERIFY(settled(screen));
        QCOMPARE(columnTexts(table, ColId), (QStringList { "2", "3", "4" }));
        QComboBox* clients = combo(&screen, QStringLiteral("clientFilter"));
        clients->setCurrentIndex(clients->findText(QStringLiteral("Ali")));
        QVERIFY(settled(screen));
        // Ali's sales that are still pending are 2 and 4.
        QCOMPARE(columnTexts(table, ColId), (QStringList { "2", "4" }));
        QCOMPARE(columnTexts(table, ColClient), (QStringList { "Ali", "Ali" }));
        QCoreApplication::processEvents(); // chips added to a shown row show from the event loop
        QStringList chips;
        // The summary chip is left out so that only the per-filter chips are compared.
        for (auto* chip : screen.findChildren<Chip*>())
            if (chip->isVisibleTo(&screen) && chip->objectName() != QLatin1String("activeFiltersChip"))
                chips << chip->text();
        QCOMPARE(chips, (QStringList { "Client: Ali", "Statut: En attente" }));
        // Removing the status chip clears that filter only.
        for (auto* chip : screen.findChildren<Chip*>())
            if (chip->isVisibleTo(&screen) && chip->text() == QLatin1String("Statut: En attente"))
                QTest::mouseClick(chip->closeButton(), Qt::LeftButton);
        // The status combo can return to "all" only after the event loop runs.
        QTRY_COMPARE(combo(&screen, QStringLiteral("statusFilter"))->currentIndex(), 0);
        QVERIFY(settled(screen));
        // Ali's filter still holds, now with every status.
        QCOMPARE(columnTexts(table, ColId), (QStringList { "2", "4" }));

        // Search: the real text of the total; the reset button puts everything back.
        QTest::mouseClick(screen.findChild<QToolButton*>(QStringLiteral("resetFiltersButton")), Qt::LeftButton);
        QVERIFY(settled(screen));
        QCOMPARE(table->rowCount(), 4);
        // Typed key by key: in the background each key supersedes the read before it.
        QTest::keyClicks(screen.findChild<SearchableField*>(QStringLiteral("searchField")), QStringLiteral("1999.99"));
        // Right after typing, a read is still pending only in background mode; in place, each
        // key's read has already finished.
        QCOMPARE(screen.pager()->isBusy(), background);
        QVERIFY(settled(screen));
        // Only sale 3 has a total whose text contains "1999.99".
        QCOMPARE(columnTexts(table, ColId), QStringList { "3" });
        QCOMPARE(screen.pager()->count(), 1);
    }

    void dateBoundsAndSortHeadings()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("awa"), QStringLiteral("70"));
        const qint64 zoe = test::addClient(QStringLiteral("Zoé"), QStringLiteral("71"));
        // Ids 1 to 4 fall around the 10/03 boundaries: start of day, one second before its end,
        // the next midnight, and one second before it.
        test::addVente(awa, 300, QDateTime(QDate(2025, 3, 10), QTime(0, 0)));
        test::addVente(zoe, 100, QDateTime(QDate(2025, 3, 10), QTime(23, 59, 58)));
        test::addVente(awa, 200, QDateTime(QDate(2025, 3, 11), QTime(0, 0)));
        test::addVente(zoe, 400, QDateTime(QDate(2025, 3, 9), QTime(23, 59, 59)));
        VenteManagement screen;
        QVERIFY(test::showLoaded(screen, { 1366, 768 }));
        DataTable* table = venteTable(screen);
        screen.findChild<DateButton*>(QStringLiteral("startDate"))->setDate(QDate(2025, 3, 10));
        screen.findChild<DateButton*>(QStringLiteral("endDate"))->setDate(QDate(2025, 3, 10));
        // A start and end on the same day take in both of its sales and exclude the neighbouring
        // ones, newest first.
        QCOMPARE(columnTexts(table, ColId), (QStringList { "2", "1" }));

        screen.findChild<DateButton*>(QStringLiteral("startDate"))->setDate(std::nullopt);
        screen.findChild<DateButton*>(QStringLiteral("endDate"))->setDate(std::nullopt);
        clickHeading(table, ColTotal); // a new column starts ascending
        // Ascending totals are 100, 200, 300, 400, which are ids 2, 3, 1, 4.
        QCOMPARE(columnTexts(table, ColId), (QStringList { "2", "3", "1", "4" }));
        clickHeading(table, ColTotal);
        QCOMPARE(columnTexts(table, ColId), (QStringList { "4", "1", "3", "2" }));
        clickHeading(table, ColClient); // capitals first
        // The client sort is case sensitive, so "Zoé" comes before "awa".
        QCOMPARE(columnTexts(table, ColClient), (QStringList { "Zoé", "Zoé", "awa", "awa" }));
    }

    // Deleting the only sale of the last page: the page stays, empty; its stock comes back and
    // its payment stays.
    void pagingAndDeletingTheLastRow()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 riz = test::addProduit(QStringLiteral("Riz"), 1000, 10);
        sales::NewVente first;
        // The oldest sale takes 3 Riz from stock, leaving 7, and carries a 1 000 payment.
        first.vente = Vente { std::nullopt, awa, QDateTime(QDate(2020, 1, 1), QTime(8, 0)), 3000, Clock::nowMs(), std::nullopt };
        first.details << VenteDetail { std::nullopt, 0, riz, 3, 1000, 3000 };
        first.payment = Payment { std::nullopt, 0, 1000, Clock::nowMs(), std::nullopt, QStringLiteral("Paiement initial") };
        const qint64 oldest = sales::recordVente(first);
        // Ten newer sales fill page 1 at ten per page, which leaves the oldest alone on page 2.
        for (int i = 0; i < 10; ++i)
            test::addVente(awa, 100 + i, Clock::now().addDays(-i));
        VenteManagement screen;
        QVERIFY(test::showLoaded(screen, { 1366, 768 }));
        DataTable* table = venteTable(screen);
        QCOMPARE(labelText(&screen, QStringLiteral("pageSummary")), QStringLiteral("Affichage 1 - 10 sur 11 ventes"));
        QTest::mouseClick(screen.findChild<QToolButton*>(QStringLiteral("lastPageButton")), Qt::LeftButton);
        QCOMPARE(labelText(&screen, QStringLiteral("pageSummary")), QStringLiteral("Affichage 11 - 11 sur 11 ventes"));
        QCOMPARE(labelText(&screen, QStringLiteral("pageLabel")), QStringLiteral("Page 2 / 2"));
        QCOMPARE(columnTexts(table, ColId), QStringList { QString::number(oldest) });

        table->view()->setFocus();
        table->setCurrentRow(0);
        // Answers yes to the next confirmation, which the Delete key asks.
        Dialogs::setNextAnswer(true);
        QTest::keyClick(table->view(), Qt::Key_Delete);
        QCOMPARE(Dialogs::lastRequest()->message,
            QStringLiteral("Voulez-vous vraiment supprimer cette vente ?\n\nLes paiements de cette vente (1 000 FCFA) resteront "
                           "enregistrés."));
        // After the deletion the screen stays on page 2 of 1, with an empty range.
        QTRY_COMPARE(labelText(&screen, QStringLiteral("pageSummary")), QStringLiteral("Affichage 0 - 10 sur 10 ventes"));
        QCOMPARE(labelText(&screen, QStringLiteral("pageLabel")), QStringLiteral("Page 2 / 1"));
        QCOMPARE(table->rowCount(), 0);
        // Deleting the sale gives its 3 Riz back to stock, while its payment row stays.
        QCOMPARE(test::stockOf(riz), 10LL);
        QCOMPARE(test::rowCount(QStringLiteral("payments")), 1LL);
        auto* previous = screen.findChild<QToolButton*>(QStringLiteral("previousPageButton"));
        QVERIFY(previous->isEnabled());
        QVERIFY(!screen.findChild<QToolButton*>(QStringLiteral("nextPageButton"))->isEnabled());
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(labelText(&screen, QStringLiteral("pageSummary")), QStringLiteral("Affichage 1 - 10 sur 10 ventes"));

        // A page size, then a search, go back to page 1.
        QComboBox* sizes = combo(&screen, QStringLiteral("pageSizeCombo"));
        // At 5 per page, the 10 sales fill two pages.
        sizes->setCurrentIndex(sizes->findText(QStringLiteral("5")));
        QTest::mouseClick(screen.findChild<QToolButton*>(QStringLiteral("nextPageButton")), Qt::LeftButton);
        QCOMPARE(labelText(&screen, QStringLiteral("pageLabel")), QStringLiteral("Page 2 / 2"));
        // Only the sale of 105 matches, and the search returns to page 1.
        QTest::keyClicks(screen.findChild<SearchableField*>(QStringLiteral("searchField")), QStringLiteral("105"));
        QCOMPARE(labelText(&screen, QStringLiteral("pageLabel")), QStringLiteral("Page 1 / 1"));
    }

    // Enter opens the details: payment situation, lines, and the invoice print.
    void detailsAndInvoice()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 riz = test::addProduit(QStringLiteral("Riz"), 1000, 10);
        sales::NewVente sale;
        // 10 × 1000 = 10 000 with 4 000 paid, so 6 000 is left and the sale is still pending.
        sale.vente = Vente { std::nullopt, awa, Clock::now(), 10000, Clock::nowMs(), std::nullopt };
        sale.details << VenteDetail { std::nullopt, 0, riz, 10, 1000, 10000 };
        sale.payment = Payment { std::nullopt, 0, 4000, Clock::nowMs(), std::nullopt, QStringLiteral("Paiement initial") };
        const qint64 id = sales::recordVente(sale);
        VenteManagement screen;
        QVERIFY(test::showLoaded(screen, { 1366, 768 }));
        DataTable* table = venteTable(screen);
        table->view()->setFocus();
        table->setCurrentRow(0);
        // Return on the selected row opens that sale's details.
        QTest::keyClick(table->view(), Qt::Key_Return);
        auto* dialog = visibleDialog<VenteDetailsDialog>();
        QVERIFY(dialog);
        QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")), QStringLiteral("Détails de la vente #%1").arg(id));
        QCOMPARE(labelText(dialog, QStringLiteral("clientValue")), QStringLiteral("Awa"));
        QCOMPARE(dialog->findChild<ValueCard*>(QStringLiteral("totalPayeCard"))->value(), QStringLiteral("4 000 FCFA"));
        QCOMPARE(dialog->findChild<ValueCard*>(QStringLiteral("resteCard"))->value(), QStringLiteral("6 000 FCFA"));
        QCOMPARE(labelText(dialog, QStringLiteral("statusBadge")), QStringLiteral("EN ATTENTE"));
        auto* lines = dialog->findChild<DataTable*>(QStringLiteral("venteLinesTable"));
        // Column 0 holds the product name and column 3 the line total.
        QCOMPARE(columnTexts(lines, 0), QStringList { "Riz" });
        QCOMPARE(columnTexts(lines, 3), QStringList { "10 000 FCFA" });
        // Created just before the print, so only that print is captured.
        PrintCapture printed;
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("printButton")), Qt::LeftButton);
        QCOMPARE(printed.documents.size(), 1);
        // The id is zero-padded to six digits, so id 1 gives "FACTURE N° 000001".
        QCOMPARE(printed.documents.first().title(), QStringLiteral("FACTURE N° %1").arg(id, 6, 10, QLatin1Char('0')));
        // Printing leaves the details dialog open; Escape then closes it.
        QVERIFY(dialog->isVisible());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!visibleDialog<VenteDetailsDialog>());
    }
};

QTEST_MAIN(TestVenteManagement)
#include "test_vente_management.moc"
