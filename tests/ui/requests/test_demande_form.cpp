/*
 * Drives the request (demande) management screen and its form dialog through real clicks and keys,
 * then reads the outcome back through DemandeDB and table snapshots. Each test opens a TestEnv,
 * adds clients and products, and builds a Screen, which shows the management view and opens the
 * create or edit dialog from it. The tests cover line blocks that add and remove totals,
 * validation messages, dates from the pickers, and saving with its success toasts. They also check
 * that saving never touches stock or sales, and that a failing insert writes nothing and leaves
 * the form open. Dialogs::clear runs before each test so that no dialog from an earlier test is
 * found by visibleDialog.
 */
#include "requests/demande_db.h"
#include "support/db_probe.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/components/date_button.h"
#include "ui/components/dialogs.h"
#include "ui/components/drop_down.h"
#include "ui/requests/demande_form_dialog.h"
#include "ui/requests/demande_line_block.h"
#include "ui/requests/demande_management.h"
#include "ui/sales/sales_gui.h"
#include "ui/ui_setup.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::columnTexts;
using velmora::test::labelText;
using velmora::test::shownMessage;
using velmora::test::toastText;
using velmora::test::visibleDialog;

namespace {

// Column indexes of the request table, in the order the table shows them.
enum { ColId, ColClient, ColType, ColDate, ColTotal, ColStatut, ColActions };

// Owns the management screen for one test. The screen member is built before the constructor body
// runs, so showLoaded can show it there and store whether loading succeeded.
struct Screen {
    Screen() { loaded = test::showLoaded(screen, { 1366, 768 }); }
    DataTable* table() { return screen.findChild<DataTable*>(QStringLiteral("demandeTable")); }
    // Clicks the add button and returns the form now visible, or null if none opened, which the
    // callers check with QVERIFY.
    DemandeFormDialog* openNew()
    {
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("addDemandeButton")), Qt::LeftButton);
        return visibleDialog<DemandeFormDialog>();
    }
    // Fires the row's "edit" action as its button would, then returns the dialog it opened.
    DemandeFormDialog* openEdit(int row)
    {
        table()->trigger(row, QStringLiteral("edit"));
        return visibleDialog<DemandeFormDialog>();
    }
    DemandeManagement screen;
    bool loaded = false;
};

// Clears each field and then types into it key by key, so the text passes through the field's
// input handling the way a user's typing does.
void typeLine(DemandeLineBlock* block, const QString& quantite, const QString& prix)
{
    block->quantiteField()->clear();
    QTest::keyClicks(block->quantiteField(), quantite);
    block->prixField()->clear();
    QTest::keyClicks(block->prixField(), prix);
}

QStringList lineTotals(DemandeFormDialog* form)
{
    QStringList out;
    for (DemandeLineBlock* b : form->lineBlocks())
        out << labelText(b, QStringLiteral("lineTotal"));
    return out;
}

// Uses isHidden rather than isVisible, so the answer reflects the button's own state even when its
// block is not on screen.
bool removeShown(DemandeLineBlock* block)
{
    return !block->findChild<QToolButton*>(QStringLiteral("removeLineButton"))->isHidden();
}

} // namespace

class TestDemandeForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupApplication(*qApp); }
    void init() { Dialogs::clear(); }

    // Worked totals: 2 × 1500 = 3000 and 3 × 2000.5 = 6001.5, shown rounded as "6 002". A quantity
    // of 1.5 counts as 0, so the third line adds nothing. The stored total is the exact 9001.5,
    // shown in the form as "9 002 FCFA".
    void createWithTwoLines()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 ciment = test::addProduit(QStringLiteral("Ciment"), 5000, 10);
        const qint64 fer = test::addProduit(QStringLiteral("Fer"), 3000.5, 10);
        Screen s;
        QVERIFY(s.loaded);
        // Snapshots products and sales before the request is made, so the end of the test can
        // prove that creating a request changed neither.
        const QString stock = test::snapshot({ QStringLiteral("produits"), QStringLiteral("ventes") });
        DemandeFormDialog* form = s.openNew();
        QVERIFY(form);
        QCOMPARE(labelText(form, QStringLiteral("dialogTitle")), QStringLiteral("Nouvelle demande"));
        QCOMPARE(form->saveButton()->text(), QStringLiteral("Enregistrer"));
        QCOMPARE(form->findChild<DateButton*>(QStringLiteral("dateField"))->text(), QStringLiteral("15/12/2026"));

        // One line of the first product to begin with, without its delete button.
        QCOMPARE(form->lineBlocks().size(), 1);
        DemandeLineBlock* first = form->lineBlocks().first();
        QCOMPARE(first->produitField()->currentText(), QStringLiteral("Ciment (5000 FCFA)"));
        // The drop-down shows prices rounded to whole francs: 3000.5 becomes 3001.
        QCOMPARE(first->produitField()->itemText(1), QStringLiteral("Fer (3001 FCFA)"));
        QCOMPARE(first->quantiteField()->text(), QStringLiteral("0"));
        QVERIFY(!removeShown(first));

        // No client: the message under the drop-down and over the form; nothing written.
        QTest::keyClick(form, Qt::Key_Return);
        QCOMPARE(shownMessage(form, QStringLiteral("clientError")), QStringLiteral("Veuillez sélectionner un client"));
        QCOMPARE(toastText(form), QStringLiteral("Veuillez sélectionner un client"));
        QCOMPARE(test::rowCount(QStringLiteral("demandes")), 0);

        auto* client = form->findChild<DropDown*>(QStringLiteral("clientField"));
        client->setCurrentIndex(client->findData(awa));
        form->findChild<DropDown*>(QStringLiteral("typeField"))->setCurrentIndex(1); // "Proforma"
        typeLine(first, QStringLiteral("2"), QStringLiteral("1500"));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("addLineButton")), Qt::LeftButton);
        QCOMPARE(form->lineBlocks().size(), 2);
        QVERIFY(removeShown(first));
        QCOMPARE(labelText(form->lineBlocks().at(1), QStringLiteral("lineTitle")), QStringLiteral("Produit 2"));
        DemandeLineBlock* second = form->lineBlocks().at(1);
        second->produitField()->setCurrentIndex(second->produitField()->findData(fer));
        typeLine(second, QStringLiteral("3"), QStringLiteral("2000.5"));
        // A third line typed 1.5 counts as 0, then goes.
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("addLineButton")), Qt::LeftButton);
        typeLine(form->lineBlocks().at(2), QStringLiteral("1.5"), QStringLiteral("1000"));
        QCOMPARE(lineTotals(form), (QStringList { "3 000 FCFA", "6 002 FCFA", "0 FCFA" }));
        QCOMPARE(labelText(form, QStringLiteral("totalValue")), QStringLiteral("9 002 FCFA"));
        QTest::mouseClick(form->lineBlocks().at(2)->findChild<QToolButton*>(QStringLiteral("removeLineButton")), Qt::LeftButton);
        QCOMPARE(form->lineBlocks().size(), 2);
        QCOMPARE(labelText(form, QStringLiteral("totalValue")), QStringLiteral("9 002 FCFA"));

        // The validity date from its picker, without time of day.
        auto* validite = form->findChild<DateButton*>(QStringLiteral("dateValiditeField"));
        validite->openCalendar();
        // The picker is bounded to the range 01/01/2020–01/01/2030.
        QCOMPARE(validite->calendar()->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(validite->calendar()->maximumDate(), QDate(2030, 1, 1));
        // Emitting clicked stands in for a click on a day; the field keeps the date alone.
        Q_EMIT validite->calendar()->clicked(QDate(2027, 1, 15));
        QCOMPARE(validite->text(), QStringLiteral("15/01/2027"));

        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<DemandeFormDialog>());
        QCOMPARE(toastText(&s.screen), QStringLiteral("Demande créée avec succès"));
        const QList<Demande> stored = DemandeDB().getAllDemandes();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().total, 9001.5);
        QCOMPARE(stored.first().clientId, awa);
        QCOMPARE(stored.first().type, QStringLiteral("proforma"));
        QCOMPARE(stored.first().statut, QStringLiteral("en_attente"));
        // The request date is the test clock's current time, which the date field showed as
        // 15/12/2026.
        QCOMPARE(stored.first().date, Clock::now());
        QCOMPARE(*stored.first().dateValidite, QDateTime(QDate(2027, 1, 15), QTime(0, 0)));
        // Validity is stored at midnight, and observations left empty are stored as absent rather
        // than as an empty string.
        QVERIFY(!stored.first().observations);
        const QList<DemandeDetail> lines = DemandeDB().getDetailsForDemande(*stored.first().id);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).produitId, ciment);
        QCOMPARE(lines.at(1).total, 6001.5);
        QCOMPARE(test::snapshot({ QStringLiteral("produits"), QStringLiteral("ventes") }), stock);
        // The list shows the total rounded and without the thousands space the form uses.
        QCOMPARE(columnTexts(s.table(), ColTotal), (QStringList { "9002 FCFA" }));
    }

    // The request is dated three days back, which the form shows as 12/12/2026, and has three
    // lines of 100 each at quantities 1 to 3.
    void editThreeLinesDownToTwo()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        const qint64 ciment = test::addProduit(QStringLiteral("Ciment"), 5000, 10);
        Demande d;
        d.clientId = awa;
        d.type = QStringLiteral("devis");
        d.statut = QStringLiteral("en_attente");
        d.total = 600;
        d.date = Clock::now().addDays(-3);
        d.observations = QStringLiteral("Livrer le matin");
        d.createdAt = Clock::nowMs() - 5000;
        d.updatedAt = Clock::nowMs() - 1000;
        const qint64 id = DemandeDB().createDemande(d);
        for (int q = 1; q <= 3; ++q)
            DemandeDB().createDemandeDetail(DemandeDetail { std::nullopt, id, ciment, q, 100, q * 100.0, std::nullopt });
        // Keeps the number of detail rows before editing; the saved lines must have ids above it,
        // so they are written as new rows rather than kept.
        const qint64 lastOld = test::rowCount(QStringLiteral("demande_details"));
        Screen s;
        QVERIFY(s.loaded);
        DemandeFormDialog* form = s.openEdit(0);
        QVERIFY(form);
        QCOMPARE(labelText(form, QStringLiteral("dialogTitle")), QStringLiteral("Modifier la demande #%1").arg(id));
        QCOMPARE(form->findChild<QPlainTextEdit*>(QStringLiteral("observationsField"))->toPlainText(),
            QStringLiteral("Livrer le matin"));
        QCOMPARE(form->findChild<DateButton*>(QStringLiteral("dateField"))->text(), QStringLiteral("12/12/2026"));
        QCOMPARE(form->lineBlocks().size(), 3);
        QCOMPARE(form->lineBlocks().at(2)->prixField()->text(), QStringLiteral("100.0"));
        QCOMPARE(lineTotals(form), (QStringList { "100 FCFA", "200 FCFA", "300 FCFA" }));

        QTest::mouseClick(form->lineBlocks().at(2)->findChild<QToolButton*>(QStringLiteral("removeLineButton")), Qt::LeftButton);
        QCOMPARE(labelText(form, QStringLiteral("totalValue")), QStringLiteral("300 FCFA"));
        form->findChild<QPlainTextEdit*>(QStringLiteral("observationsField"))->clear();
        auto* statut = form->findChild<DropDown*>(QStringLiteral("statutField"));
        statut->setCurrentIndex(statut->findData(QStringLiteral("approuve"))); // recorded only: no sale
        // The clock moves a minute before saving, and the stored creation and update times must
        // still equal the ones set above.
        Clock::advance(60000);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<DemandeFormDialog>());
        QCOMPARE(toastText(&s.screen), QStringLiteral("Demande mise à jour avec succès"));

        const Demande after = *DemandeDB().getDemandeById(id);
        QCOMPARE(after.total, 300.0);
        QCOMPARE(after.statut, QStringLiteral("approuve"));
        // Clearing the observations box leaves the stored observations as they were.
        QCOMPARE(after.observations, d.observations); // an emptied box keeps them
        QCOMPARE(after.updatedAt, d.updatedAt);
        QCOMPARE(after.createdAt, d.createdAt);
        const QList<DemandeDetail> lines = DemandeDB().getDetailsForDemande(id);
        QCOMPARE(lines.size(), 2);
        QVERIFY(*lines.first().id > lastOld);
        // Approval is recorded only: no sale is created and the stock of 10 stays as it was.
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), 0);
        QCOMPARE(test::stockOf(ciment), 10);
        QCOMPARE(s.table()->cellText(0, ColStatut), QStringLiteral("APPROUVE"));

        // Once decided, the form no longer offers to put the request back on hold.
        form = s.openEdit(0);
        QVERIFY(form);
        statut = form->findChild<DropDown*>(QStringLiteral("statutField"));
        QCOMPARE(statut->currentData().toString(), QStringLiteral("approuve"));
        QCOMPARE(statut->findData(QStringLiteral("en_attente")), -1);
        // A decided request offers three statuses, and "en_attente" is not one of them.
        QCOMPARE(statut->count(), 3);
        form->reject();
    }

    void failedSaveKeepsTheFormOpen()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        test::addProduit(QStringLiteral("Ciment"), 5000, 10);
        Screen s;
        QVERIFY(s.loaded);
        DemandeFormDialog* form = s.openNew();
        auto* client = form->findChild<DropDown*>(QStringLiteral("clientField"));
        client->setCurrentIndex(client->findData(awa));
        typeLine(form->lineBlocks().first(), QStringLiteral("1"), QStringLiteral("5000"));
        // The injected failure makes every insert into demande_details fail with "boom". It is
        // removed right after the click so that the later checks can read the database.
        test::injectFailure(QStringLiteral("BEFORE INSERT ON demande_details"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        test::dropFailure();
        QCOMPARE(toastText(form), QStringLiteral("Erreur: boom"));
        QCOMPARE(visibleDialog<DemandeFormDialog>(), form);
        // No request row is left behind, so the request insert is undone together with its failed
        // lines.
        QCOMPARE(test::rowCount(QStringLiteral("demandes")), 0); // the request went with its lines

        // Escape closes without writing; the list is not read again.
        QTest::keyClick(form, Qt::Key_Escape);
        QTRY_VERIFY(!visibleDialog<DemandeFormDialog>());
        // Closing with Escape neither shows a toast nor reloads the list, which stays in its empty
        // state.
        QCOMPARE(toastText(&s.screen), QString());
        QVERIFY(s.table()->isShowingEmptyState());
    }

    // With no product in the catalogue, Ctrl+N opens a form with no lines and the add-line button
    // adds none, so saving stops at the missing-product message even with a client chosen.
    void emptyCatalogue()
    {
        test::TestEnv env;
        const qint64 awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        Screen s;
        QVERIFY(s.loaded);
        QTest::keyClick(&s.screen, Qt::Key_N, Qt::ControlModifier);
        DemandeFormDialog* form = visibleDialog<DemandeFormDialog>();
        QVERIFY(form);
        QCOMPARE(form->lineBlocks().size(), 0);
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("addLineButton")), Qt::LeftButton);
        QCOMPARE(form->lineBlocks().size(), 0);
        auto* client = form->findChild<DropDown*>(QStringLiteral("clientField"));
        client->setCurrentIndex(client->findData(awa));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(toastText(form), QStringLiteral("Veuillez ajouter au moins un produit"));
        QCOMPARE(test::rowCount(QStringLiteral("demandes")), 0);
        form->reject();
    }
};

// QTEST_MAIN builds the application object that the slots run in, and the moc include supplies the
// meta-object code for the Q_OBJECT class.
QTEST_MAIN(TestDemandeForm)
#include "test_demande_form.moc"
