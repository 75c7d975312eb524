/*
 * Tests the payment register screen against a fresh test database. It covers the list and its
 * KPIs, the filters, the unpaid-sales view, adding a payment through the sale picker, and editing
 * and deleting a payment. Each test seeds clients, sales and payments, builds a
 * PaiementManagement, and waits for it with test::showLoaded. It then drives the screen by
 * shortcut, click or typing and finds the dialogs it opens with visibleDialog. Two tests run
 * twice, with the read threshold at 20000 (in place) and at 0 (background); cleanup restores 20000
 * so later tests read in place. Confirmations are answered through the Dialogs queue, which init
 * clears.
 */
#include "sales/register_reader.h"
#include "sales/sales_service.h"
#include "support/db_probe.h"
#include "support/modal_driver.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/components/chip.h"
#include "ui/components/dialogs.h"
#include "ui/components/searchable_field.h"
#include "ui/components/style.h"
#include "ui/sales/paiement_details_dialog.h"
#include "ui/sales/paiement_form_dialog.h"
#include "ui/sales/paiement_management.h"
#include "ui/sales/sales_gui.h"
#include "ui/sales/vente_picker_dialog.h"
#include "ui/ui_setup.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::columnTexts;
using velmora::test::kpiValue;
using velmora::test::labelText;
using velmora::test::shownMessage;
using velmora::test::toastText;
using velmora::test::visibleDialog;

namespace {

// Column indices of the payment table, in display order.
enum { ColId, ColClient, ColVente, ColMontant, ColReste, ColDate };

DataTable* paiementTable(PaiementManagement& screen) { return screen.findChild<DataTable*>(QStringLiteral("paiementTable")); }

// Selects the current amount and types over it, so the new text replaces the old amount in the
// field.
void typeAmount(QWidget* dialog, const QString& text)
{
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("montantField"));
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

} // namespace

