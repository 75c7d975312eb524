/*
 * GUI tests for the client register. Each test builds a TestEnv, seeds clients, sales and payments
 * with the sales_gui helpers, and shows a ClientManagement. It then drives its search, sort, form,
 * delete and per-row dialogs, and checks the widgets against ClientDB and VenteDB. Confirmations
 * are answered ahead of time with Dialogs::setNextAnswer, and init clears Dialogs between tests.
 * PrintCapture collects printed documents while it lives, and printErrorsAreShown clears the
 * handler to see the error path.
 */
#include "documents/print_module.h"
#include "support/modal_driver.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/components/dialogs.h"
#include "ui/components/searchable_field.h"
#include "ui/sales/client_form_dialog.h"
#include "ui/sales/client_invoices_dialog.h"
#include "ui/sales/client_management.h"
#include "ui/sales/client_profile_dialog.h"
#include "ui/sales/client_profile_management.h"
#include "ui/sales/sales_gui.h"
#include "ui/ui_setup.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::columnTexts;
using velmora::test::labelText;
using velmora::test::shownMessage;
using velmora::test::toastText;
using velmora::test::visibleDialog;

namespace {

// Column indexes of clientTable; ColActions (5) holds the per-row action buttons.
enum { ColId, ColNom, ColEmail, ColTelephone, ColAdresse, ColActions };

// Null if the screen has no child table named clientTable.
DataTable* clientTable(ClientManagement& screen) { return screen.findChild<DataTable*>(QStringLiteral("clientTable")); }

// Every document handed to the print service while it lives.
class PrintCapture {
public:
    PrintCapture()
    {
        PrintModule::setPrintHandler([this](const documents::Document& d) { documents << d; });
    }
    // Clearing in the destructor keeps the handler from writing into a destroyed list.
    ~PrintCapture() { PrintModule::setPrintHandler({}); }
    QList<documents::Document> documents;
};

} // namespace

