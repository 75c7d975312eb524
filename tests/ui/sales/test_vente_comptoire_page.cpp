/*
 * Drives the counter-sale page (VenteComptoirePage) end to end with simulated keys and mouse
 * clicks against a fresh test environment, then checks both the widgets and the database rows the
 * page writes. The Counter helper builds the shop data, embeds the page in a window, and waits
 * until the page reports it is loaded. Its static helpers move the test Clock between keys so the
 * page can tell a person typing from a scanner burst. Every test slot builds its own TestEnv and
 * Counter. Data-driven slots pair a *_data table with a body that fetches one row per run.
 */
#include "accounts/auth_service.h"
#include "database/sql.h"
#include "documents/ticket.h"
#include "support/db_probe.h"
#include "support/exact.h"
#include "support/pdf_probe.h"
#include "support/shell_driver.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/components/autocomplete_field.h"
#include "ui/components/date_button.h"
#include "ui/components/dialogs.h"
#include "ui/components/drop_down.h"
#include "ui/sales/sales_gui.h"
#include "ui/sales/vente_comptoire_page.h"
#include "ui/sales/vente_details_dialog.h"
#include "ui/ui_setup.h"
#include "util/paths.h"

#include <QCalendarWidget>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::columnTexts;
using velmora::test::toastText;

namespace {

// Column indexes of the cart table, in display order; the tests use ColTotal + 1 as the column
// that holds each row's edit and delete actions.
enum { ColPosition, ColProduit, ColQuantite, ColPrix, ColReduction, ColTotal };

// The counter in a window of its own, loaded, with a shop of two clients and three products.
class Counter {
public:
    // rizCode: the maker's code the rice carries, if any.
    explicit Counter(const QString& rizCode = {})
    {
        // The first client added has a phone number, so its label reads "name • phone"; the loaded
        // page preselects this client.
        awa = test::addClient(QStringLiteral("Awa Traoré"), QStringLiteral("70 00 00 01"));
        // Added with empty contact fields, so its label ends in "Aucun contact"; sales in
        // fullCounterSale are checked against this id.
        sansContact = test::addClient(QStringLiteral("Issa Kaboré"), QString(), QString());
        // Name, unit price and stock: the stock of 10 is what fullCounterSale sees drop to 7 after
        // three are sold; no unit is given, and the label shows "/ sac".
        riz = test::addProduit(QStringLiteral("Riz parfumé"), 1000, 10);
        // Only when a maker's code is asked for is it written straight into the product row, after
        // the product exists and before the page loads, so the page's first load already knows it.
        if (!rizCode.isEmpty())
            sql::exec(QStringLiteral("UPDATE produits SET codeBarres = ? WHERE id = ?"), { rizCode, riz });
        // Stock 20 at 500 each, unit given explicitly as "bidon".
        huile = test::addProduit(QStringLiteral("Huile"), 500, 20, QStringLiteral("bidon"));
        // An empty unit: the page labels it "/ unité", as scanInAnyField checks.
        sucre = test::addProduit(QStringLiteral("Sucre"), 750, 5, QString());
        // The layout is parented to the stack-held window, so the window owns the layout and, once
        // added, the page; nothing is deleted by hand.
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new VenteComptoirePage;
        layout->addWidget(page);
        // A wide window keeps every field and the cart's action column visible, so clicks and
        // focus land as they would for a user.
        window.resize(1300, 800);
        window.show();
        window.activateWindow();
        // Both waits must succeed for loaded to be true: the page's own load flag within 5000 ms,
        // then the window becoming active so keyboard events reach the focused field. Every test
        // starts with QVERIFY(c.loaded).
        loaded = QTest::qWaitFor([this] { return page->isLoaded(); }, 5000) && QTest::qWaitForWindowActive(&window);
    }

    // Looks widgets up by objectName among the page's descendants; a wrong name yields nullptr and
    // the caller crashes on use, so the names here must match the page's.
    template <typename T> T* find(const char* name) const { return page->findChild<T*>(QString::fromLatin1(name)); }
    AutocompleteField* clientField() const { return find<AutocompleteField>("clientField"); }
    AutocompleteField* produitField() const { return find<AutocompleteField>("produitField"); }
    QLineEdit* field(const char* name) const { return find<QLineEdit>(name); }
    DataTable* cart() const { return find<DataTable>("cartTable"); }
    // Dereferences the label unchecked: the page must always have a "totalLabel".
    QString total() const { return find<QLabel>("totalLabel")->text(); }

    // Types as a person would, one key per character (accents included), a person's while
    // apart (the clock moves on between keys).
    static void retype(QLineEdit* field, const QString& text)
    {
        // Focus first so the key events below go to this field; selectAll then makes the first
        // typed character replace the old text instead of appending.
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        // With nothing to type, Delete clears the selected text, so retype(field, "") empties the
        // field.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        for (const QChar ch : text) {
            // Moving the clock 120 ms before each key marks the input as human typing; scan()
            // sends its keys without moving the clock, which is how the page can tell the two
            // apart.
            Clock::advance(kPersonKeyMs);
            // Sends the character as event text with a dummy key code, so accented characters such
            // as "é" arrive as typed text.
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_A, QString(ch), Qt::NoModifier);
        }
    }
    // Enter pressed by a person after typing.
    static void personEnter(QWidget* field)
    {
        // The pause before Enter keeps this Enter from counting as the end of a scanner burst.
        Clock::advance(kPersonKeyMs);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // A code sent by the scanner into whatever widget has the focus: its keys and Enter in one
    // burst (the clock does not move between them).
    static void scan(const QString& code)
    {
        // A single advance before the burst separates it from any earlier typing; the keys and
        // Enter that follow share one clock time.
        Clock::advance(kPersonKeyMs);
        // Targets whatever has focus, not the product field, so scanInAnyField can check that a
        // scan lands in the cart from any widget.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClicks(focus, code);
        QTest::keyClick(focus, Qt::Key_Return);
    }
    // The shop's own code for a product is its id, zero-padded to eight decimal digits; for
    // example id 2 gives "00000002", as eightDigitsTypedByAPersonAreNoScan shows for the oil.
    QString barcode(qint64 produitId) const { return QStringLiteral("%1").arg(produitId, 8, 10, QLatin1Char('0')); }
    QString hint() const
    {
        // The hint label is looked up with a null check and a marker text comes back instead, so a
        // missing label fails a comparison rather than crashing.
        auto* label = find<QLabel>("montantHint");
        return label ? label->text() : QStringLiteral("<no hint label>");
    }

    // Delay between simulated human keystrokes, in clock milliseconds.
    static constexpr qint64 kPersonKeyMs = 120;

    // Types the search in the product field, chooses the first offered product with Enter, then
    // enters quantity, price (when given) and discount and presses Enter in the discount box.
    void addLine(const QString& search, const QString& quantite, const QString& prix = {}, const QString& reduction = {})
    {
        // Typing a partial name such as "riz" opens the autocomplete list; the Enter right after
        // it picks the first offer, with no clock pause.
        retype(produitField(), search);
        QTest::keyClick(produitField(), Qt::Key_Return);
        // The quantity is always retyped; price and discount are typed only when given, so empty
        // arguments leave the values that choosing the product filled in.
        retype(field("quantiteField"), quantite);
        if (!prix.isEmpty())
            retype(field("prixField"), prix);
        if (!reduction.isEmpty())
            retype(field("reductionField"), reduction);
        // Focus is set explicitly before Enter, because when no discount was typed the focus may
        // still be in an earlier field.
        field("reductionField")->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field("reductionField"), Qt::Key_Return);
    }

    // Declared before page and the ids; page points into the window and is only valid while this
    // Counter lives.
    QWidget window;
    VenteComptoirePage* page = nullptr;
    bool loaded = false;
    // Database ids of the two clients and three products, filled in by the constructor and
    // compared against the rows the page writes.
    qint64 awa = 0, sansContact = 0, riz = 0, huile = 0, sucre = 0;
};

} // namespace

