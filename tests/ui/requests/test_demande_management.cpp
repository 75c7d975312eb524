/*
 * GUI tests for the requests screen. Each test builds a TestEnv, seeds clients, products and
 * requests through the DB classes, and shows a DemandeManagement. It then drives the table,
 * filters, row menus and dialogs, and checks both the widgets and the stored rows. Confirmation
 * answers are queued with Dialogs::setNextAnswer before the action that asks, and init clears
 * Dialogs so no earlier request or answer carries over. PrintCapture collects printed documents
 * for one test so their title and file name can be inspected.
 */
#include "documents/print_module.h"
#include "requests/demande_db.h"
#include "support/db_probe.h"
#include "support/modal_driver.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/components/dialogs.h"
#include "ui/components/drop_down.h"
#include "ui/components/searchable_field.h"
#include "ui/requests/demande_details_dialog.h"
#include "ui/requests/demande_management.h"
#include "ui/sales/sales_gui.h"
#include "ui/ui_setup.h"

#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::columnTexts;
using velmora::test::kpiValue;
using velmora::test::labelText;
using velmora::test::toastText;
using velmora::test::visibleDialog;

namespace {

// Column indexes of demandeTable from left to right; ColActions (6) holds each row's menu button.
enum { ColId, ColClient, ColType, ColDate, ColTotal, ColStatut, ColActions };

// Null if the screen has no child table named demandeTable.
DataTable* demandeTable(DemandeManagement& screen) { return screen.findChild<DataTable*>(QStringLiteral("demandeTable")); }

// Stores a request dated daysAgo days before Clock::now() and returns its id. Each (produitId,
// quantite) pair becomes a line priced prix with subtotal quantite * prix, so {a, 3} at 5000 gives
// 15000. The request's total is stored as passed, not summed from its lines.
qint64 addDemande(qint64 clientId, const QString& type, const QString& statut, double total, int daysAgo,
    const QList<std::pair<qint64, qint64>>& lines = {}, double prix = 0)
{
    Demande d;
    d.clientId = clientId;
    d.type = type;
    d.statut = statut;
    d.total = total;
    d.date = Clock::now().addDays(-daysAgo);
    const qint64 id = DemandeDB().createDemande(d);
    for (const auto& [produitId, quantite] : lines)
        DemandeDB().createDemandeDetail(
            DemandeDetail { std::nullopt, id, produitId, quantite, prix, double(quantite) * prix, std::nullopt });
    return id;
}

// The entries of the row's action menu, opened from its button.
QStringList menuEntries(DataTable* table, int row)
{
    // The "no button" entry makes a failed QCOMPARE show a readable value instead of an empty
    // list.
    if (!test::clickTableAction(table, row, ColActions, QStringLiteral("menu")))
        return { QStringLiteral("no button") };
    QStringList out;
    // Only the visible menu is read, and closing it means the next call sees just the menu it
    // opens itself.
    for (QMenu* menu : table->findChildren<QMenu*>(QStringLiteral("tableActionMenu")))
        if (menu->isVisible()) {
            for (QAction* a : menu->actions())
                out << a->objectName();
            menu->close();
        }
    return out;
}

// Reads from the database, not the screen, and dereferences the lookup, so the request must still
// exist.
QString statutOf(qint64 id) { return DemandeDB().getDemandeById(id)->statut; }

// Routes every printed document into documents while the object lives. The destructor clears the
// handler, so the lambda's this is never used after destruction.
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

class TestDemandeManagement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Application setup runs once for the whole test run.
    void initTestCase() { setupApplication(*qApp); }
    // Clearing before each test keeps lastRequest and requestCount limited to what that test
    // triggered.
    void init() { Dialogs::clear(); }