class TestClientManagement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupApplication(*qApp); }
    // Clearing before each test keeps earlier requests and queued answers out of the checks.
    void init() { Dialogs::clear(); }

    void listSearchSortAndCount()
    {
        test::TestEnv env;
        // 21 clients with ids 1 to 21. Names are zero-padded ("client 01") so they sort in numeric
        // order by name.
        for (int i = 1; i <= 21; ++i)
            test::addClient(QStringLiteral("client %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("60 00 00 %1").arg(i));
        test::addClient(QStringLiteral("Zoé"), QStringLiteral("70 00 00 00")); // id 22
        test::addClient(QStringLiteral("Ali"), QStringLiteral("76 22 00 00")); // telephone holding 22
        ClientManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 800 }));
        DataTable* table = clientTable(screen);
        // The count covers all 23 clients.
        QCOMPARE(labelText(&screen, QStringLiteral("countLabel")), QStringLiteral("23 client(s)"));
        // Capitals before lower case.
        QCOMPARE(columnTexts(table, ColNom).mid(0, 3), (QStringList { "Ali", "Zoé", "client 01" }));
        // Ali is id 23.
        QCOMPARE(table->cellText(0, ColId), QStringLiteral("#23"));

        // "22" matches Zoé by id and Ali by telephone; no name contains it.
        QTest::keyClicks(screen.findChild<SearchableField*>(QStringLiteral("searchField")), QStringLiteral("22"));
        QCOMPARE(columnTexts(table, ColNom), (QStringList { "Ali", "Zoé" }));
        QCOMPARE(labelText(&screen, QStringLiteral("countLabel")), QStringLiteral("2 client(s)"));

        auto* sort = screen.findChild<QComboBox*>(QStringLiteral("sortCombo"));
        // There are three sort keys. Choosing "id" sorts ascending: #22 before #23.
        QCOMPARE(sort->count(), 3);
        sort->setCurrentIndex(sort->findData(QStringLiteral("id")));
        QCOMPARE(columnTexts(table, ColId), (QStringList { "#22", "#23" }));
        // The order button reverses the direction.
        QTest::mouseClick(screen.findChild<QAbstractButton*>(QStringLiteral("sortOrderButton")), Qt::LeftButton);
        QCOMPARE(columnTexts(table, ColId), (QStringList { "#23", "#22" }));

        screen.findChild<SearchableField*>(QStringLiteral("searchField"))->setText(QStringLiteral("personne"));
        QVERIFY(table->isShowingEmptyState());
        // The search-specific empty title differs from the empty-register title checked in
        // emptyRegister.
        QCOMPARE(labelText(table, QStringLiteral("emptyTitle")), QStringLiteral("Aucun client ne correspond à votre recherche"));
        // Reset clears the search and restores all 23 rows.
        QVERIFY(test::clickButton(table, QStringLiteral("Réinitialiser la recherche")));
        QCOMPARE(table->rowCount(), 23);
    }

    void emptyRegister()
    {
        test::TestEnv env;
        ClientManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 800 }));
        QVERIFY(clientTable(screen)->isShowingEmptyState());
        // With no clients and no search, the empty-register title is shown.
        QCOMPARE(labelText(clientTable(screen), QStringLiteral("emptyTitle")), QStringLiteral("Aucun client enregistré"));
        QCOMPARE(labelText(&screen, QStringLiteral("countLabel")), QStringLiteral("0 client(s)"));
    }

    void createEditAndDelete()
    {
        test::TestEnv env;
        const qint64 kept = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        // Awa's sale later feeds the debt shown on deletion, and it must survive the deletion.
        const qint64 vente = test::addVente(kept, 5000, Clock::now());
        ClientManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 800 }));

        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("addClientButton")), Qt::LeftButton);
        auto* dialog = visibleDialog<ClientFormDialog>();
        QVERIFY(dialog);
        QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")), QStringLiteral("Nouveau client"));
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Créer le client"));
        // The create form has no creation-date field.
        QVERIFY(!dialog->findChild<QLabel*>(QStringLiteral("createdAtValue")));
        // A blank name and an email padded with spaces.
        test::fillContactForm(dialog, QStringLiteral("  "), QStringLiteral(" ali@exemple.bf "), QStringLiteral("76 00 00 00"),
            QStringLiteral("Gounghin"));
        // Enter in the telephone field submits the form.
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("telephoneField")), Qt::Key_Return);
        QCOMPARE(shownMessage(dialog, QStringLiteral("nomError")), QStringLiteral("Le nom est requis"));
        // The padded email is rejected rather than trimmed before checking, and both errors show
        // at once.
        QCOMPARE(shownMessage(dialog, QStringLiteral("emailError")), QStringLiteral("Veuillez saisir un email valide"));
        // Invalid input saves nothing.
        QCOMPARE(ClientDB().getAllClients().size(), 1);

        test::fillContactForm(dialog, QStringLiteral(" Ali Sawadogo "), QStringLiteral("ali@exemple.bf"),
            QStringLiteral("76 00 00 00"), QStringLiteral("Gounghin"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<ClientFormDialog>());
        QCOMPARE(toastText(&screen), QStringLiteral("Client créé avec succès"));
        // The new client gets the next id, kept + 1.
        const std::optional<Client> ali = ClientDB().getClientById(kept + 1);
        QVERIFY(ali);
        // The name is stored trimmed.
        QCOMPARE(ali->nom, QStringLiteral("Ali Sawadogo"));
        // createdAt is the clock's now, and updatedAt stays unset until an edit.
        QCOMPARE(ali->createdAt, Clock::now());
        QVERIFY(!ali->updatedAt);

        // Edit: the first row is "Ali Sawadogo".
        DataTable* table = clientTable(screen);
        // Sorted by name, "Ali Sawadogo" comes before "Awa".
        QCOMPARE(columnTexts(table, ColNom), (QStringList { "Ali Sawadogo", "Awa" }));
        QVERIFY(test::clickTableAction(table, 0, ColActions, QStringLiteral("edit")));
        dialog = visibleDialog<ClientFormDialog>();
        QVERIFY(dialog);
        QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")), QStringLiteral("Modifier le client"));
        QCOMPARE(labelText(dialog, QStringLiteral("createdAtValue")), QStringLiteral("15/12/2026"));
        // A missing updatedAt is shown as "-".
        QCOMPARE(labelText(dialog, QStringLiteral("updatedAtValue")), QStringLiteral("-"));
        // Moves the test clock forward one hour (3600000 ms), so updatedAt is later than
        // createdAt.
        Clock::advance(3600000);
        test::fillContactForm(dialog, QStringLiteral("Ali S."), QStringLiteral("ali@exemple.bf"), QStringLiteral("76 00 00 00"),
            QStringLiteral("Gounghin"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<ClientFormDialog>());
        QCOMPARE(toastText(&screen), QStringLiteral("Client modifié avec succès"));
        QCOMPARE(ClientDB().getClientById(kept + 1)->nom, QStringLiteral("Ali S."));
        QCOMPARE(ClientDB().getClientById(kept + 1)->updatedAt.value_or(QDateTime()), Clock::now());

        // Delete "Awa" (row 1) from the keyboard: refused, then confirmed; her sale stays. The
        // confirmation tells what she still owes: her sale of 5 000, less a payment of 1 500.
        test::addPayment(vente, 1500, Clock::now());
        // Focus on the view so the Delete key reaches it.
        table->view()->setFocus();
        table->setCurrentRow(1);
        Dialogs::setNextAnswer(false);
        QTest::keyClick(table->view(), Qt::Key_Delete);
        // Owed amount 5000 - 1500 = 3500, grouped with a space, over one sale.
        QCOMPARE(Dialogs::lastRequest()->message,
            QStringLiteral("Voulez-vous vraiment supprimer cet client ?\n\nCe client doit encore 3 500 FCFA sur 1 vente."));
        QCOMPARE(Dialogs::lastRequest()->title, QStringLiteral("Suppression"));
        // Declined, so both clients remain.
        QCOMPARE(ClientDB().getAllClients().size(), 2);
        Dialogs::setNextAnswer(true);
        // The same row is still current; this Delete is confirmed.
        QTest::keyClick(table->view(), Qt::Key_Delete);
        QCOMPARE(columnTexts(table, ColNom), QStringList { "Ali S." });
        QVERIFY(!ClientDB().getClientById(kept));
        QCOMPARE(VenteDB().getAllVentes().size(), 1);
        // The sale keeps its id after its client is deleted.
        QCOMPARE(VenteDB().getAllVentes().first().id.value_or(0), vente);
    }

    // The invoices dialog searches the long date form and the total; its button prints the invoice.
    void invoicesDialog()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 other = test::addClient(QStringLiteral("Ali"), QStringLiteral("76"));
        test::addProduit(QStringLiteral("Riz"), 1000, 10);
        test::addVente(awa, 1500, QDateTime(QDate(2025, 3, 10), QTime(14, 5)));
        test::addVente(other, 900, QDateTime(QDate(2025, 3, 11), QTime(9, 0)));
        // The id is kept to check the invoice number; 2000.4 tests rounding and raw-total search.
        const qint64 april = test::addVente(awa, 2000.4, QDateTime(QDate(2025, 4, 2), QTime(8, 0)));
        ClientManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 800 }));
        // Sorted by name, Awa is row 1.
        QCOMPARE(columnTexts(clientTable(screen), ColNom), (QStringList { "Ali", "Awa" }));
        QVERIFY(test::clickTableAction(clientTable(screen), 1, ColActions, QStringLiteral("invoices")));
        auto* dialog = visibleDialog<ClientInvoicesDialog>();
        QVERIFY(dialog);
        QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")), QStringLiteral("Factures du client Awa"));
        // Only Awa's sales, oldest first; Ali's 900 sale is absent.
        QCOMPARE(columnTexts(dialog->table(), 0), (QStringList { "10/03/2025", "02/04/2025" }));
        // Totals are rounded: 2000.4 shows as 2000.
        QCOMPARE(columnTexts(dialog->table(), 1), (QStringList { "1500 FCFA", "2000 FCFA" }));

        auto* search = dialog->findChild<SearchableField*>();
        // The search matches the year-month form of the stored date.
        QTest::keyClicks(search, QStringLiteral("2025-03"));
        QCOMPARE(columnTexts(dialog->table(), 0), QStringList { "10/03/2025" });
        search->setText(QStringLiteral("10/03"));
        // The displayed day/month text finds nothing.
        QCOMPARE(dialog->table()->rowCount(), 0);
        // The unrounded total matches.
        search->setText(QStringLiteral("2000.4"));
        QCOMPARE(columnTexts(dialog->table(), 0), QStringList { "02/04/2025" });

        PrintCapture printed;
        // Column 2 of the invoices table holds the print action.
        QVERIFY(test::clickTableAction(dialog->table(), 0, 2, QStringLiteral("print")));
        QCOMPARE(printed.documents.size(), 1);
        // The title is the sale id padded to six digits with zeros: sale 3 gives 000003.
        QCOMPARE(printed.documents.first().title(), QStringLiteral("FACTURE N° %1").arg(april, 6, 10, QLatin1Char('0')));
        // The rendered PDF's text holds the client's name.
        QVERIFY(test::PdfProbe(printed.documents.first().toPdf()).text().contains(QStringLiteral("Awa")));
        dialog->reject();
    }

    void printErrorsAreShown()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        test::addVente(awa, 1500, Clock::now());
        // With no handler, printing fails, and the error appears as a toast on the invoices dialog
        // rather than on the screen.
        PrintModule::setPrintHandler({}); // no print service
        ClientManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 800 }));
        QVERIFY(test::clickTableAction(clientTable(screen), 0, ColActions, QStringLiteral("invoices")));
        auto* dialog = visibleDialog<ClientInvoicesDialog>();
        QVERIFY(dialog);
        QVERIFY(test::clickTableAction(dialog->table(), 0, 2, QStringLiteral("print")));
        // Only the prefix is checked, since the error detail that follows is not fixed here.
        QVERIFY(toastText(dialog).startsWith(QStringLiteral("Erreur lors de l'impression: ")));
        dialog->reject();
    }

    // Enter on a row opens the client's profile in the large dialog; "Fermer" closes it.
    void profileFromTheRegister()
    {
        test::TestEnv env;
        test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        ClientManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 800 }));
        DataTable* table = clientTable(screen);
        table->view()->setFocus();
        table->setCurrentRow(0);
        QTest::keyClick(table->view(), Qt::Key_Return);
        auto* dialog = visibleDialog<ClientProfileDialog>();
        QVERIFY(dialog);
        // The profile loads after the dialog opens, so QTRY polls until it is done.
        QTRY_VERIFY(dialog->profile()->isLoaded());
        QCOMPARE(labelText(dialog, QStringLiteral("profileTitle")), QStringLiteral("Profil Client Awa"));
        // The large dialog's box is at least 8/10 of the screen width, using integer division.
        QVERIFY(dialog->box()->width() >= screen.width() * 8 / 10);
        QVERIFY(test::clickButton(dialog, QStringLiteral("fermerButton")));
        // The dialog may not close at once, so this polls.
        QTRY_VERIFY(!visibleDialog<ClientProfileDialog>());
    }
};

// QTEST_MAIN creates the application and runs the private slots. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestClientManagement)
#include "test_client_management.moc"