// Each slot below builds its own TestEnv first; init clears the Dialogs test double before every
// slot and every data row.
class TestVenteComptoirePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before any slot, to apply the application-wide setup to the test's QApplication.
    void initTestCase() { setupApplication(*qApp); }
    // Removes queued answers and recorded requests of the Dialogs double, so the counts checked in
    // mistypedAmountIsAskedAbout start from zero.
    void init() { Dialogs::clear(); }

    // Pick a client, add two products, one of them twice with a discount, validate: exactly one
    // sale, its lines, the stock lowered and one payment noted with the mode and the note.
    void fullCounterSale()
    {
        // The environment is declared before the Counter, so it is destroyed after the page and
        // window are gone.
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        // The first client and product are selected once loaded.
        QCOMPARE(c.clientField()->text(), QStringLiteral("Awa Traoré • 70 00 00 01"));
        // The product label joins name, price with currency and unit; the price field is filled
        // from the chosen product.
        QCOMPARE(c.produitField()->text(), QStringLiteral("Riz parfumé • 1000 FCFA / sac"));
        QCOMPARE(c.field("prixField")->text(), QStringLiteral("1000"));
        // Validation stays disabled while the cart is empty.
        QVERIFY(!c.find<QPushButton>("validateButton")->isEnabled());
        // Choosing the selected product again writes its price again.
        Counter::retype(c.field("prixField"), QStringLiteral("950"));
        c.produitField()->setFocus();
        QTest::keyClick(c.produitField(), Qt::Key_Down);
        QTest::keyClick(c.produitField(), Qt::Key_Return);
        QCOMPARE(c.field("prixField")->text(), QStringLiteral("1000"));
        QVERIFY(c.cart()->isShowingEmptyState());

        // Matching is case-insensitive: "issa" offers exactly one label, and Enter selects it.
        Counter::retype(c.clientField(), QStringLiteral("issa"));
        QCOMPARE(c.clientField()->offeredLabels(), QStringList { QStringLiteral("Issa Kaboré • Aucun contact") });
        QTest::keyClick(c.clientField(), Qt::Key_Return);
        QCOMPARE(c.clientField()->text(), QStringLiteral("Issa Kaboré • Aucun contact"));

        // After each added line the page clears the product field, sets price 0 and quantity 1,
        // and puts focus back in the product field, ready for the next search or scan.
        c.addLine(QStringLiteral("riz"), QStringLiteral("2"));
        QCOMPARE(c.field("montantField")->text(), QStringLiteral("2000"));
        QCOMPARE(c.produitField()->text(), QString()); // entry reset, focus back in the product field
        QCOMPARE(c.field("prixField")->text(), QStringLiteral("0"));
        QCOMPARE(c.field("quantiteField")->text(), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), c.produitField());
        // The amount handed over tracks the cart total while the cashier has not typed in it: 2000
        // after the rice, then 2000 + 3 × 500 = 3500.
        c.addLine(QStringLiteral("huile"), QStringLiteral("3"));
        QCOMPARE(c.field("montantField")->text(), QStringLiteral("3500")); // it follows the cart until typed
        // The same product added again merges into its existing line: quantity 2 + 1 = 3, and the
        // newer price 900 and discount 10 % replace the old ones. Line total 3 × 900 = 2700, less
        // 10 % = 2430; with the oil's 1500 the sale totals 3930.
        c.addLine(QStringLiteral("riz"), QStringLiteral("1"), QStringLiteral("900"), QStringLiteral("10"));

        QCOMPARE(columnTexts(c.cart(), ColProduit), (QStringList { "Riz parfumé", "Huile" }));
        // Positions are renumbered from 1, and the merged rice line keeps its first place.
        QCOMPARE(columnTexts(c.cart(), ColPosition), (QStringList { "1", "2" }));
        QCOMPARE(columnTexts(c.cart(), ColQuantite), (QStringList { "3", "3" }));
        QCOMPARE(columnTexts(c.cart(), ColPrix), (QStringList { "900 FCFA", "500 FCFA" }));
        QCOMPARE(columnTexts(c.cart(), ColReduction), (QStringList { "10 %", "0 %" }));
        QCOMPARE(columnTexts(c.cart(), ColTotal), (QStringList { "2430 FCFA", "1500 FCFA" }));
        QCOMPARE(c.total(), QStringLiteral("3930 FCFA"));

        // Payment mode and a note padded with spaces; the payment note checked below is built from
        // the mode and the trimmed note.
        c.find<DropDown>("modeCombo")->setCurrentText(QStringLiteral("Mobile Money"));
        Counter::retype(c.field("noteField"), QStringLiteral("  livré  "));
        // Typing the exact total keeps the payment equal to the sale total.
        Counter::retype(c.field("montantField"), QStringLiteral("3930"));
        QTest::mouseClick(c.find<QPushButton>("validateButton"), Qt::LeftButton);
        QCOMPARE(toastText(c.page), QStringLiteral("Vente comptoir enregistrée avec succès."));

        const QList<Vente> ventes = VenteDB().getAllVentes();
        QCOMPARE(ventes.size(), 1);
        QCOMPARE(ventes.first().clientId, c.sansContact);
        // test::exact compares the stored floating values without rounding tolerance.
        QCOMPARE(test::exact(ventes.first().total), test::exact(3930));
        // With the clock never pinned in this test, the sale's date is the current test clock
        // time.
        QCOMPARE(ventes.first().date, Clock::now());
        const QList<VenteDetail> lines = VenteDB().getDetailsForVente(*ventes.first().id);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).produitId, c.riz);
        QCOMPARE(lines.at(0).quantite, qint64(3));
        QCOMPARE(test::exact(lines.at(0).prixUnitaire), test::exact(900));
        QCOMPARE(test::exact(lines.at(0).total), test::exact(2430));
        QCOMPARE(lines.at(1).produitId, c.huile);
        // Stock drops only by the quantities sold: rice 10 − 3, oil 20 − 3; sugar, not sold, keeps
        // 5.
        QCOMPARE(test::stockOf(c.riz), qint64(7));
        QCOMPARE(test::stockOf(c.huile), qint64(17));
        QCOMPARE(test::stockOf(c.sucre), qint64(5));
        const QList<Payment> payments = PaymentDB().getAllPayments();
        QCOMPARE(payments.size(), 1);
        QCOMPARE(test::exact(payments.first().amount), test::exact(3930));
        // Mode and trimmed note are joined with " • " after "Paiement".
        QCOMPARE(payments.first().note.value_or(QString()), QStringLiteral("Paiement Mobile Money • livré"));

        // Reset for the next customer, who needs no mouse.
        QCOMPARE(c.page->cart().size(), 0);
        QVERIFY(c.cart()->isShowingEmptyState());
        QCOMPARE(c.field("montantField")->text(), QStringLiteral("0"));
        QCOMPARE(c.field("noteField")->text(), QString());
        QCOMPARE(c.find<DropDown>("modeCombo")->currentText(), QStringLiteral("Espèces"));
        QCOMPARE(c.clientField()->text(), QStringLiteral("Awa Traoré • 70 00 00 01"));
        QCOMPARE(c.produitField()->text(), QStringLiteral("Riz parfumé • 1000 FCFA / sac"));
        QCOMPARE(c.field("prixField")->text(), QStringLiteral("1000"));
        QCOMPARE(QApplication::focusWidget(), c.produitField());
        // After validation the preselected product label is fully selected in the focused field,
        // so a scan or a search replaces it.
        QCOMPARE(c.produitField()->selectedText(), c.produitField()->text());
        QCOMPARE(c.total(), QStringLiteral("0 FCFA"));
    }

    // Sugar 2 × 750 = 1500 fills the amount; retyping it as 0 still records the sale, its line and
    // the stock change, but no payment row.
    void nothingHandedOverWritesNoPayment()
    {
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        c.addLine(QStringLiteral("sucre"), QStringLiteral("2"));
        QCOMPARE(c.field("montantField")->text(), QStringLiteral("1500"));
        Counter::retype(c.field("montantField"), QStringLiteral("0"));
        QTest::mouseClick(c.find<QPushButton>("validateButton"), Qt::LeftButton);
        QCOMPARE(toastText(c.page), QStringLiteral("Vente comptoir enregistrée avec succès."));
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), qint64(1));
        QCOMPARE(test::rowCount(QStringLiteral("vente_details")), qint64(1));
        QCOMPARE(test::rowCount(QStringLiteral("payments")), qint64(0));
        // Stock 5 − 2 = 3.
        QCOMPARE(test::stockOf(c.sucre), qint64(3));
    }

    // A failure in the middle of the writes leaves no sale, no line, no stock change and no
    // payment; the cart and the fields stay as they were.
    void failedValidationKeepsEverything()
    {
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        c.addLine(QStringLiteral("riz"), QStringLiteral("2"));
        c.addLine(QStringLiteral("huile"), QStringLiteral("1"));
        c.find<DropDown>("modeCombo")->setCurrentText(QStringLiteral("Chèque"));
        Counter::retype(c.field("noteField"), QStringLiteral("acompte"));
        // Snapshot of the database taken before the failing attempt, compared after it to show
        // that nothing was written.
        const QString before = test::snapshot();
        // A trigger makes the insert of the second line (the oil) fail, after the sale row and the
        // rice line have been attempted; the unchanged snapshot shows all writes of the sale are
        // undone together.
        test::injectFailure(QStringLiteral("BEFORE INSERT ON vente_details WHEN NEW.produitId = %1").arg(c.huile));

        QTest::mouseClick(c.find<QPushButton>("validateButton"), Qt::LeftButton);
        QCOMPARE(toastText(c.page), QStringLiteral("Erreur lors de l'enregistrement de la vente."));
        QCOMPARE(test::snapshot(), before);
        // On failure the page keeps the cart, the line totals (2 × 1000 and 1 × 500), the amount
        // 2500, the note and the mode, and leaves the saving state, so the same sale can be
        // validated again.
        QCOMPARE(c.page->cart().size(), 2);
        QCOMPARE(columnTexts(c.cart(), ColTotal), (QStringList { "2000 FCFA", "500 FCFA" }));
        QCOMPARE(c.field("montantField")->text(), QStringLiteral("2500"));
        QCOMPARE(c.field("noteField")->text(), QStringLiteral("acompte"));
        QCOMPARE(c.find<DropDown>("modeCombo")->currentText(), QStringLiteral("Chèque"));
        QVERIFY(!c.page->isSaving());
        QVERIFY(c.find<QPushButton>("validateButton")->isEnabled());

        // Once the trigger is removed, the same click records the sale with both lines.
        test::dropFailure();
        QTest::mouseClick(c.find<QPushButton>("validateButton"), Qt::LeftButton);
        QCOMPARE(toastText(c.page), QStringLiteral("Vente comptoir enregistrée avec succès."));
        QCOMPARE(test::rowCount(QStringLiteral("vente_details")), qint64(2));
    }

    // Rows for entryMessages: each either names the toast refusing the line (and the cart stays
    // empty) or gives the single line's displayed total.
    void entryMessages_data()
    {
        QTest::addColumn<QString>("product"); // typed in the product field, empty: none chosen
        QTest::addColumn<QString>("quantite");
        QTest::addColumn<QString>("prix");
        QTest::addColumn<QString>("reduction");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("lineTotal"); // when added
        QTest::newRow("no product") << ""
                                    << "1"
                                    << "500"
                                    << "0"
                                    << "Veuillez sélectionner un produit." << QString();
        QTest::newRow("quantity 2,5") << "riz"
                                      << "2,5"
                                      << ""
                                      << "0"
                                      << "La quantité doit être un nombre entier." << QString();
        QTest::newRow("quantity 0") << "riz"
                                    << "0"
                                    << ""
                                    << "0"
                                    << "Veuillez saisir une quantité valide." << QString();
        QTest::newRow("quantity no number") << "riz"
                                            << "deux"
                                            << ""
                                            << "0"
                                            << "Veuillez saisir une quantité valide." << QString();
        QTest::newRow("price 0") << "riz"
                                 << "1"
                                 << "0"
                                 << "0"
                                 << "Veuillez saisir un prix unitaire valide." << QString();
        // A discount above 100 is clamped to 100: 1 × 1000 less 100 % = 0.
        QTest::newRow("discount 150 counts as 100") << "riz"
                                                    << "1"
                                                    << ""
                                                    << "150" << QString() << "0 FCFA";
        // A negative discount is clamped to 0, so the full 1000 remains.
        QTest::newRow("discount -5 counts as 0") << "riz"
                                                 << "1"
                                                 << ""
                                                 << "-5" << QString() << "1000 FCFA";
        // A decimal comma is accepted in the discount: 3 × 500 = 1500, less 12.5 % (187.5) =
        // 1312.5, shown with a point.
        QTest::newRow("discount 12,5") << "huile"
                                       << "3"
                                       << ""
                                       << "12,5" << QString() << "1312.5 FCFA";
    }
    // Runs one entryMessages_data row: either an entry with no chosen product, submitted by Enter
    // in the price field, or a normal addLine; then checks the toast or the one line total.
    void entryMessages()
    {
        QFETCH(QString, product);
        QFETCH(QString, quantite);
        QFETCH(QString, prix);
        QFETCH(QString, reduction);
        QFETCH(QString, message);
        QFETCH(QString, lineTotal);
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        if (product.isEmpty()) {
            // Typing only the name, not the whole "name • price / unit" label, leaves no product
            // selected, and the add button turns disabled.
            Counter::retype(c.produitField(), QStringLiteral("Riz parfumé")); // not a whole label: no product
            QVERIFY(!c.find<QPushButton>("addButton")->isEnabled());
            Counter::retype(c.field("quantiteField"), quantite);
            Counter::retype(c.field("prixField"), prix);
            // Enter in the price field tries to add the entry, which produces the "no product"
            // message.
            QTest::keyClick(c.field("prixField"), Qt::Key_Return);
        } else {
            c.addLine(product, quantite, prix, reduction);
        }
        if (message.isEmpty()) {
            // No message expected: exactly one line in the cart, with this total.
            QCOMPARE(columnTexts(c.cart(), ColTotal), QStringList { lineTotal });
        } else {
            QCOMPARE(toastText(c.page), message);
            QCOMPARE(c.page->cart().size(), 0);
        }
    }

    // Leaves the client field on text that is not a whole label, so no client is selected;
    // validation is then refused with a message and writes no sale.
    void clientMustBeChosen()
    {
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        c.addLine(QStringLiteral("riz"), QStringLiteral("1"));
        Counter::retype(c.clientField(), QStringLiteral("Awa Traoré"));
        // Escape closes the offers list without picking, leaving selected() at -1.
        QTest::keyClick(c.clientField(), Qt::Key_Escape); // closes the list: the text is no whole label
        QCOMPARE(c.clientField()->selected(), -1);
        QTest::mouseClick(c.find<QPushButton>("validateButton"), Qt::LeftButton);
        QCOMPARE(toastText(c.page), QStringLiteral("Veuillez sélectionner un client."));
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), qint64(0));

        // Typing a whole label selects its client.
        Counter::retype(c.clientField(), QStringLiteral("Issa Kaboré • Aucun contact"));
        // Typing a complete label is enough to select its client, without Enter; index 1 is the
        // second client added.
        QCOMPARE(c.clientField()->selected(), 1);
        Counter::retype(c.produitField(), QStringLiteral("zzz"));
        // A search with no match offers a single "Aucun résultat" entry.
        QCOMPARE(c.produitField()->offeredLabels(), QStringList { QStringLiteral("Aucun résultat") });
    }

    // A maker's code scanned adds its product.
    void scannedMakersCode()
    {
        test::TestEnv env;
        // The Counter writes this code into the rice's row before the page loads; it is then
        // scanned from the initially focused product field.
        Counter c(QStringLiteral("4006381333931"));
        QVERIFY(c.loaded);
        Counter::scan(QStringLiteral("4006381333931"));
        QCOMPARE(c.page->cart().size(), 1);
        QCOMPARE(columnTexts(c.cart(), ColProduit), QStringList { "Riz parfumé" });
        // The shop's own code still finds the rice too.
        Counter::scan(QStringLiteral("%1").arg(c.riz, 8, 10, QLatin1Char('0')));
        QCOMPARE(columnTexts(c.cart(), ColQuantite), QStringList { "2" });
    }

    // A code scanned twice, each followed by Enter, gives one line of quantity 2; the focus
    // stays in the product field; an unknown code adds nothing.
    void scannedBarcodes()
    {
        // A scan is typed straight into the product field with keyClicks and Enter, without the
        // clock moves of Counter::scan; the field's selected label is replaced by the digits.
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        // Eight-digit zero-padded id of the oil, the page's own barcode for it.
        const QString code = QStringLiteral("%1").arg(c.huile, 8, 10, QLatin1Char('0'));
        // Once loaded, the first product's label waits in the focused field, selected: a scan replaces it.
        QCOMPARE(QApplication::focusWidget(), c.produitField());
        QCOMPARE(c.produitField()->selectedText(), c.produitField()->text());
        // Each scan leaves the product field empty and focused; the second scan merges into the
        // first line: 2 × 500 = 1000.
        for (int i = 0; i < 2; ++i) {
            QTest::keyClicks(c.produitField(), code);
            QTest::keyClick(c.produitField(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), c.produitField());
            QCOMPARE(c.produitField()->text(), QString());
        }
        QCOMPARE(c.page->cart().size(), 1);
        QCOMPARE(columnTexts(c.cart(), ColQuantite), QStringList { "2" });
        QCOMPARE(columnTexts(c.cart(), ColTotal), QStringList { "1000 FCFA" });

        // A scan keeps the line's own price and discount.
        c.page->editLine(0);
        Counter::retype(c.field("prixField"), QStringLiteral("450"));
        Counter::retype(c.field("reductionField"), QStringLiteral("10"));
        QTest::keyClick(c.field("reductionField"), Qt::Key_Return);
        // The next scan of the same code adds 1 to the quantity (3) but keeps the price 450 and
        // discount 10 % set on the line, not the product's list price.
        QTest::keyClicks(c.produitField(), code);
        QTest::keyClick(c.produitField(), Qt::Key_Return);
        QCOMPARE(columnTexts(c.cart(), ColQuantite), QStringList { "3" });
        QCOMPARE(columnTexts(c.cart(), ColPrix), QStringList { "450 FCFA" });
        QCOMPARE(columnTexts(c.cart(), ColReduction), QStringList { "10 %" });

        // A code matching no product only shows a toast naming it; the cart and the focus are
        // unchanged.
        QTest::keyClicks(c.produitField(), QStringLiteral("00009999"));
        QTest::keyClick(c.produitField(), Qt::Key_Return);
        QCOMPARE(toastText(c.page), QStringLiteral("Aucun produit pour ce code-barres: 00009999."));
        QCOMPARE(c.page->cart().size(), 1);
        QCOMPARE(columnTexts(c.cart(), ColQuantite), QStringList { "3" });
        QCOMPARE(QApplication::focusWidget(), c.produitField());
    }

    // Both validation shortcuts, passed as ints because the test data columns hold them that way.
    void shortcutsValidate_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F9") << int(Qt::Key_F9) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
    }
    void shortcutsValidate()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        c.addLine(QStringLiteral("riz"), QStringLiteral("1"));
        // The shortcut is sent to the product field, where focus rests after addLine; it validates
        // and records a payment of the followed total.
        QTest::keyClick(c.produitField(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(toastText(c.page), QStringLiteral("Vente comptoir enregistrée avec succès."));
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), qint64(1));
        QCOMPARE(test::rowCount(QStringLiteral("payments")), qint64(1));
        // With an empty cart the shortcut does nothing.
        QTest::keyClick(c.produitField(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), qint64(1));
    }

    // A typed amount stays through removals (the change shows); removing the last line sets it to
    // 0 and it follows the cart again. Editing a line puts it back into the entry; Delete on a
    // cart row removes it.
    void removeAndEditLines()
    {
        // Rice 1 × 1000 and oil 2 × 500 give 2000; the typed 1800 then stays fixed through the
        // removal below.
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        c.addLine(QStringLiteral("riz"), QStringLiteral("1"));
        c.addLine(QStringLiteral("huile"), QStringLiteral("2"));
        Counter::retype(c.field("montantField"), QStringLiteral("1800"));
        // Deletes row 0 (the rice) with the row's delete action; the total becomes 1000, and the
        // kept 1800 gives change 1800 − 1000 = 800.
        QVERIFY(test::clickTableAction(c.cart(), 0, ColTotal + 1, QStringLiteral("delete")));
        QCOMPARE(columnTexts(c.cart(), ColProduit), QStringList { "Huile" });
        QCOMPARE(c.field("montantField")->text(), QStringLiteral("1800"));
        QCOMPARE(c.hint(), QStringLiteral("Monnaie à rendre : 800 FCFA"));

        // Editing the only remaining line takes it out of the cart and into the entry fields; with
        // the cart now empty, the amount goes back to 0 and follows the cart again.
        QVERIFY(test::clickTableAction(c.cart(), 0, ColTotal + 1, QStringLiteral("edit")));
        QCOMPARE(c.page->cart().size(), 0);
        QCOMPARE(c.field("montantField")->text(), QStringLiteral("0"));
        QCOMPARE(c.produitField()->text(), QStringLiteral("Huile • 500 FCFA / bidon"));
        QCOMPARE(c.field("quantiteField")->text(), QStringLiteral("2"));
        QCOMPARE(c.field("prixField")->text(), QStringLiteral("500"));
        // Focus goes to the quantity field of the edited line, with its text selected, so the
        // typed "4" replaces "2"; Enter returns the line, and the amount follows: 4 × 500 = 2000.
        QCOMPARE(QApplication::focusWidget(), c.field("quantiteField"));
        QTest::keyClicks(c.field("quantiteField"), QStringLiteral("4"));
        QTest::keyClick(c.field("quantiteField"), Qt::Key_Return);
        QCOMPARE(columnTexts(c.cart(), ColQuantite), QStringList { "4" });
        QCOMPARE(c.field("montantField")->text(), QStringLiteral("2000"));

        // The view gets focus and row 0 is made current, so Delete acts on that cart row; with the
        // cart empty, validation is disabled again.
        c.cart()->view()->setFocus();
        c.cart()->setCurrentRow(0);
        QTest::keyClick(c.cart()->view(), Qt::Key_Delete);
        QCOMPARE(c.page->cart().size(), 0);
        QVERIFY(!c.find<QPushButton>("validateButton")->isEnabled());
    }

    // The sale is dated when it is validated: the moment of validation, or the day picked at the
    // time of validation, even on a screen opened the day before.
    void saleDatedWhenValidated_data()
    {
        // Columns: when the page was opened (the environment's start time), the day picked in the
        // calendar, the clock time at validation, and the date the sale should get.
        QTest::addColumn<QDateTime>("opened");
        QTest::addColumn<QDate>("picked"); // invalid: none picked
        QTest::addColumn<QDateTime>("validated");
        QTest::addColumn<QDateTime>("date");
        // An evening time and the next morning, so a page left open overnight can be checked
        // against the validation moment.
        const QDateTime evening(QDate(2026, 12, 14), QTime(23, 50));
        const QDateTime morning(QDate(2026, 12, 15), QTime(8, 5, 30));
        QTest::newRow("opened the day before") << evening << QDate() << morning << morning;
        QTest::newRow("same day, later") << QDateTime(QDate(2026, 12, 15), QTime(7, 0)) << QDate() << morning << morning;
        // A picked day keeps the time of validation: the picked date combined with the morning's
        // time.
        QTest::newRow("another day picked") << evening << QDate(2026, 12, 3) << morning
                                            << QDateTime(QDate(2026, 12, 3), QTime(8, 5, 30));
        QTest::newRow("today picked") << QDateTime(QDate(2026, 12, 15), QTime(7, 0)) << QDate(2026, 12, 15) << morning << morning;
    }
    // Opens the page at the row's start time, optionally picks a day, adds a line, moves the
    // clock, scans a second line, then validates with F9 and checks the stored date.
    void saleDatedWhenValidated()
    {
        QFETCH(QDateTime, opened);
        QFETCH(QDate, picked);
        QFETCH(QDateTime, validated);
        QFETCH(QDateTime, date);
        // TestEnv takes the start time, which the date button shows as dd/MM/yyyy once the page is
        // loaded.
        test::TestEnv env(opened);
        Counter c;
        QVERIFY(c.loaded);
        auto* button = c.find<DateButton>("dateButton");
        QCOMPARE(button->text(), opened.toString(QStringLiteral("dd/MM/yyyy")));
        if (picked.isValid()) {
            button->openCalendar();
            QVERIFY(button->calendar());
            // The calendar allows from January 1st two years before the opening year up to January
            // 1st two years after.
            QCOMPARE(button->calendar()->minimumDate(), QDate(opened.date().year() - 2, 1, 1));
            QCOMPARE(button->calendar()->maximumDate(), QDate(opened.date().year() + 2, 1, 1));
            // Emitting clicked acts as a user click on that day in the calendar.
            Q_EMIT button->calendar()->clicked(picked);
        }
        c.addLine(QStringLiteral("riz"), QStringLiteral("1"));
        // Pins the clock to the validation time; the scan that follows lets the page refresh the
        // date shown.
        Clock::pin(validated);
        QTest::keyClicks(c.produitField(), c.barcode(c.huile)); // the day shown follows the clock
        QTest::keyClick(c.produitField(), Qt::Key_Return);
        QCOMPARE(c.page->cart().size(), 2);
        QCOMPARE(button->text(), date.toString(QStringLiteral("dd/MM/yyyy")));
        // saleDate() gives the date the next validation would store.
        QCOMPARE(c.page->saleDate(), date);
        QTest::keyClick(c.produitField(), Qt::Key_F9);
        QCOMPARE(toastText(c.page), QStringLiteral("Vente comptoir enregistrée avec succès."));
        const QList<Vente> ventes = VenteDB().getAllVentes();
        QCOMPARE(ventes.size(), 1);
        QCOMPARE(ventes.first().date, date);
        // The next sale starts on no picked day.
        QCOMPARE(c.page->saleDate(), Clock::now());
        QCOMPARE(button->text(), Clock::now().toString(QStringLiteral("dd/MM/yyyy")));
    }

    // "Montant versé" follows every change of the cart until the cashier types in it, then stays
    // as typed until the cart is emptied; F9 records a payment of what the field holds (at most
    // the total). Steps: "scan:<product>", "add:<product>:<qty>", "edit:<row>:<qty>",
    // "remove:<row>", "type:<amount>".
    void montantFollowsTheCart_data()
    {
        // Each step string is split on ':' by the body; "type" steps retype the amount, and "scan"
        // steps focus the product field before scanning.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("montant");
        // Expected payment amount; 0 means no payment row at all.
        QTest::addColumn<double>("paid"); // 0: no payment
        QTest::newRow("two scans") << QStringList { "scan:riz", "scan:huile" } << "1500" << 1500.0;
        QTest::newRow("same article scanned twice") << QStringList { "scan:huile", "scan:huile" } << "1000" << 1000.0;
        QTest::newRow("scan after an added line") << QStringList { "add:sucre:2", "scan:huile" } << "2000" << 2000.0;
        QTest::newRow("merged line") << QStringList { "add:riz:1", "add:huile:1", "add:riz:2" } << "3500" << 3500.0;
        QTest::newRow("edited line") << QStringList { "add:riz:1", "add:huile:1", "edit:0:3" } << "3500" << 3500.0;
        QTest::newRow("removed line") << QStringList { "add:riz:2", "add:huile:1", "remove:0" } << "500" << 500.0;
        // Typed 700 stays while the cart grows and shrinks (remove:2 is the sugar at the third
        // row); the payment is the 700 handed over.
        QTest::newRow("typed stays through changes")
            << QStringList { "add:riz:1", "type:700", "scan:huile", "add:sucre:1", "remove:2" } << "700" << 700.0;
        // Typed 5000 stays, but after removing the rice the total is 500, and the payment is
        // capped at the total: 500.
        QTest::newRow("typed above stays") << QStringList { "add:riz:2", "add:huile:1", "type:5000", "remove:0" } << "5000"
                                           << 500.0;
        // Removing the only line empties the cart, so the amount returns to following: the oil
        // scanned next gives 500.
        QTest::newRow("emptied cart follows again")
            << QStringList { "add:riz:1", "type:700", "remove:0", "scan:huile" } << "500" << 500.0;
        // A typed 0 stays through the next scan, and F9 writes the sale with no payment.
        QTest::newRow("typed 0: nothing paid") << QStringList { "scan:riz", "type:0", "scan:huile" } << "0" << 0.0;
    }
    // Replays the row's steps, checks the amount field, validates with F9, checks the payment,
    // then verifies that the next cart is followed again (a sugar scan gives 750).
    void montantFollowsTheCart()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, montant);
        QFETCH(double, paid);
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        // Maps the product names used in step strings to the ids created by Counter.
        const QHash<QString, qint64> ids { { "riz", c.riz }, { "huile", c.huile }, { "sucre", c.sucre } };
        for (const QString& step : steps) {
            const QStringList part = step.split(QLatin1Char(':'));
            if (part[0] == QLatin1String("scan")) {
                c.produitField()->setFocus();
                // Focus is put in the product field first, because Counter::scan types into
                // whatever has focus.
                Counter::scan(c.barcode(ids.value(part[1])));
            } else if (part[0] == QLatin1String("add")) {
                c.addLine(part[1], part[2]);
            } else if (part[0] == QLatin1String("edit")) {
                // An edit step takes that row back into the entry, retypes its quantity and
                // confirms with a person's Enter.
                QVERIFY(test::clickTableAction(c.cart(), part[1].toInt(), ColTotal + 1, QStringLiteral("edit")));
                Counter::retype(c.field("quantiteField"), part[2]);
                Counter::personEnter(c.field("quantiteField"));
            } else if (part[0] == QLatin1String("remove")) {
                QVERIFY(test::clickTableAction(c.cart(), part[1].toInt(), ColTotal + 1, QStringLiteral("delete")));
            } else {
                // Any other step is treated as "type:<amount>".
                Counter::retype(c.field("montantField"), part[1]);
            }
        }
        QCOMPARE(c.field("montantField")->text(), montant);
        QTest::keyClick(c.produitField(), Qt::Key_F9);
        QCOMPARE(toastText(c.page), QStringLiteral("Vente comptoir enregistrée avec succès."));
        const QList<Payment> payments = PaymentDB().getAllPayments();
        // A positive expected amount means exactly one payment row; zero means none.
        QCOMPARE(payments.size(), paid > 0 ? 1 : 0);
        if (paid > 0)
            QCOMPARE(test::exact(payments.first().amount), test::exact(paid));
        // Validated: the next cart follows again.
        QCOMPARE(c.field("montantField")->text(), QStringLiteral("0"));
        c.produitField()->setFocus();
        Counter::scan(c.barcode(c.sucre));
        QCOMPARE(c.field("montantField")->text(), QStringLiteral("750"));
    }

    // What the cashier types in "Montant versé": the change to give back shows under the field as
    // it is typed and the payment is the sale's total; less stays a partial payment; an amount
    // grouped as the program prints it reads whole; what does not read is refused, nothing
    // written.
    void montantHandedOver_data()
    {
        // Price of the single rice line at quantity 1, so it is also the sale total.
        QTest::addColumn<QString>("prix"); // of the one line of the cart
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("paid"); // 0: no payment
        const QString ok = QStringLiteral("Vente comptoir enregistrée avec succès.");
        // 5000 handed over for 3200 gives 1800 change; the payment is capped at 3200.
        QTest::newRow("change given back") << "3200"
                                           << "5000"
                                           << "Monnaie à rendre : 1800 FCFA" << ok << 3200.0;
        // A space between thousands groups is read as grouping: "5 000" is 5000.
        QTest::newRow("change, grouped") << "3200"
                                         << "5 000"
                                         << "Monnaie à rendre : 1800 FCFA" << ok << 3200.0;
        // No-break and narrow no-break spaces are also read as group separators; 5000 against 6000
        // leaves 1000 owed, and 5000 is paid.
        QTest::newRow("no-break space") << "6000" << QStringLiteral("5\u00A0000") << "Reste dû : 1000 FCFA" << ok << 5000.0;
        QTest::newRow("narrow no-break space")
            << "6000" << QStringLiteral("5\u202F000") << "Reste dû : 1000 FCFA" << ok << 5000.0;
        // An exact amount shows no hint.
        QTest::newRow("exact") << "3200"
                               << "3200"
                               << "" << ok << 3200.0;
        QTest::newRow("partial") << "3200"
                                 << "2000"
                                 << "Reste dû : 1200 FCFA" << ok << 2000.0;
        // A decimal comma is read as a decimal point: 3200 − 2000.5 = 1199.5 still owed, paid
        // 2000.5.
        QTest::newRow("decimal comma") << "3200"
                                       << "2000,5"
                                       << "Reste dû : 1199.5 FCFA" << ok << 2000.5;
        QTest::newRow("nothing") << "3200"
                                 << "0"
                                 << "Reste dû : 3200 FCFA" << ok << 0.0;
        // A blank amount shows no hint and records the sale without a payment.
        QTest::newRow("blank") << "3200"
                               << ""
                               << "" << ok << 0.0;
        // Rows with paid −1 are refused: the toast and the hint both read "Montant invalide", and
        // nothing is written.
        QTest::newRow("currency typed") << "3200"
                                        << "5 000 F"
                                        << "Montant invalide"
                                        << "Montant invalide" << -1.0;
        // A group of two digits after the space is not valid grouping, so it is refused.
        QTest::newRow("badly grouped") << "3200"
                                       << "50 00"
                                       << "Montant invalide"
                                       << "Montant invalide" << -1.0;
        QTest::newRow("words") << "3200"
                               << "cinq mille"
                               << "Montant invalide"
                               << "Montant invalide" << -1.0;
    }
    // Adds one line at the row's price, types the amount, reads the hint shown while typing, then
    // presses F9 in the amount field and checks the toast and the writes.
    void montantHandedOver()
    {
        QFETCH(QString, prix);
        QFETCH(QString, typed);
        QFETCH(QString, hint);
        QFETCH(QString, message);
        QFETCH(double, paid);
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        c.addLine(QStringLiteral("riz"), QStringLiteral("1"), prix);
        Counter::retype(c.field("montantField"), typed);
        // The hint is read before F9, because a successful validation clears it.
        const QString shown = c.hint(); // as typed
        // Taken before F9 so a refused amount can be shown to leave the database untouched.
        const QString before = test::snapshot();
        QTest::keyClick(c.field("montantField"), Qt::Key_F9);
        QCOMPARE(toastText(c.page), message);
        // Refused: the database, the one-line cart and the typed text all stay as they were.
        if (paid < 0) {
            QCOMPARE(test::snapshot(), before);
            QCOMPARE(c.page->cart().size(), 1);
            QCOMPARE(c.field("montantField")->text(), typed);
        } else {
            QCOMPARE(test::rowCount(QStringLiteral("ventes")), qint64(1));
            const QList<Payment> payments = PaymentDB().getAllPayments();
            QCOMPARE(payments.size(), paid > 0 ? 1 : 0);
            if (paid > 0)
                QCOMPARE(test::exact(payments.first().amount), test::exact(paid));
            // After a successful sale the hint is empty.
            QCOMPARE(c.hint(), QString()); // the next sale starts clean
        }
        QCOMPARE(shown, hint);
    }

    // More than ten times the total handed over is asked about before the sale is written.
    void mistypedAmountIsAskedAbout_data()
    {
        // The total is 1000 (one rice), so the threshold for asking is an amount above 10000.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("answer");
        // Exactly ten times the total is not asked about.
        QTest::newRow("ten times: not asked") << "10000" << false << false;
        QTest::newRow("more, kept") << "10001" << true << true;
        QTest::newRow("more, refused") << "10001" << true << false;
    }
    // Queues the dialog answer only when a question is expected, presses a person's Enter in the
    // amount field, then checks how many questions were asked and whether the sale was written.
    void mistypedAmountIsAskedAbout()
    {
        QFETCH(QString, typed);
        QFETCH(bool, asked);
        QFETCH(bool, answer);
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        c.addLine(QStringLiteral("riz"), QStringLiteral("1"));
        Counter::retype(c.field("montantField"), typed);
        // The Dialogs double answers the next question with this value instead of showing a
        // dialog.
        if (asked)
            Dialogs::setNextAnswer(answer);
        Counter::personEnter(c.field("montantField"));
        // No queued answer may be left over: the question was asked exactly when expected.
        QCOMPARE(Dialogs::pendingAnswers(), 0);
        QCOMPARE(Dialogs::requestCount(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(Dialogs::lastRequest()->title, QStringLiteral("Montant versé élevé"));
            QCOMPARE(Dialogs::lastRequest()->message,
                QStringLiteral("Le montant versé (10001 FCFA) dépasse dix fois le total de la vente (1000 FCFA). "
                               "Enregistrer la vente ?"));
        }
        // The sale is written when nothing was asked or when the answer was yes; the payment is
        // then the total, 1000, not the 10001 typed.
        const bool written = !asked || answer;
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), qint64(written ? 1 : 0));
        if (written) {
            QCOMPARE(test::exact(PaymentDB().getAllPayments().first().amount), test::exact(1000));
        } else {
            // When the sale is refused, the typed amount and the focus stay in the amount field
            // for correction.
            QCOMPARE(c.field("montantField")->text(), typed);
            QCOMPARE(QApplication::focusWidget(), c.field("montantField"));
        }
    }

    // A scan lands on the cart whatever field has the focus; that field keeps what it held, and
    // Enter does not act there (no sale validated, no line edited). Eight digits typed by a person
    // are no scan.
    void scanInAnyField_data()
    {
        // objectName of the widget that holds focus during the scan; the body maps "cartTable" to
        // the table's view.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed"); // by the cashier before the scan; empty: nothing
        // The cashier types 2000, so the amount stays 2000 after the scan instead of following the
        // total.
        QTest::newRow("Montant versé, typed") << "montantField"
                                              << "2000";
        QTest::newRow("Montant versé, following") << "montantField" << QString();
        QTest::newRow("Quantité after Modifier") << "quantiteField" << QString();
        QTest::newRow("Prix HT") << "prixField"
                                 << "950";
        QTest::newRow("Réduction %") << "reductionField"
                                     << "10";
        QTest::newRow("Notes") << "noteField"
                               << "livré 12";
        QTest::newRow("Client") << "clientField" << QString();
        QTest::newRow("cart") << "cartTable" << QString();
        QTest::newRow("Valider la vente") << "validateButton" << QString();
    }
    // Puts a cart line back in the entry, focuses the row's widget (after optional typing), scans
    // the oil, and checks that only the cart changed; then does the same with an unknown code.
    void scanInAnyField()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        c.addLine(QStringLiteral("riz"), QStringLiteral("1"));
        c.addLine(QStringLiteral("sucre"), QStringLiteral("2"));
        // Editing row 1 moves the sugar back into the entry, so the cart holds only the rice until
        // the scan.
        QVERIFY(test::clickTableAction(c.cart(), 1, ColTotal + 1, QStringLiteral("edit"))); // sucre back in the entry
        QCOMPARE(c.field("quantiteField")->text(), QStringLiteral("2"));
        // qPrintable yields a temporary char pointer, used only during this call.
        QWidget* target = c.find<QWidget>(qPrintable(field));
        // The data table itself does not take focus; its view does.
        if (field == QLatin1String("cartTable"))
            target = c.cart()->view();
        QVERIFY(target);
        // Only line edits get the cashier's typing, and only when the row gives text.
        if (auto* edit = qobject_cast<QLineEdit*>(target); edit && !typed.isEmpty())
            Counter::retype(edit, typed);
        target->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);
        // Typed by the cashier, the amount stays; otherwise it follows the cart (riz + huile).
        const bool montantTyped = field == QLatin1String("montantField") && !typed.isEmpty();
        // Records every line edit's text by objectName before the scan, so each one can be
        // compared after it.
        QMap<QString, QString> texts;
        for (QLineEdit* e : c.page->findChildren<QLineEdit*>())
            texts.insert(e->objectName(), e->text());
        // Index of the selected client, which the scan must not change.
        const int client = c.clientField()->selected();

        // The scan sends Enter to the focused widget too; the test then checks that no sale was
        // validated and the field kept its text.
        Counter::scan(c.barcode(c.huile));
        QCOMPARE(columnTexts(c.cart(), ColProduit), (QStringList { "Riz parfumé", "Huile" }));
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), qint64(0));
        QCOMPARE(QApplication::focusWidget(), target);
        // The only expected change is the amount: the typed text when the cashier typed it,
        // otherwise rice 1000 + oil 500 = 1500.
        texts.insert(QStringLiteral("montantField"), montantTyped ? typed : QStringLiteral("1500"));
        for (QLineEdit* e : c.page->findChildren<QLineEdit*>())
            QCOMPARE(e->text(), texts.value(e->objectName()));
        QCOMPARE(c.clientField()->selected(), client);
        // The sugar line taken out for editing is still in the entry after the scan.
        QCOMPARE(c.produitField()->text(), QStringLiteral("Sucre • 750 FCFA / unité")); // the line being edited waits

        // An unknown code is said, and changes nothing either.
        Counter::scan(QStringLiteral("00009999"));
        QCOMPARE(toastText(c.page), QStringLiteral("Aucun produit pour ce code-barres: 00009999."));
        QCOMPARE(c.page->cart().size(), 2);
        QCOMPARE(QApplication::focusWidget(), target);
    }

    // The same digits typed by a person, then Enter, are what that field makes of them.
    void eightDigitsTypedByAPersonAreNoScan()
    {
        // Types the oil's eight-digit code at a person's pace into fields that are not the product
        // field, then presses a person's Enter, so each field handles it as its own input.
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        c.addLine(QStringLiteral("riz"), QStringLiteral("1"));
        // The quantity field keeps the digits "00000002" as a quantity.
        Counter::retype(c.field("quantiteField"), c.barcode(c.huile));
        QCOMPARE(c.field("quantiteField")->text(), QStringLiteral("00000002"));
        // Enter in the quantity field tries to add the entry, which has no product chosen after
        // the previous addLine, so it is refused and the cart keeps its one line.
        Counter::personEnter(c.field("quantiteField")); // adds the entry: no product chosen
        QCOMPARE(toastText(c.page), QStringLiteral("Veuillez sélectionner un produit."));
        QCOMPARE(c.page->cart().size(), 1);
        // "00001000" in the amount field reads as 1000; a person's Enter there validates, with a
        // payment of 1000.
        Counter::retype(c.field("montantField"), QStringLiteral("00001000"));
        Counter::personEnter(c.field("montantField")); // validates
        QCOMPARE(toastText(c.page), QStringLiteral("Vente comptoir enregistrée avec succès."));
        QCOMPARE(test::exact(PaymentDB().getAllPayments().first().amount), test::exact(1000));
    }

    // After a sale, "Imprimer le ticket" (or F10), or the automatic print, writes the receipt as a
    // PDF the roll's width when no receipt printer is chosen; the sale keeps its cashier and the
    // amount handed over, which the receipt shows.
    void receiptOfTheLastSale_data()
    {
        // Roll width in millimetres, and whether the receipt is printed right after each sale.
        QTest::addColumn<int>("largeur");
        QTest::addColumn<bool>("automatique");
        QTest::newRow("80 mm, F10") << 80 << false;
        QTest::newRow("58 mm, automatic") << 58 << true;
    }
    // Logs in a cashier, saves the receipt settings, sells one line, validates with F9, gets the
    // PDF either automatically or with F10, then reads its page size and text. Reprints from the
    // details dialog and logs out at the end.
    void receiptOfTheLastSale()
    {
        QFETCH(int, largeur);
        QFETCH(bool, automatique);
        test::TestEnv env;
        // The sale and the payment should carry this user's id, and the receipt shows this name as
        // cashier.
        const qint64 awa = test::addUser(
            QStringLiteral("awa"), QStringLiteral("motdepasse"), UserRole::caissier, QStringLiteral("Awa Ouédraogo"));
        QVERIFY(AuthService::login(QStringLiteral("awa"), QStringLiteral("motdepasse")));
        // Width, an empty printer name and the automatic flag; with no printer chosen the receipt
        // is written as a PDF.
        documents::TicketSettings { largeur, QString(), automatique }.save();
        Counter c;
        QVERIFY(c.loaded);
        auto* button = c.find<QPushButton>("printTicketButton");
        QVERIFY(!button->isEnabled());
        // With no sale yet, the print button is disabled and F10 writes no file.
        QTest::keyClick(c.page, Qt::Key_F10); // nothing sold yet: nothing printed
        // The first receipt's file, numbered with six digits, in the Tickets folder of the
        // documents directory.
        const QString path = Paths::documentsDir() + QStringLiteral("/Tickets/ticket_000001.pdf");
        QVERIFY(!QFile::exists(path));

        c.addLine(QStringLiteral("riz"), QStringLiteral("2"), QStringLiteral("1000"), QStringLiteral("10"));
        Counter::retype(c.field("montantField"), QStringLiteral("2 000"));
        // 2 × 1000 less 10 % = 1800 total; 2000 handed over (grouped as "2 000") gives 200 change.
        QTest::keyClick(c.field("montantField"), Qt::Key_F9);
        QVERIFY(button->isEnabled());
        // The file exists right after validation only when printing is automatic; otherwise F10
        // writes it.
        QCOMPARE(QFile::exists(path), automatique);
        if (!automatique)
            QTest::keyClick(c.field("montantField"), Qt::Key_F10);
        QVERIFY(QFile::exists(path));
        QCOMPARE(toastText(c.page), QStringLiteral("Ticket enregistré : %1").arg(QDir::toNativeSeparators(path)));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const test::PdfProbe pdf(file.readAll());
        // PdfProbe's info text carries the page size in points; the width converts to millimetres
        // as points × 25.4 / 72, for example about 226.8 pt gives 80 mm.
        const QRegularExpressionMatch size
            = QRegularExpression(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)")).match(pdf.info());
        QVERIFY(size.hasMatch());
        QCOMPARE(qRound(size.captured(1).toDouble() * 25.4 / 72), largeur);
        // The extracted lines are joined and whitespace-collapsed, so each expected phrase can be
        // matched regardless of line breaks.
        const QString text = pdf.lines().join(QLatin1Char('\n')).simplified();
        for (const char* expected :
            { "Ticket N° 000001", "Caissier : Awa Ouédraogo", "Riz parfumé", "2 x 1 000 2 000", "Remise 10 % -200",
                "TOTAL 1 800 FCFA", "Montant versé 2 000 FCFA", "Monnaie rendue 200 FCFA", "Mode de paiement Espèces" })
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // The cashier's id is stored on both the sale and the payment, and the amount handed over
        // is kept on the sale.
        QCOMPARE(sql::scalar(QStringLiteral("SELECT userId FROM ventes")).toLongLong(), awa);
        QCOMPARE(test::exact(sql::scalar(QStringLiteral("SELECT montantVerse FROM ventes")).toDouble()), test::exact(2000));
        QCOMPARE(sql::scalar(QStringLiteral("SELECT userId FROM payments")).toLongLong(), awa);

        // The same receipt from the sale's details in the register.
        QVERIFY(QFile::remove(path));
        const Vente vente = VenteDB().getAllVentes().first();
        // The dialog gets the sale, no client, the total 1800, the sale's lines and the page's
        // product list; its own print button writes the receipt to the same path.
        VenteDetailsDialog details(
            c.page, vente, std::nullopt, 1800, VenteDB().getDetailsForVente(*vente.id), c.page->produits());
        QTest::mouseClick(details.findChild<QPushButton*>(QStringLiteral("printTicketButton")), Qt::LeftButton);
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        const QString reprinted = test::PdfProbe(again.readAll()).lines().join(QLatin1Char(' ')).simplified();
        QVERIFY2(reprinted.contains(QStringLiteral("Monnaie rendue 200 FCFA")), qPrintable(reprinted));
        // Logs out after the test, so the logged-in cashier does not carry over to later runs.
        AuthService::resetForTests();
    }
};

// Generates main(), which creates the application and runs every slot of the test class.
QTEST_MAIN(TestVenteComptoirePage)
#include "test_vente_comptoire_page.moc"
