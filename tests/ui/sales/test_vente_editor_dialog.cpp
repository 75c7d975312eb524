/*
 * Exercises the sale editor dialog of the sales screen through its widgets with QTest, checking
 * the labels and toasts it shows and then the rows stored in the database. Each slot builds its
 * own TestEnv and Shop, shows VenteManagement at 1366 × 768, then opens the editor with Ctrl+N for
 * a new sale or with the edit action of the first table row. Text goes into the line cards and the
 * amount field, and the test saves by click or by Return. Database snapshots taken before a save
 * prove that refused or failed saves write nothing. Dialogs is cleared before each slot, so no
 * slot sees dialog state left by an earlier one.
 */
#include "database/database_service.h"
#include "database/sql.h"
#include "sales/vente_recording.h"
#include "support/db_probe.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/components/dialogs.h"
#include "ui/components/drop_down.h"
#include "ui/sales/client_form_dialog.h"
#include "ui/sales/sales_gui.h"
#include "ui/sales/vente_editor_dialog.h"
#include "ui/sales/vente_management.h"
#include "ui/ui_setup.h"
#include "util/format.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::labelText;
using velmora::test::toastText;
using velmora::test::visibleDialog;

namespace {

// Index of the actions column in the sale table, where openEditor clicks the "edit" action of row
// 0.
enum { ColActions = 6 };

// Awa's sale of 3 x Riz (1 000) and 2 x Sucre (500), paid three times (1 000, 500, 200).
struct Shop {
    qint64 awa = 0;
    qint64 riz = 0;
    qint64 sucre = 0;
    qint64 vente = 0;
    // Seeds two clients (Moussa's id is not kept) and two products with stock 10 each. It records
    // a sale dated yesterday totalling 3 × 1000 + 2 × 500 = 4000, then adds payments summing 1
    // 700, which leaves 2 300 to pay.
    Shop()
    {
        awa = test::addClient(QStringLiteral("Awa"), QStringLiteral("70 11 22 33"));
        test::addClient(QStringLiteral("Moussa"), QStringLiteral("76 00 00 00"), QStringLiteral("moussa@exemple.bf"));
        riz = test::addProduit(QStringLiteral("Riz"), 1000, 10);
        sucre = test::addProduit(QStringLiteral("Sucre"), 500, 10);
        sales::NewVente s;
        // The total 4000 is given by hand and matches the sum of the two detail lines below.
        s.vente = Vente { std::nullopt, awa, Clock::now().addDays(-1), 4000, Clock::nowMs(), std::nullopt };
        s.details << VenteDetail { std::nullopt, 0, riz, 3, 1000, 3000 } << VenteDetail { std::nullopt, 0, sucre, 2, 500, 1000 };
        // The id returned is the one the edit slots expect to find in row 0 of the table.
        vente = sales::recordVente(s);
        // Payments are added after recordVente, so the sale starts with three separate payment
        // rows.
        for (double a : { 1000.0, 500.0, 200.0 })
            test::addPayment(vente, a, Clock::now());
    }
};

// With edit set, clicks "edit" on row 0 of venteTable and returns nullptr if that action cannot be
// clicked; otherwise sends Ctrl+N to the screen. Either way the result is whatever
// VenteEditorDialog is visible, or null when none opened.
VenteEditorDialog* openEditor(VenteManagement& screen, bool edit)
{
    if (edit) {
        DataTable* table = screen.findChild<DataTable*>(QStringLiteral("venteTable"));
        if (!test::clickTableAction(table, 0, ColActions, QStringLiteral("edit")))
            return nullptr;
    } else {
        QTest::keyClick(&screen, Qt::Key_N, Qt::ControlModifier);
    }
    return visibleDialog<VenteEditorDialog>();
}

// Line cards are named lineCard0, lineCard1, … by zero-based index; a missing card gives null, so
// callers that use the result directly need the card to exist.
QLineEdit* lineField(VenteEditorDialog* dialog, int line, const QString& name)
{
    QWidget* card = dialog->findChild<QWidget*>(QStringLiteral("lineCard%1").arg(line));
    return card ? card->findChild<QLineEdit*>(name) : nullptr;
}

// Focus plus select-all makes the typed text replace the field's content instead of being appended
// to it.
void type(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Renders each payment of the sale as "note amount", with an empty note when none is stored and
// the amount through shortestReal, e.g. "Paiement initial 3000.0".
QStringList paymentNotes(qint64 venteId)
{
    QStringList notes;
    for (const Payment& p : PaymentDB().getPaymentsByVenteId(venteId))
        notes << QStringLiteral("%1 %2").arg(p.note.value_or(QString()), format::shortestReal(p.amount));
    return notes;
}

} // namespace

class TestVenteEditorDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupApplication(*qApp); }
    void init() { Dialogs::clear(); }

    void newSale()
    {
        test::TestEnv env;
        Shop shop;
        VenteManagement screen;
        QVERIFY(test::showLoaded(screen, { 1366, 768 }));
        VenteEditorDialog* dialog = openEditor(screen, false);
        QVERIFY(dialog);
        // Title and button text tell the create mode from the edit mode.
        QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")), QStringLiteral("Nouvelle vente"));
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Créer la vente"));
        // A new sale opens with Awa already selected.
        QCOMPARE(dialog->selectedClient(), std::optional<qint64>(shop.awa));
        // The first line starts at quantity 0 with the price of the first product, Riz, filled in.
        QCOMPARE(lineField(dialog, 0, QStringLiteral("quantiteField"))->text(), QStringLiteral("0"));
        QCOMPARE(lineField(dialog, 0, QStringLiteral("prixField"))->text(), QStringLiteral("1000.0"));
        // With a single line the remove button is disabled, so a sale cannot drop to zero lines.
        QVERIFY(!dialog->findChild<QToolButton*>(QStringLiteral("removeLineButton"))->isEnabled());
        // Whole-database snapshot used to prove that the refused saves below change nothing.
        const QString before = test::snapshot();

        // As opened (quantity 0), then with a price typed with a comma: refused.
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(toastText(dialog), QStringLiteral("Veuillez saisir des quantités et prix valides"));
        type(lineField(dialog, 0, QStringLiteral("quantiteField")), QStringLiteral("2"));
        // A decimal comma does not read as a price.
        type(lineField(dialog, 0, QStringLiteral("prixField")), QStringLiteral("1500,5"));
        // The total ignores the unreadable price and uses the product's 1000: 2 × 1000 = 2 000.
        QCOMPARE(labelText(dialog, QStringLiteral("venteTotalLabel")), QStringLiteral("2 000 FCFA")); // the product's price
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(toastText(dialog), QStringLiteral("Veuillez saisir des quantités et prix valides"));
        QCOMPARE(test::snapshot(), before);

        type(lineField(dialog, 0, QStringLiteral("prixField")), QStringLiteral("1200"));
        // Adding a second line enables removal.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("addLineButton")), Qt::LeftButton);
        QVERIFY(dialog->findChild<QToolButton*>(QStringLiteral("removeLineButton"))->isEnabled());
        auto* produit
            = dialog->findChild<QWidget*>(QStringLiteral("lineCard1"))->findChild<DropDown*>(QStringLiteral("produitCombo"));
        produit->setCurrentIndex(1);
        // activated is emitted explicitly, as a user's choice would, so the line fills in Sucre's
        // price.
        Q_EMIT produit->activated(1); // Sucre
        QCOMPARE(lineField(dialog, 1, QStringLiteral("prixField"))->text(), QStringLiteral("500.0"));
        type(lineField(dialog, 1, QStringLiteral("quantiteField")), QStringLiteral("4"));
        type(dialog->findChild<QLineEdit*>(QStringLiteral("montantField")), QStringLiteral("3000"));
        // 2 × 1200 + 4 × 500 = 4 400 in all, and 4 400 − 3 000 paid leaves 1 400.
        QCOMPARE(labelText(dialog, QStringLiteral("venteTotalLabel")), QStringLiteral("4 400 FCFA"));
        QCOMPARE(labelText(dialog, QStringLiteral("resteLabel")), QStringLiteral("1 400 FCFA"));
        // Return in the amount field saves the sale just as the save button does.
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("montantField")), Qt::Key_Return);
        QTRY_VERIFY(!visibleDialog<VenteEditorDialog>());
        QCOMPARE(toastText(&screen), QStringLiteral("Vente créée avec succès"));
        // Riz loses 3 to the Shop sale and 2 to this one; Sucre loses 2 and then 4.
        QCOMPARE(test::stockOf(shop.riz), 10LL - 3 - 2);
        QCOMPARE(test::stockOf(shop.sucre), 10LL - 2 - 4);
        // The new sale takes the next id after the Shop sale, and its single payment is noted
        // "Paiement initial".
        QCOMPARE(paymentNotes(shop.vente + 1), QStringList { "Paiement initial 3000.0" });
        QCOMPARE(screen.findChild<DataTable*>(QStringLiteral("venteTable"))->rowCount(), 2);
    }

    void editWithoutChangesAndWithANewAmount()
    {
        test::TestEnv env;
        Shop shop;
        VenteManagement screen;
        QVERIFY(test::showLoaded(screen, { 1366, 768 }));
        // Only the products and payments tables are compared, so saving an unchanged sale must not
        // move stock or rewrite payments.
        const QString kept = test::snapshot({ QStringLiteral("produits"), QStringLiteral("payments") });
        VenteEditorDialog* dialog = openEditor(screen, true);
        QVERIFY(dialog);
        QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")), QStringLiteral("Modifier la vente #%1").arg(shop.vente));
        // The amount field shows the sum of the payments, 1000 + 500 + 200 = 1700, and 4000 − 1700
        // leaves 2 300.
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("montantField"))->text(), QStringLiteral("1700.0"));
        QCOMPARE(labelText(dialog, QStringLiteral("resteLabel")), QStringLiteral("2 300 FCFA"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<VenteEditorDialog>());
        QCOMPARE(toastText(&screen), QStringLiteral("Vente modifiée avec succès"));
        QCOMPARE(test::snapshot({ QStringLiteral("produits"), QStringLiteral("payments") }), kept);

        dialog = openEditor(screen, true);
        QVERIFY(dialog);
        // Paying the whole total brings the remainder to 0.
        type(dialog->findChild<QLineEdit*>(QStringLiteral("montantField")), QStringLiteral("4000"));
        QCOMPARE(labelText(dialog, QStringLiteral("resteLabel")), QStringLiteral("0 FCFA"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<VenteEditorDialog>());
        // The three payments are replaced by one payment of the new amount, noted "Paiement
        // modifié".
        QCOMPARE(paymentNotes(shop.vente), QStringList { "Paiement modifié 4000.0" });
        // Column 5 holds the status, which turns to "Terminée" once nothing is left to pay.
        QCOMPARE(screen.findChild<DataTable*>(QStringLiteral("venteTable"))->cellText(0, 5), QStringLiteral("Terminée"));
    }

    // "Montant versé" reads an amount grouped as the program prints it; what does not read is
    // refused with "Montant invalide" and nothing is written (the payments stay).
    void amountAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("notes"); // empty: refused
        QTest::addColumn<QString>("reste");
        // Each row gives the text typed, the payment notes expected after saving, and the
        // remainder shown before saving: 4000 − 3500 = 500. Refused texts leave the full 4 000
        // shown.
        QTest::newRow("blank grouping") << "3 500" << QStringList { "Paiement modifié 3500.0" } << "500 FCFA";
        QTest::newRow("no-break space") << QStringLiteral("3\u00A0500") << QStringList { "Paiement modifié 3500.0" }
                                        << "500 FCFA";
        QTest::newRow("narrow no-break space")
            << QStringLiteral("3\u202F500") << QStringList { "Paiement modifié 3500.0" } << "500 FCFA";
        QTest::newRow("letters") << "abc" << QStringList {} << "4 000 FCFA";
        QTest::newRow("currency typed") << "3 500 FCFA" << QStringList {} << "4 000 FCFA";
        QTest::newRow("comma") << "3500,5" << QStringList {} << "4 000 FCFA";
    }
    void amountAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, notes);
        QFETCH(QString, reste);
        test::TestEnv env;
        Shop shop;
        VenteManagement screen;
        QVERIFY(test::showLoaded(screen, { 1366, 768 }));
        const QString before = test::snapshot();
        VenteEditorDialog* dialog = openEditor(screen, true);
        QVERIFY(dialog);
        auto* montant = dialog->findChild<QLineEdit*>(QStringLiteral("montantField"));
        montant->setFocus();
        montant->selectAll();
        // Each character is sent as the text of a key event, so spaces of every kind reach the
        // field exactly as written; the key code itself is not what gets inserted.
        for (const QChar ch : typed)
            QTest::sendKeyEvent(QTest::Click, montant, Qt::Key_A, QString(ch), Qt::NoModifier);
        // Confirms the field holds the typed text before the outcome is checked.
        QCOMPARE(montant->text(), typed);
        QCOMPARE(labelText(dialog, QStringLiteral("resteLabel")), reste);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // An empty notes list means the save must be refused: toast and field error, dialog still
        // open, database untouched; reject then closes the dialog.
        if (notes.isEmpty()) {
            QCOMPARE(toastText(dialog), QStringLiteral("Montant invalide"));
            QCOMPARE(test::shownMessage(dialog, QStringLiteral("montantError")), QStringLiteral("Montant invalide"));
            QVERIFY(visibleDialog<VenteEditorDialog>());
            QCOMPARE(test::snapshot(), before);
            dialog->reject();
            return;
        }
        QTRY_VERIFY(!visibleDialog<VenteEditorDialog>());
        QCOMPARE(paymentNotes(shop.vente), notes);
    }

    // A failure in the middle of the edit: the red message, the dialog stays, nothing changed.
    void failedEditLeavesEverything()
    {
        test::TestEnv env;
        Shop shop;
        VenteManagement screen;
        QVERIFY(test::showLoaded(screen, { 1366, 768 }));
        const QString before = test::snapshot();
        VenteEditorDialog* dialog = openEditor(screen, true);
        QVERIFY(dialog);
        type(lineField(dialog, 0, QStringLiteral("quantiteField")), QStringLiteral("5"));
        type(dialog->findChild<QLineEdit*>(QStringLiteral("montantField")), QStringLiteral("100"));
        // The failure is attached to payment inserts, so the save breaks partway; the toast shows
        // the database's "boom" message after the dialog's prefix.
        test::injectFailure(QStringLiteral("BEFORE INSERT ON payments"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(toastText(dialog), QStringLiteral("Erreur lors de l'enregistrement de la vente: boom"));
        QVERIFY(visibleDialog<VenteEditorDialog>());
        test::dropFailure();
        // Equal snapshots show that nothing from the quantity change or the new amount stayed in
        // the database.
        QCOMPARE(test::snapshot(), before);
        dialog->reject();
    }

    // A line whose product is gone cannot be saved.
    void unknownProductLine()
    {
        test::TestEnv env;
        Shop shop;
        // Sucre is removed after the sale was recorded, so the second line of the sale points at a
        // product that no longer exists.
        ProduitDB().remove(shop.sucre);
        VenteManagement screen;
        QVERIFY(test::showLoaded(screen, { 1366, 768 }));
        VenteEditorDialog* dialog = openEditor(screen, true);
        QVERIFY(dialog);
        auto* produit
            = dialog->findChild<QWidget*>(QStringLiteral("lineCard1"))->findChild<DropDown*>(QStringLiteral("produitCombo"));
        // The line shows no choice, only the "Produit inconnu" placeholder.
        QCOMPARE(produit->currentIndex(), -1);
        QCOMPARE(produit->placeholderText(), QStringLiteral("Produit inconnu"));
        const QString before = test::snapshot();
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // Lines are numbered from 1 in the message, so lineCard1 is "Ligne 2".
        QCOMPARE(
            toastText(dialog), QStringLiteral("Ligne 2 : produit introuvable. Choisissez un produit ou supprimez la ligne."));
        QCOMPARE(test::snapshot(), before);
        // Removing the line makes the sale savable.
        QTest::mouseClick(
            dialog->findChild<QWidget*>(QStringLiteral("lineCard1"))->findChild<QToolButton*>(QStringLiteral("removeLineButton")),
            Qt::LeftButton);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<VenteEditorDialog>());
        // After the removal and save, the stored sale keeps only its Riz line.
        QCOMPARE(VenteDB().getDetailsForVente(shop.vente).size(), 1);
    }

    // Client search narrows the drop-down; "Créer un nouveau client" creates and selects one.
    void clientSearchAndNewClient()
    {
        test::TestEnv env;
        Shop shop;
        VenteManagement screen;
        QVERIFY(test::showLoaded(screen, { 1366, 768 }));
        VenteEditorDialog* dialog = openEditor(screen, false);
        QVERIFY(dialog);
        QCOMPARE(dialog->clientCombo()->count(), 5); // create, none, divider, Awa, Moussa
        // "76 00" matches only Moussa's phone, so the list loses Awa's entry.
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("clientSearchField")), QStringLiteral("76 00"));
        QCOMPARE(dialog->clientCombo()->count(), 4);
        // Awa is filtered out: the drop-down shows no choice, the selection stays.
        QCOMPARE(dialog->clientCombo()->currentText(), QStringLiteral("Sélectionner un client"));
        // Filtering Awa out of the list does not change which client is selected.
        QCOMPARE(dialog->selectedClient(), std::optional<qint64>(shop.awa));
        QCOMPARE(labelText(dialog, QStringLiteral("selectedClientLabel")), QStringLiteral("Client sélectionné: Awa"));

        dialog->clientCombo()->setCurrentIndex(0);
        // Index 0 is the "create" entry; activating it opens the client form.
        Q_EMIT dialog->clientCombo()->activated(0);
        auto* form = visibleDialog<ClientFormDialog>();
        QVERIFY(form);
        QCOMPARE(labelText(form, QStringLiteral("dialogSubtitle")), QStringLiteral("Créez un nouveau client pour cette vente"));
        test::fillContactForm(
            form, QStringLiteral("Ali"), QStringLiteral("ali@exemple"), QStringLiteral("77"), QStringLiteral("Gounghin"));
        // An address without a dot in its domain is refused, and the form stays open.
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QCOMPARE(test::shownMessage(form, QStringLiteral("emailError")), QStringLiteral("Veuillez saisir un email valide"));
        test::fillContactForm(
            form, QStringLiteral("Ali"), QStringLiteral("ali@exemple.bf"), QStringLiteral("77"), QStringLiteral("Gounghin"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // Saving the form returns to the same editor dialog.
        QTRY_COMPARE(visibleDialog<VenteEditorDialog>(), dialog);
        // Awa and Moussa come first in the fresh database, so the new client gets id 3.
        QCOMPARE(dialog->selectedClient(), std::optional<qint64>(3));
        QCOMPARE(labelText(dialog, QStringLiteral("selectedClientLabel")), QStringLiteral("Client sélectionné: Ali"));
        QCOMPARE(toastText(dialog), QStringLiteral("Client \"Ali\" créé avec succès"));
        // Closes the editor without saving the sale.
        dialog->reject();
    }
};

QTEST_MAIN(TestVenteEditorDialog)
#include "test_vente_editor_dialog.moc"