class TestPaiementManagement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupApplication(*qApp); }
    void init() { Dialogs::clear(); }
    // Runs after every test function, including those that set the threshold to 0.
    void cleanup() { sales::RegisterReader::setThreshold(20000); }

    void emptyRegister()
    {
        test::TestEnv env;
        PaiementManagement screen;
        // Shown at 1366 × 768 and waited on until loaded.
        QVERIFY(test::showLoaded(screen, { 1366, 768 }));
        QVERIFY(paiementTable(screen)->isShowingEmptyState());
        QCOMPARE(labelText(paiementTable(screen), QStringLiteral("emptyTitle")), QStringLiteral("Aucun paiement enregistré"));
        // With no payments, the total and the average are "0 F" and both counts are "0".
        QCOMPARE((QStringList { kpiValue(&screen, QStringLiteral("kpiTotal")), kpiValue(&screen, QStringLiteral("kpiNombre")),
                     kpiValue(&screen, QStringLiteral("kpiMoyenne")), kpiValue(&screen, QStringLiteral("kpiEnAttente")) }),
            (QStringList { "0 F", "0", "0 F", "0" }));
        // No sale to pay: the new payment dialog says so and cannot save.
        QTest::keyClick(&screen, Qt::Key_N, Qt::ControlModifier);
        auto* dialog = visibleDialog<PaiementFormDialog>();
        QVERIFY(dialog);
        QCOMPARE(labelText(dialog, QStringLiteral("dialogSubtitle")), QStringLiteral("Aucune vente en attente de paiement"));
        // With nothing to pay, the save button names the reason and stays disabled.
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Aucune vente disponible"));
        QVERIFY(!dialog->saveButton()->isEnabled());
        dialog->reject();
    }

    // Remaining amounts, a payment whose sale is gone, figures and filters; read in place (a small
    // shop) and on the background thread (a large one), with the same rows.
    void listFiguresAndFilters_data()
    {
        QTest::addColumn<bool>("background");
        QTest::newRow("in place") << false;
        QTest::newRow("in the background") << true;
    }
    void listFiguresAndFilters()
    {
        QFETCH(bool, background);
        // A threshold of 0 sends this screen's reads to the background thread, and 20000 keeps
        // them in place. Both rows must give the same results.
        sales::RegisterReader::setThreshold(background ? 0 : 20000);
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 vente = test::addVente(awa, 10000, Clock::now());
        // Payment #1, two days old, with a note that the search below matches.
        test::addPayment(vente, 3000, Clock::now().addDays(-2), QStringLiteral("Paiement initial"));
        test::addPayment(vente, 2000, Clock::now().addDays(-1));
        const qint64 gone = test::addVente(awa, 500, Clock::now());
        // Payment #3 is 700 against a sale of 500. Its sale is then deleted, so it no longer has a
        // client.
        test::addPayment(gone, 700, Clock::now(), QStringLiteral("Paiement comptoir"));
        VenteDB().deleteVente(gone);
        PaiementManagement screen;
        QVERIFY(test::showLoaded(screen, { 1366, 768 }));
        // In the background case, the first read may still be running after the screen shows.
        QTRY_VERIFY(!screen.isReading());
        DataTable* table = paiementTable(screen);
        // Newest first: #3 is from today, #2 from one day ago and #1 from two days ago.
        QCOMPARE(columnTexts(table, ColId), (QStringList { "#3", "#2", "#1" })); // newest first
        QCOMPARE(columnTexts(table, ColClient), (QStringList { "Client inconnu", "Awa", "Awa" }));
        // The remaining amount belongs to the sale, not to the payment. Both payments on the 10
        // 000 sale show 10 000 − 3 000 − 2 000 = 5 000. The payment whose sale is gone shows −700.
        QCOMPARE(columnTexts(table, ColReste), (QStringList { "-700 F", "5000 F", "5000 F" }));
        QCOMPARE(table->cell(0, ColReste).color, style::green());
        QCOMPARE(table->cell(1, ColReste).color, style::orange());
        // The total is 3 000 + 2 000 + 700 = 5 700, and the average is 5 700 / 3 = 1 900.
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiTotal")), QStringLiteral("5700 F"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiMoyenne")), QStringLiteral("1900 F"));
        // Two payments are waiting: the two rows whose sale still has 5 000 to pay.
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiEnAttente")), QStringLiteral("2"));
        QCOMPARE(labelText(&screen, QStringLiteral("countLabel")), QStringLiteral("3 paiement(s) trouvé(s)"));

        // Typed key by key: in the background each key supersedes the read before it.
        QTest::keyClicks(screen.findChild<SearchableField*>(QStringLiteral("searchField")), QStringLiteral("paiement"));
        // Right after typing, a read is still running only in the background case, where it
        // replaced the reads started by the earlier keys.
        QCOMPARE(screen.isReading(), background);
        if (background)
            QCOMPARE(labelText(&screen, QStringLiteral("countLabel")), QStringLiteral("Recherche en cours…"));
        QTRY_VERIFY(!screen.isReading());
        // "paiement" matches the notes of #1 and #3. Payment #2 has no note.
        QCOMPARE(columnTexts(table, ColId), (QStringList { "#3", "#1" }));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiNombre")), QStringLiteral("2"));
        // Clears the search before the amount range is set.
        screen.filterPanel()->reset();
        screen.findChild<QLineEdit*>(QStringLiteral("minAmountField"))->setText(QStringLiteral("1000"));
        // A minimum of 1 000 above a maximum of 500 matches no payment, which leads to the empty
        // state below.
        screen.findChild<QLineEdit*>(QStringLiteral("maxAmountField"))->setText(QStringLiteral("500"));
        QTRY_VERIFY(!screen.isReading());
        QVERIFY(table->isShowingEmptyState());
        QCOMPARE(labelText(table, QStringLiteral("emptyTitle")), QStringLiteral("Aucun paiement trouvé"));
        // The empty state's own button clears the filters and brings all three rows back.
        QVERIFY(test::clickButton(table, QStringLiteral("Réinitialiser les filtres")));
        QTRY_VERIFY(!screen.isReading());
        QCOMPARE(table->rowCount(), 3);
    }

    // The view the reports open: the payments of the sales still owed, and what all of them owe
    // (sales without any payment included).
    void unpaidSalesView_data() { listFiguresAndFilters_data(); }
    void unpaidSalesView()
    {
        QFETCH(bool, background);
        sales::RegisterReader::setThreshold(background ? 0 : 20000);
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 ali = test::addClient(QStringLiteral("Ali"), QStringLiteral("71"));
        const qint64 owed = test::addVente(awa, 10000, Clock::now());
        test::addPayment(owed, 3000, Clock::now().addDays(-2));
        const qint64 settled = test::addVente(awa, 2000, Clock::now());
        test::addPayment(settled, 2000, Clock::now().addDays(-1));
        // Ali's sale has no payment, so it adds to the amount owed without adding a row.
        test::addVente(ali, 1500, Clock::now()); // nothing paid yet
        PaiementManagement screen;
        // The view is chosen before the screen is shown, so the first read already applies it.
        screen.showView(QString::fromLatin1(PaiementManagement::kNonSoldees));
        QVERIFY(test::showLoaded(screen, { 1366, 768 }));
        QTRY_VERIFY(!screen.isReading());
        DataTable* table = paiementTable(screen);
        // Only payment #1 belongs to a sale still owed. #2 settled its sale.
        QCOMPARE(columnTexts(table, ColId), QStringList { "#1" });
        QCOMPARE(screen.filterPanel()->value(QStringLiteral("venteFilter")).toString(), QStringLiteral("nonSoldees"));
        QVERIFY(screen.findChild<QFrame*>(QStringLiteral("activeFiltersChip"))->isVisible());
        // Collects the text of the visible chips, leaving out the chip that only flags active
        // filters.
        const auto chips = [&screen] {
            QStringList out;
            for (const Chip* c : screen.findChildren<Chip*>())
                if (c->isVisibleTo(&screen) && c->objectName() != QLatin1String("activeFiltersChip"))
                    out << c->text();
            return out;
        };
        // The amount owed is (10 000 − 3 000) + 1 500 = 8 500, across two sales from Awa and Ali.
        QTRY_COMPARE(chips(), QStringList { "Ventes non soldées : 8500 F dus sur 2 vente(s) par 2 client(s)" });
        screen.filterPanel()->reset();
        QTRY_VERIFY(!screen.isReading());
        // Once reset, both payments are listed again and the summary chip goes away.
        QCOMPARE(table->rowCount(), 2);
        QTRY_COMPARE(chips(), QStringList());
    }

    // 6 000 against 5 000 remaining is refused with the remaining; 5 000 settles the sale.
    void newPaymentThroughTheSaleSearch()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 moussa = test::addClient(QStringLiteral("Moussa"), QStringLiteral("71"));
        const qint64 vente = test::addVente(awa, 10000, Clock::now());
        // 3 000 + 2 000 paid leaves 5 000 on Awa's 10 000 sale.
        test::addPayment(vente, 3000, Clock::now());
        test::addPayment(vente, 2000, Clock::now());
        test::addVente(moussa, 800, Clock::now());
        PaiementManagement screen;
        QVERIFY(test::showLoaded(screen, { 1366, 768 }));
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("addPaiementButton")), Qt::LeftButton);
        auto* dialog = visibleDialog<PaiementFormDialog>();
        QVERIFY(dialog);
        QCOMPARE(
            dialog->findChild<QPushButton*>(QStringLiteral("venteSelector"))->text(), QStringLiteral("Sélectionnez une vente"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("venteSelector")), Qt::LeftButton);
        auto* picker = visibleDialog<VentePickerDialog>();
        QVERIFY(picker);
        // Both open sales are offered: Awa's and Moussa's.
        QCOMPARE(labelText(picker, QStringLiteral("venteCountLabel")), QStringLiteral("2 vente(s) trouvée(s)"));
        // "AWA" matches the client "Awa", so the search ignores case.
        QTest::keyClicks(picker->findChild<SearchableField*>(), QStringLiteral("AWA"));
        QCOMPARE(columnTexts(picker->table(), 1), QStringList { "Reste: 5000 F" });
        QCOMPARE(columnTexts(picker->table(), 0), QStringList { QStringLiteral("Vente #%1 · Total: 10000 F\nAwa").arg(vente) });
        // Appended to the search, "zz" makes "AWAzz", which matches no sale.
        QTest::keyClicks(picker->findChild<SearchableField*>(), QStringLiteral("zz"));
        QCOMPARE(labelText(picker->table(), QStringLiteral("emptyTitle")), QStringLiteral("Aucune vente trouvée"));
        // Searches by the sale id, then picks the first row with Return.
        picker->findChild<SearchableField*>()->setText(QString::number(vente));
        picker->table()->view()->setFocus();
        picker->table()->setCurrentRow(0);
        QTest::keyClick(picker->table()->view(), Qt::Key_Return);
        // Picking a sale closes the picker and returns to the same form.
        QTRY_COMPARE(visibleDialog<PaiementFormDialog>(), dialog);
        QCOMPARE(dialog->chosenVente(), std::optional<qint64>(vente));
        QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("venteSelector"))->text(),
            QStringLiteral("Vente #%1 - Awa (Reste: 5000 F)").arg(vente));
        QCOMPARE(labelText(dialog, QStringLiteral("remainingValue")), QStringLiteral("5000 FCFA"));

        typeAmount(dialog, QStringLiteral("6000"));
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("montantField")), Qt::Key_Return);
        // 6 000 is above the 5 000 remaining, so it is refused. The message names the amount
        // remaining and no payment is written.
        QCOMPARE(shownMessage(dialog, QStringLiteral("montantError")),
            QStringLiteral("Le montant ne peut pas dépasser le reste à payer (5000 FCFA)"));
        QCOMPARE(test::rowCount(QStringLiteral("payments")), 2LL);
        typeAmount(dialog, QStringLiteral("5000"));
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("montantField")), Qt::Key_Return);
        // Exactly 5 000 is accepted. The form closes and the list shows the new payment as a third
        // row.
        QTRY_VERIFY(!visibleDialog<PaiementFormDialog>());
        QCOMPARE(toastText(&screen), QStringLiteral("Paiement ajouté avec succès"));
        QCOMPARE(paiementTable(screen)->rowCount(), 3);
        QCOMPARE(sales::countOpenSales(QString()), 1); // only Moussa's sale is left
        // No payment is waiting any more: Awa's sale is settled, and Moussa's sale has no
        // payments.
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiEnAttente")), QStringLiteral("0"));
    }

    // A payment that settled its sale can be lowered and its note changed; then deleted.
    void editSettledPaymentThenDelete()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 vente = test::addVente(awa, 5000, Clock::now());
        // A single payment of 5 000 pays the whole 5 000 sale.
        const qint64 id = test::addPayment(vente, 5000, Clock::now().addDays(-1), QStringLiteral("Paiement initial"));
        PaiementManagement screen;
        QVERIFY(test::showLoaded(screen, { 1366, 768 }));
        DataTable* table = paiementTable(screen);
        table->view()->setFocus();
        table->setCurrentRow(0);
        // Return on the selected row opens the payment's details.
        QTest::keyClick(table->view(), Qt::Key_Return);
        auto* details = visibleDialog<PaiementDetailsDialog>();
        QVERIFY(details);
        QCOMPARE(labelText(details, QStringLiteral("dialogTitle")), QStringLiteral("Paiement #%1").arg(id));
        QCOMPARE(labelText(details, QStringLiteral("resteValue")), QStringLiteral("0 FCFA"));
        QCOMPARE(labelText(details, QStringLiteral("noteValue")), QStringLiteral("Paiement initial"));
        // A payment that was never changed has no "updated at" row.
        QVERIFY(!details->findChild<QLabel*>(QStringLiteral("updatedAtValue")));
        QTest::mouseClick(details->findChild<QPushButton*>(QStringLiteral("modifierButton")), Qt::LeftButton);
        auto* dialog = visibleDialog<PaiementFormDialog>();
        QVERIFY(dialog);
        QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")), QStringLiteral("Modifier le paiement"));
        // The form opens with the saved amount, written as "5000.0".
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("montantField"))->text(), QStringLiteral("5000.0"));
        typeAmount(dialog, QStringLiteral("5001"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // When editing, the payment's own 5 000 counts as available again: 0 remaining + 5 000 = 5
        // 000. So 5 001 is refused.
        QCOMPARE(shownMessage(dialog, QStringLiteral("montantError")),
            QStringLiteral("Le montant ne peut pas dépasser le reste à payer (5000 FCFA)"));
        typeAmount(dialog, QStringLiteral("4000"));
        // The spaces around the note are trimmed when it is saved.
        dialog->findChild<QPlainTextEdit*>(QStringLiteral("noteField"))->setPlainText(QStringLiteral("  Corrigé  "));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<PaiementFormDialog>());
        QCOMPARE(toastText(&screen), QStringLiteral("Paiement modifié avec succès"));
        const Payment p = PaymentDB().getPaymentsByVenteId(vente).first();
        QCOMPARE(p.amount, 4000.0);
        QCOMPARE(p.note, std::optional<QString>(QStringLiteral("Corrigé")));
        // The update time is the test clock's current time.
        QCOMPARE(p.updatedAt, std::optional<qint64>(Clock::nowMs()));
        // Lowering the payment to 4 000 leaves 5 000 − 4 000 = 1 000 to pay.
        QCOMPARE(columnTexts(table, ColReste), QStringList { "1000 F" });

        // Delete from the keyboard: refused, then confirmed.
        table->view()->setFocus();
        table->setCurrentRow(0);
        // Queues a "no" for the delete confirmation.
        Dialogs::setNextAnswer(false);
        QTest::keyClick(table->view(), Qt::Key_Delete);
        // The question was asked, and the payment is still there because the answer was no.
        QCOMPARE(Dialogs::lastRequest()->message, QStringLiteral("Voulez-vous vraiment supprimer ce paiement ?"));
        QCOMPARE(test::rowCount(QStringLiteral("payments")), 1LL);
        Dialogs::setNextAnswer(true);
        QTest::keyClick(table->view(), Qt::Key_Delete);
        // With a "yes", the row is deleted.
        QTRY_COMPARE(test::rowCount(QStringLiteral("payments")), 0LL);
        QCOMPARE(toastText(&screen), QStringLiteral("Paiement supprimé avec succès"));
    }
};

QTEST_MAIN(TestPaiementManagement)
#include "test_paiement_management.moc"