    void listFiltersAndFigures()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 ali = test::addClient(QStringLiteral("Ali"), QStringLiteral("76"));
        addDemande(awa, QStringLiteral("devis"), QStringLiteral("en_attente"), 25000, 1);
        addDemande(ali, QStringLiteral("proforma"), QStringLiteral("approuve"), 1500.5, 3);
        addDemande(99, QStringLiteral("proforma"), QStringLiteral("en_attente"), 800, 0); // client deleted
        DemandeManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 800 }));
        DataTable* table = demandeTable(screen);
        // Rows sort newest date first: #003 (today), #001 (one day ago), #002 (three days ago).
        QCOMPARE(columnTexts(table, ColId), (QStringList { "#003", "#001", "#002" }));
        // The request of missing client 99 shows the fallback name.
        QCOMPARE(columnTexts(table, ColClient), (QStringList { "Client inconnu", "Awa", "Ali" }));
        QCOMPARE(columnTexts(table, ColType), (QStringList { "PROFORMA", "DEVIS", "PROFORMA" }));
        QCOMPARE(columnTexts(table, ColStatut), (QStringList { "EN ATTENTE", "EN ATTENTE", "APPROUVE" }));
        // Totals are rounded to whole francs: 1500.5 shows as 1501.
        QCOMPARE(table->cellText(2, ColTotal), QStringLiteral("1501 FCFA"));
        // Row 1 is #001, dated one day before the clock's now.
        QCOMPARE(table->cellText(1, ColDate), QStringLiteral("14/12/2026"));
        // A DEVIS badge is purple and an APPROUVE badge is green.
        QCOMPARE(table->cell(1, ColType).badge, DemandeManagement::toneColor(demandes::Tone::Purple));
        QCOMPARE(table->cell(2, ColStatut).badge, DemandeManagement::toneColor(demandes::Tone::Green));

        const auto figures = [&] {
            return QStringList { kpiValue(&screen, QStringLiteral("kpiDemandes")),
                kpiValue(&screen, QStringLiteral("kpiEnAttente")), kpiValue(&screen, QStringLiteral("kpiDevis")),
                kpiValue(&screen, QStringLiteral("kpiProformas")) };
        };
        // 3 requests, 2 en_attente, 1 devis and 2 proformas.
        const QStringList all { "3", "2", "1", "2" };
        QCOMPARE(figures(), all);

        auto* search = screen.findChild<SearchableField*>(QStringLiteral("searchField"));
        QTest::keyClicks(search, QStringLiteral("inconnu")); // a deleted client is not found by that text
        QVERIFY(table->isShowingEmptyState());
        QCOMPARE(labelText(table, QStringLiteral("emptyTitle")), QStringLiteral("Aucune demande trouvée"));
        // Search ignores case: "AWA" finds Awa's #001.
        search->setText(QStringLiteral("AWA"));
        QCOMPARE(columnTexts(table, ColId), (QStringList { "#001" }));
        QCOMPARE(figures(), all); // the figures count every request

        auto* type = screen.findChild<DropDown*>(QStringLiteral("typeFilter"));
        auto* statut = screen.findChild<DropDown*>(QStringLiteral("statutFilter"));
        auto* client = screen.findChild<DropDown*>(QStringLiteral("clientFilter"));
        // The client filter lists only existing clients, so missing client 99 gets no entry.
        QCOMPARE(client->count(), 3); // "Tous", Awa, Ali
        // With the "AWA" search still set, proforma leaves nothing, since Awa has only a devis.
        type->setCurrentIndex(type->findData(QStringLiteral("proforma")));
        QVERIFY(table->isShowingEmptyState());
        // Reset clears the search text as well as the dropdowns: all three rows return and the
        // type is back to "tous".
        QVERIFY(test::clickButton(table, QStringLiteral("Réinitialiser les filtres")));
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(type->currentData().toString(), QStringLiteral("tous"));

        statut->setCurrentIndex(statut->findData(QStringLiteral("en_attente")));
        // findData(ali) matches the client id stored as item data.
        client->setCurrentIndex(client->findData(ali));
        // Ali's only request is approved, so en_attente plus Ali matches nothing.
        QVERIFY(table->isShowingEmptyState());
        // Nothing searched: the empty list says none is recorded.
        QCOMPARE(labelText(table, QStringLiteral("emptyTitle")), QStringLiteral("Aucune demande enregistrée"));
        // Index 0 drops the statut filter, leaving only the Ali filter: #002.
        statut->setCurrentIndex(0);
        QCOMPARE(columnTexts(table, ColId), (QStringList { "#002" }));
    }

    void decisionsOnlyWhileWaiting()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        // Newest first puts en_attente at row 0, refuse at row 1 and approuve at row 2.
        addDemande(awa, QStringLiteral("devis"), QStringLiteral("approuve"), 100, 2);
        addDemande(awa, QStringLiteral("devis"), QStringLiteral("refuse"), 100, 1);
        addDemande(awa, QStringLiteral("devis"), QStringLiteral("en_attente"), 100, 0);
        DemandeManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 800 }));
        DataTable* table = demandeTable(screen);
        // Object names of the menu actions; approuve and refuse appear only for the pending row.
        QCOMPARE(menuEntries(table, 0), (QStringList { "details", "edit", "approuve", "refuse", "delete" }));
        QCOMPARE(menuEntries(table, 1), (QStringList { "details", "edit", "delete" }));
        QCOMPARE(menuEntries(table, 2), (QStringList { "details", "edit", "delete" }));
        // trigger returns false when the row offers no such action, so a refused request cannot be
        // approved through the table either.
        QVERIFY(!table->trigger(1, QStringLiteral("approuve")));
    }

    void approvalIntoSale()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 a = test::addProduit(QStringLiteral("Ciment"), 5000, 20);
        // One line of 3 at 5000 (15000) under a request total of 25000. Stock starts at 20.
        const qint64 id = addDemande(awa, QStringLiteral("devis"), QStringLiteral("en_attente"), 25000, 1, { { a, 3 } }, 5000);
        DemandeManagement stale; // loaded before the approval
        QVERIFY(test::showLoaded(stale, { 1300, 800 }));
        DemandeManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 800 }));
        DataTable* table = demandeTable(screen);

        // Declining the confirmation must leave the status and the sales untouched.
        Dialogs::setNextAnswer(false);
        QVERIFY(table->trigger(0, QStringLiteral("approuve")));
        QCOMPARE(Dialogs::lastRequest()->title, QStringLiteral("Confirmer l'approbation"));
        QCOMPARE(Dialogs::lastRequest()->message,
            QStringLiteral("Approuver cette demande va automatiquement créer une vente. Continuer ?"));
        QCOMPARE(Dialogs::lastRequest()->confirmLabel, QStringLiteral("Approuver et créer la vente"));
        QCOMPARE(statutOf(id), QStringLiteral("en_attente"));
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), 0);

        // A forced failure leaves everything as it was.
        test::injectFailure(QStringLiteral("BEFORE INSERT ON vente_details"));
        // The failure fires while the sale lines are inserted. Afterwards no sale row remains and
        // status and stock are unchanged, so the approval is undone as a whole.
        Dialogs::setNextAnswer(true);
        QVERIFY(table->trigger(0, QStringLiteral("approuve")));
        // Removed right after the action so the next approval can succeed.
        test::dropFailure();
        QCOMPARE(
            toastText(&screen), QStringLiteral("Erreur lors de la mise à jour: Erreur lors de la création de la vente: boom"));
        QCOMPARE(statutOf(id), QStringLiteral("en_attente"));
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), 0);
        QCOMPARE(test::stockOf(a), 20);

        Dialogs::setNextAnswer(true);
        QVERIFY(table->trigger(0, QStringLiteral("approuve")));
        QCOMPARE(toastText(&screen), QStringLiteral("Demande approuvée et vente créée avec succès"));
        QCOMPARE(table->cellText(0, ColStatut), QStringLiteral("APPROUVE"));
        // The KPI counters refresh after the approval: no pending request remains.
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiEnAttente")), QStringLiteral("0"));
        QCOMPARE(VenteDB().getAllVentes().size(), 1);
        // The sale takes the request's 25000, not the 15000 of its line.
        QCOMPARE(VenteDB().getAllVentes().first().total, 25000.0);
        // Stock drops by the line quantity: 20 - 3 = 17.
        QCOMPARE(test::stockOf(a), 17);

        // The screen loaded before still offers the approval; it writes nothing and reloads.
        DataTable* staleTable = demandeTable(stale);
        // The stale screen still shows the status it loaded.
        QCOMPARE(staleTable->cellText(0, ColStatut), QStringLiteral("EN ATTENTE"));
        Dialogs::setNextAnswer(true);
        QVERIFY(staleTable->trigger(0, QStringLiteral("approuve")));
        // The status is checked again when writing, so the stale approval is refused with this
        // message.
        QCOMPARE(toastText(&stale), QStringLiteral("Erreur lors de la mise à jour: la demande n'est plus en attente"));
        // After the refusal the stale screen reloads and shows the stored APPROUVE.
        QCOMPARE(staleTable->cellText(0, ColStatut), QStringLiteral("APPROUVE"));
        // No second sale and no second stock deduction.
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), 1);
        QCOMPARE(test::stockOf(a), 17);
    }

    void refuseAndDelete()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 a = test::addProduit(QStringLiteral("Ciment"), 5000, 20);
        const qint64 id = addDemande(awa, QStringLiteral("proforma"), QStringLiteral("en_attente"), 10000, 1, { { a, 2 } }, 5000);
        DemandeManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 800 }));
        DataTable* table = demandeTable(screen);
        QVERIFY(table->trigger(0, QStringLiteral("refuse")));
        QCOMPARE(Dialogs::requestCount(), 0); // no question before refusing
        // The toast shows the raw stored statut value.
        QCOMPARE(toastText(&screen), QStringLiteral("Statut mis à jour vers refuse"));
        QCOMPARE(statutOf(id), QStringLiteral("refuse"));
        // Refusing creates no sale and leaves stock at 20.
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), 0);
        QCOMPARE(test::stockOf(a), 20);

        // Delete key on the focused row: confirmed, lines and request gone.
        Dialogs::setNextAnswer(true);
        // The Delete key acts on the current row, so that row must be selected first.
        table->setCurrentRow(0);
        QTest::keyClick(table->view(), Qt::Key_Delete);
        QCOMPARE(Dialogs::lastRequest()->message, QStringLiteral("Êtes-vous sûr de vouloir supprimer cette demande ?"));
        QCOMPARE(toastText(&screen), QStringLiteral("Demande supprimée avec succès"));
        QCOMPARE(test::rowCount(QStringLiteral("demandes")), 0);
        // Deleting a request also removes its detail lines.
        QCOMPARE(test::rowCount(QStringLiteral("demande_details")), 0);
        // With nothing left and no search, the table shows the "none recorded" title.
        QCOMPARE(labelText(table, QStringLiteral("emptyTitle")), QStringLiteral("Aucune demande enregistrée"));
    }

    void detailsAndPrinting_data()
    {
        // Each row gives the request type, that type's print button label, and a word expected in
        // the printed document's title or file name.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("document");
        QTest::newRow("devis") << "devis"
                               << "Imprimer le devis"
                               << "DEVIS";
        QTest::newRow("proforma") << "proforma"
                                  << "Imprimer la proforma"
                                  << "PROFORMA";
    }
    void detailsAndPrinting()
    {
        QFETCH(QString, type);
        QFETCH(QString, button);
        QFETCH(QString, document);
        test::TestEnv env;
        PrintCapture capture;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 a = test::addProduit(QStringLiteral("Ciment"), 5000, 20);
        // Built by hand to set observations and a validity date, which addDemande leaves unset.
        Demande d;
        d.clientId = awa;
        d.type = type;
        d.statut = QStringLiteral("en_attente");
        // 10000.4 is shown in the dialog as 10000 FCFA.
        d.total = 10000.4;
        d.date = Clock::now();
        d.observations = QStringLiteral("Livrer le matin");
        d.dateValidite = QDateTime(QDate(2027, 1, 15), QTime(0, 0));
        const qint64 id = DemandeDB().createDemande(d);
        DemandeDB().createDemandeDetail(DemandeDetail { std::nullopt, id, a, 2, 5000.2, 10000.4, std::nullopt });
        // A line for product 77, which does not exist, to show the fallback product name.
        DemandeDB().createDemandeDetail(DemandeDetail { std::nullopt, id, 77, 1, 0, 0, std::nullopt });
        DemandeManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 800 }));

        // Enter on the row opens the details.
        demandeTable(screen)->setCurrentRow(0);
        // Enter on the current row opens the details dialog, like the details action.
        QTest::keyClick(demandeTable(screen)->view(), Qt::Key_Return);
        auto* dialog = visibleDialog<DemandeDetailsDialog>();
        QVERIFY(dialog);
        QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")), QStringLiteral("Détails de la demande #%1").arg(id));
        QCOMPARE(labelText(dialog, QStringLiteral("clientValue")), QStringLiteral("Awa"));
        QCOMPARE(labelText(dialog, QStringLiteral("statutValue")), QStringLiteral("EN ATTENTE"));
        QCOMPARE(labelText(dialog, QStringLiteral("totalValue")), QStringLiteral("10000 FCFA"));
        QCOMPARE(labelText(dialog, QStringLiteral("observationsValue")), QStringLiteral("Livrer le matin"));
        QCOMPARE(labelText(dialog, QStringLiteral("validiteLabel")), QStringLiteral("Date de validité: 15/01/2027"));
        auto* lines = dialog->findChild<DataTable*>(QStringLiteral("demandeLinesTable"));
        // Lines keep their insertion order, and the missing product reads "Produit inconnu".
        QCOMPARE(columnTexts(lines, 0), (QStringList { "Ciment", "Produit inconnu" }));
        // Column 2 shows the unit price 5000.2 rounded to 5000.
        QCOMPARE(lines->cellText(0, 2), QStringLiteral("5000 FCFA"));

        QVERIFY(test::clickButton(dialog, button));
        QCOMPARE(capture.documents.size(), 1);
        // Title and file name are checked together, ignoring case, since the word may be in
        // either.
        QVERIFY(
            (capture.documents.first().title() + capture.documents.first().fileName()).contains(document, Qt::CaseInsensitive));
        QCOMPARE(visibleDialog<DemandeDetailsDialog>(), dialog); // still open after printing
        // Closes the dialog so it cannot show up in a later test's visibleDialog.
        dialog->reject();
    }

    // A request whose client was deleted: its details open without printing.
    void detailsWithoutClient()
    {
        test::TestEnv env;
        // Client 42 does not exist, and addDemande sets neither observations nor a validity date.
        addDemande(42, QStringLiteral("devis"), QStringLiteral("en_attente"), 500, 0);
        DemandeManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 800 }));
        QVERIFY(demandeTable(screen)->trigger(0, QStringLiteral("details")));
        auto* dialog = visibleDialog<DemandeDetailsDialog>();
        QVERIFY(dialog);
        QCOMPARE(labelText(dialog, QStringLiteral("clientValue")), QStringLiteral("Client inconnu"));
        // Without a client there is no print button at all.
        QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("printButton")));
        // Unset fields get no label rather than an empty one.
        QVERIFY(!dialog->findChild<QLabel*>(QStringLiteral("observationsValue")));
        QVERIFY(!dialog->findChild<QLabel*>(QStringLiteral("validiteLabel")));
        dialog->reject();
    }
};

// QTEST_MAIN creates the application and runs the private slots. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestDemandeManagement)
#include "test_demande_management.moc"
