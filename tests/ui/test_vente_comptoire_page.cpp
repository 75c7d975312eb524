/*
 * Drives the counter-sale page the way a cashier would. Counter seeds two clients and three
 * products, puts the page in a window of its own and waits for it to load; retype and addLine then
 * fill the entry fields with key events. The tests read the cart table, the fields and the toast,
 * and check the database through VenteDB, PaymentDB and the probe helpers for sales, lines, stock
 * and payments. The expectations treat 15 December 2026 as today, and a line's total is quantity ×
 * price × (1 − discount/100).
 */
#include "catalogue_gui.h"
#include "sales_gui.h"
#include "support/db_probe.h"
#include "support/exact.h"
#include "support/test_env.h"
#include "ui/components/autocomplete_field.h"
#include "ui/components/date_button.h"
#include "ui/components/drop_down.h"
#include "ui/pages/vente_comptoire_page.h"
#include "ui/ui_setup.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::columnTexts;
using velmora::test::toastText;

namespace {

// Cart columns; the row actions sit in the column after ColTotal, which removeAndEditLines reaches
// as ColTotal + 1.
enum { ColPosition, ColProduit, ColQuantite, ColPrix, ColReduction, ColTotal };

// The counter in a window of its own, loaded, with a shop of two clients and three products.
class Counter {
public:
    Counter()
    {
        // Clients and products are written before the page exists, so its load picks them up; the
        // first of each becomes its default selection.
        awa = test::addClient(QStringLiteral("Awa Traoré"), QStringLiteral("70 00 00 01"));
        // This client has empty contact fields, so its label shows "Aucun contact".
        sansContact = test::addClient(QStringLiteral("Issa Kaboré"), QString(), QString());
        riz = test::addProduit(QStringLiteral("Riz parfumé"), 1000, 10);
        huile = test::addProduit(QStringLiteral("Huile"), 500, 20, QStringLiteral("bidon"));
        // The stock levels 10, 20 and 5 are what sales lower, e.g. Riz goes from 10 to 10 − 3 = 7
        // in fullCounterSale.
        sucre = test::addProduit(QStringLiteral("Sucre"), 750, 5, QString());
        // The page is added through window's layout, so window, destroyed with Counter, deletes
        // it.
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new VenteComptoirePage;
        layout->addWidget(page);
        window.resize(1300, 800);
        window.show();
        window.activateWindow();
        // Waits up to 5000 ms each for the page to load and the window to become active; the
        // result is kept for each test to QVERIFY.
        loaded = QTest::qWaitFor([this] { return page->isLoaded(); }, 5000) && QTest::qWaitForWindowActive(&window);
    }

    // Looks children up by object name; findChild returns null when no child matches.
    template <typename T> T* find(const char* name) const { return page->findChild<T*>(QString::fromLatin1(name)); }
    AutocompleteField* clientField() const { return find<AutocompleteField>("clientField"); }
    AutocompleteField* produitField() const { return find<AutocompleteField>("produitField"); }
    QLineEdit* field(const char* name) const { return find<QLineEdit>(name); }
    DataTable* cart() const { return find<DataTable>("cartTable"); }
    QString total() const { return find<QLabel>("totalLabel")->text(); }

    // Types as a person would, one key per character (accents included).
    static void retype(QLineEdit* field, const QString& text)
    {
        field->setFocus(Qt::OtherFocusReason);
        // Selecting everything first makes the typed text replace the old value; for empty text,
        // Delete clears the selection instead.
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_A, QString(ch), Qt::NoModifier);
    }

    // Types the search in the product field, chooses the first offered product with Enter, then
    // enters quantity, price (when given) and discount and presses Enter in the discount box.
    void addLine(const QString& search, const QString& quantite, const QString& prix = {}, const QString& reduction = {})
    {
        retype(produitField(), search);
        // Enter takes the first product offered for the search.
        QTest::keyClick(produitField(), Qt::Key_Return);
        retype(field("quantiteField"), quantite);
        if (!prix.isEmpty())
            retype(field("prixField"), prix);
        if (!reduction.isEmpty())
            retype(field("reductionField"), reduction);
        // The focus moves to the discount box even when no discount was typed, so that Enter there
        // adds the line.
        field("reductionField")->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field("reductionField"), Qt::Key_Return);
    }

    QWidget window;
    VenteComptoirePage* page = nullptr;
    bool loaded = false;
    // Ids assigned by the database, used to check a sale's client, its lines and stock levels.
    qint64 awa = 0, sansContact = 0, riz = 0, huile = 0, sucre = 0;
};

} // namespace

class TestVenteComptoirePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupApplication(*qApp); }

    // Pick a client, add two products, one of them twice with a discount, validate: exactly one
    // sale, its lines, the stock lowered and one payment noted with the mode and the note.
    void fullCounterSale()
    {
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        // The first client and product are selected once loaded.
        QCOMPARE(c.clientField()->text(), QStringLiteral("Awa Traoré • 70 00 00 01"));
        // A product label reads name • price FCFA / unit.
        QCOMPARE(c.produitField()->text(), QStringLiteral("Riz parfumé • 1000 FCFA / sac"));
        QCOMPARE(c.field("prixField")->text(), QStringLiteral("1000"));
        // The cart is empty, so validation is off.
        QVERIFY(!c.find<QPushButton>("validateButton")->isEnabled());
        // Choosing the selected product again writes its price again.
        Counter::retype(c.field("prixField"), QStringLiteral("950"));
        c.produitField()->setFocus();
        QTest::keyClick(c.produitField(), Qt::Key_Down);
        QTest::keyClick(c.produitField(), Qt::Key_Return);
        QCOMPARE(c.field("prixField")->text(), QStringLiteral("1000"));
        QVERIFY(c.cart()->isShowingEmptyState());

        // The lowercase search "issa" still offers Issa Kaboré, and only that client.
        Counter::retype(c.clientField(), QStringLiteral("issa"));
        QCOMPARE(c.clientField()->offeredLabels(), QStringList { QStringLiteral("Issa Kaboré • Aucun contact") });
        QTest::keyClick(c.clientField(), Qt::Key_Return);
        QCOMPARE(c.clientField()->text(), QStringLiteral("Issa Kaboré • Aucun contact"));

        c.addLine(QStringLiteral("riz"), QStringLiteral("2"));
        // The amount handed over takes the first line's total, 2 × 1000 = 2000.
        QCOMPARE(c.field("montantField")->text(), QStringLiteral("2000"));
        QCOMPARE(c.produitField()->text(), QString()); // entry reset, focus back in the product field
        QCOMPARE(c.field("prixField")->text(), QStringLiteral("0"));
        QCOMPARE(c.field("quantiteField")->text(), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), c.produitField());
        c.addLine(QStringLiteral("huile"), QStringLiteral("3"));
        QCOMPARE(c.field("montantField")->text(), QStringLiteral("2000")); // a typed amount stays
        // Riz again merges into its existing line: quantity 2 + 1 = 3, and the new price 900 and
        // discount 10 replace the old ones, so 3 × 900 × 0.9 = 2430. Huile stays at 3 × 500 =
        // 1500, and the total is 3930.
        c.addLine(QStringLiteral("riz"), QStringLiteral("1"), QStringLiteral("900"), QStringLiteral("10"));

        QCOMPARE(columnTexts(c.cart(), ColProduit), (QStringList { "Riz parfumé", "Huile" }));
        QCOMPARE(columnTexts(c.cart(), ColPosition), (QStringList { "1", "2" }));
        QCOMPARE(columnTexts(c.cart(), ColQuantite), (QStringList { "3", "3" }));
        QCOMPARE(columnTexts(c.cart(), ColPrix), (QStringList { "900 FCFA", "500 FCFA" }));
        QCOMPARE(columnTexts(c.cart(), ColReduction), (QStringList { "10 %", "0 %" }));
        QCOMPARE(columnTexts(c.cart(), ColTotal), (QStringList { "2430 FCFA", "1500 FCFA" }));
        QCOMPARE(c.total(), QStringLiteral("3930 FCFA"));

        c.find<DropDown>("modeCombo")->setCurrentText(QStringLiteral("Mobile Money"));
        // The note is typed with spaces around it; the payment note shows it trimmed, after the
        // mode.
        Counter::retype(c.field("noteField"), QStringLiteral("  livré  "));
        Counter::retype(c.field("montantField"), QStringLiteral("3930"));
        QTest::mouseClick(c.find<QPushButton>("validateButton"), Qt::LeftButton);
        QCOMPARE(toastText(c.page), QStringLiteral("Vente comptoir enregistrée avec succès."));

        const QList<Vente> ventes = VenteDB().getAllVentes();
        QCOMPARE(ventes.size(), 1);
        QCOMPARE(ventes.first().clientId, c.sansContact);
        QCOMPARE(test::exact(ventes.first().total), test::exact(3930));
        // With no day picked, the sale carries the current time.
        QCOMPARE(ventes.first().date, Clock::now());
        const QList<VenteDetail> lines = VenteDB().getDetailsForVente(*ventes.first().id);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).produitId, c.riz);
        QCOMPARE(lines.at(0).quantite, qint64(3));
        QCOMPARE(test::exact(lines.at(0).prixUnitaire), test::exact(900));
        QCOMPARE(test::exact(lines.at(0).total), test::exact(2430));
        QCOMPARE(lines.at(1).produitId, c.huile);
        // Stock drops by the quantities sold: Riz 10 − 3 = 7 and Huile 20 − 3 = 17, while Sucre,
        // not sold, stays at 5.
        QCOMPARE(test::stockOf(c.riz), qint64(7));
        QCOMPARE(test::stockOf(c.huile), qint64(17));
        QCOMPARE(test::stockOf(c.sucre), qint64(5));
        const QList<Payment> payments = PaymentDB().getAllPayments();
        QCOMPARE(payments.size(), 1);
        QCOMPARE(test::exact(payments.first().amount), test::exact(3930));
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
        // The product label is left selected, so the next typing or scan replaces it.
        QCOMPARE(c.produitField()->selectedText(), c.produitField()->text());
        QCOMPARE(c.total(), QStringLiteral("0 FCFA"));
    }

    void nothingHandedOverWritesNoPayment()
    {
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        c.addLine(QStringLiteral("sucre"), QStringLiteral("2"));
        // Sucre, 2 × 750 = 1500, becomes the amount handed over.
        QCOMPARE(c.field("montantField")->text(), QStringLiteral("1500"));
        Counter::retype(c.field("montantField"), QStringLiteral("0"));
        // Handing over 0 still saves the sale and its line and lowers stock from 5 to 3, but
        // writes no payment row.
        QTest::mouseClick(c.find<QPushButton>("validateButton"), Qt::LeftButton);
        QCOMPARE(toastText(c.page), QStringLiteral("Vente comptoir enregistrée avec succès."));
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), qint64(1));
        QCOMPARE(test::rowCount(QStringLiteral("vente_details")), qint64(1));
        QCOMPARE(test::rowCount(QStringLiteral("payments")), qint64(0));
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
        // Captures the database state so that it can be compared after the failed save.
        const QString before = test::snapshot();
        // The failure fires only when Huile's line is inserted, after the sale row and Riz's line;
        // an unchanged snapshot afterwards shows that those earlier writes were undone too.
        test::injectFailure(QStringLiteral("BEFORE INSERT ON vente_details WHEN NEW.produitId = %1").arg(c.huile));

        QTest::mouseClick(c.find<QPushButton>("validateButton"), Qt::LeftButton);
        QCOMPARE(toastText(c.page), QStringLiteral("Erreur lors de l'enregistrement de la vente."));
        QCOMPARE(test::snapshot(), before);
        QCOMPARE(c.page->cart().size(), 2);
        QCOMPARE(columnTexts(c.cart(), ColTotal), (QStringList { "2000 FCFA", "500 FCFA" }));
        QCOMPARE(c.field("montantField")->text(), QStringLiteral("2000"));
        QCOMPARE(c.field("noteField")->text(), QStringLiteral("acompte"));
        QCOMPARE(c.find<DropDown>("modeCombo")->currentText(), QStringLiteral("Chèque"));
        // The page must leave its saving state so that the button can be pressed again.
        QVERIFY(!c.page->isSaving());
        QVERIFY(c.find<QPushButton>("validateButton")->isEnabled());

        // Once the injected failure is gone, the same cart saves with both its lines.
        test::dropFailure();
        QTest::mouseClick(c.find<QPushButton>("validateButton"), Qt::LeftButton);
        QCOMPARE(toastText(c.page), QStringLiteral("Vente comptoir enregistrée avec succès."));
        QCOMPARE(test::rowCount(QStringLiteral("vente_details")), qint64(2));
    }

    void entryMessages_data()
    {
        QTest::addColumn<QString>("product"); // typed in the product field, empty: none chosen
        QTest::addColumn<QString>("quantite");
        QTest::addColumn<QString>("prix");
        QTest::addColumn<QString>("reduction");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("lineTotal"); // when added
        // Rows with a message expect the line to be refused; rows with a lineTotal expect exactly
        // one line with that total.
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
        // The discount is clamped: 1 × 1000 × (1 − 100/100) = 0.
        QTest::newRow("discount 150 counts as 100") << "riz"
                                                    << "1"
                                                    << ""
                                                    << "150" << QString() << "0 FCFA";
        QTest::newRow("discount -5 counts as 0") << "riz"
                                                 << "1"
                                                 << ""
                                                 << "-5" << QString() << "1000 FCFA";
        // A comma decimal is accepted: 3 × 500 × (1 − 0.125) = 1312.5.
        QTest::newRow("discount 12,5") << "huile"
                                       << "3"
                                       << ""
                                       << "12,5" << QString() << "1312.5 FCFA";
    }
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
            // With no product chosen the add button is off, but Enter in the price field still
            // tries to add, which brings up the message.
            Counter::retype(c.produitField(), QStringLiteral("Riz parfumé")); // not a whole label: no product
            QVERIFY(!c.find<QPushButton>("addButton")->isEnabled());
            Counter::retype(c.field("quantiteField"), quantite);
            Counter::retype(c.field("prixField"), prix);
            QTest::keyClick(c.field("prixField"), Qt::Key_Return);
        } else {
            c.addLine(product, quantite, prix, reduction);
        }
        // An empty message marks a row that adds one line; otherwise the toast must show the
        // message and the cart stay empty.
        if (message.isEmpty()) {
            QCOMPARE(columnTexts(c.cart(), ColTotal), QStringList { lineTotal });
        } else {
            QCOMPARE(toastText(c.page), message);
            QCOMPARE(c.page->cart().size(), 0);
        }
    }

    void clientMustBeChosen()
    {
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        c.addLine(QStringLiteral("riz"), QStringLiteral("1"));
        Counter::retype(c.clientField(), QStringLiteral("Awa Traoré"));
        QTest::keyClick(c.clientField(), Qt::Key_Escape); // closes the list: the text is no whole label
        // selected() gives the chosen client's index, −1 when none is chosen.
        QCOMPARE(c.clientField()->selected(), -1);
        QTest::mouseClick(c.find<QPushButton>("validateButton"), Qt::LeftButton);
        QCOMPARE(toastText(c.page), QStringLiteral("Veuillez sélectionner un client."));
        // Without a chosen client, no sale row is written.
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), qint64(0));

        // Typing a whole label selects its client.
        Counter::retype(c.clientField(), QStringLiteral("Issa Kaboré • Aucun contact"));
        // Index 1 is Issa, the second client added.
        QCOMPARE(c.clientField()->selected(), 1);
        Counter::retype(c.produitField(), QStringLiteral("zzz"));
        // A search with no match offers a single placeholder entry.
        QCOMPARE(c.produitField()->offeredLabels(), QStringList { QStringLiteral("Aucun résultat") });
    }

    // A code scanned twice, each followed by Enter, gives one line of quantity 2; the focus
    // stays in the product field; an unknown code adds nothing.
    void scannedBarcodes()
    {
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        // The code is Huile's id in base 10, zero-padded to 8 digits; an id of 2 would give
        // 00000002.
        const QString code = QStringLiteral("%1").arg(c.huile, 8, 10, QLatin1Char('0'));
        // Once loaded, the first product's label waits in the focused field, selected: a scan replaces it.
        QCOMPARE(QApplication::focusWidget(), c.produitField());
        QCOMPARE(c.produitField()->selectedText(), c.produitField()->text());
        for (int i = 0; i < 2; ++i) {
            // keyClicks types over the selected label, replacing it as a scanner would.
            QTest::keyClicks(c.produitField(), code);
            QTest::keyClick(c.produitField(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), c.produitField());
            QCOMPARE(c.produitField()->text(), QString());
        }
        QCOMPARE(c.page->cart().size(), 1);
        // Both scans land on one line: 2 × 500 = 1000.
        QCOMPARE(columnTexts(c.cart(), ColQuantite), QStringList { "2" });
        QCOMPARE(columnTexts(c.cart(), ColTotal), QStringList { "1000 FCFA" });

        // A scan keeps the line's own price and discount.
        c.page->editLine(0);
        Counter::retype(c.field("prixField"), QStringLiteral("450"));
        Counter::retype(c.field("reductionField"), QStringLiteral("10"));
        QTest::keyClick(c.field("reductionField"), Qt::Key_Return);
        QTest::keyClicks(c.produitField(), code);
        QTest::keyClick(c.produitField(), Qt::Key_Return);
        // The third scan adds one to the line, quantity 3, keeping its 450 and 10 %.
        QCOMPARE(columnTexts(c.cart(), ColQuantite), QStringList { "3" });
        QCOMPARE(columnTexts(c.cart(), ColPrix), QStringList { "450 FCFA" });
        QCOMPARE(columnTexts(c.cart(), ColReduction), QStringList { "10 %" });

        QTest::keyClicks(c.produitField(), QStringLiteral("00009999"));
        QTest::keyClick(c.produitField(), Qt::Key_Return);
        // An unknown code shows a message and leaves the cart and the focus as they were.
        QCOMPARE(toastText(c.page), QStringLiteral("Aucun produit pour ce code-barres: 00009999."));
        QCOMPARE(c.page->cart().size(), 1);
        QCOMPARE(columnTexts(c.cart(), ColQuantite), QStringList { "3" });
        QCOMPARE(QApplication::focusWidget(), c.produitField());
    }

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
        // The shortcut works with the focus in the product field. The amount handed over was set
        // to the line's 1000, so a payment row is written as well.
        QTest::keyClick(c.produitField(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(toastText(c.page), QStringLiteral("Vente comptoir enregistrée avec succès."));
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), qint64(1));
        QCOMPARE(test::rowCount(QStringLiteral("payments")), qint64(1));
        // With an empty cart the shortcut does nothing.
        QTest::keyClick(c.produitField(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(test::rowCount(QStringLiteral("ventes")), qint64(1));
    }

    // Removing lines lowers the amount handed over to the total; removing the last sets it to 0.
    // Editing a line puts it back into the entry; Delete on a cart row removes it.
    void removeAndEditLines()
    {
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        c.addLine(QStringLiteral("riz"), QStringLiteral("1"));
        c.addLine(QStringLiteral("huile"), QStringLiteral("2"));
        // The total is 1000 + 2 × 500 = 2000, and 1800 is typed as handed over.
        Counter::retype(c.field("montantField"), QStringLiteral("1800"));
        // Deleting the Riz row leaves a total of 1000, below the 1800 handed over, so the amount
        // drops to 1000.
        QVERIFY(test::clickTableAction(c.cart(), 0, ColTotal + 1, QStringLiteral("delete")));
        QCOMPARE(columnTexts(c.cart(), ColProduit), QStringList { "Huile" });
        QCOMPARE(c.field("montantField")->text(), QStringLiteral("1000"));

        // Editing takes the line out of the cart, so the amount falls to 0 and the entry fields
        // take its product, quantity 2 and price 500.
        QVERIFY(test::clickTableAction(c.cart(), 0, ColTotal + 1, QStringLiteral("edit")));
        QCOMPARE(c.page->cart().size(), 0);
        QCOMPARE(c.field("montantField")->text(), QStringLiteral("0"));
        QCOMPARE(c.produitField()->text(), QStringLiteral("Huile • 500 FCFA / bidon"));
        QCOMPARE(c.field("quantiteField")->text(), QStringLiteral("2"));
        QCOMPARE(c.field("prixField")->text(), QStringLiteral("500"));
        QCOMPARE(QApplication::focusWidget(), c.field("quantiteField"));
        // The typed 4 replaces the 2, so the edit leaves the quantity text selected. Enter re-adds
        // the line, and the amount becomes 4 × 500 = 2000.
        QTest::keyClicks(c.field("quantiteField"), QStringLiteral("4"));
        QTest::keyClick(c.field("quantiteField"), Qt::Key_Return);
        QCOMPARE(columnTexts(c.cart(), ColQuantite), QStringList { "4" });
        QCOMPARE(c.field("montantField")->text(), QStringLiteral("2000"));

        c.cart()->view()->setFocus();
        c.cart()->setCurrentRow(0);
        // Delete acts on the table's current row, so the view has the focus and row 0 is set
        // current first.
        QTest::keyClick(c.cart()->view(), Qt::Key_Delete);
        QCOMPARE(c.page->cart().size(), 0);
        QVERIFY(!c.find<QPushButton>("validateButton")->isEnabled());
    }

    // A day picked in the calendar becomes the sale's date at 00:00.
    void pickedDayIsTheSaleDate()
    {
        test::TestEnv env;
        Counter c;
        QVERIFY(c.loaded);
        auto* date = c.find<DateButton>("dateButton");
        // The button starts on today's date.
        QCOMPARE(date->text(), QStringLiteral("15/12/2026"));
        date->openCalendar();
        QVERIFY(date->calendar());
        QCOMPARE(date->calendar()->minimumDate(), QDate(2024, 1, 1));
        QCOMPARE(date->calendar()->maximumDate(), QDate(2028, 1, 1));
        // The calendar's clicked signal is emitted directly, as a click on that day would emit it.
        Q_EMIT date->calendar()->clicked(QDate(2026, 12, 3));
        QCOMPARE(date->text(), QStringLiteral("03/12/2026"));
        c.addLine(QStringLiteral("riz"), QStringLiteral("1"));
        QTest::keyClick(c.produitField(), Qt::Key_F9);
        // F9 validates, and the sale is stored at midnight of the picked day.
        QCOMPARE(VenteDB().getAllVentes().first().date, QDateTime(QDate(2026, 12, 3), QTime(0, 0)));
        // After the save, the sale date returns to the current time.
        QCOMPARE(c.page->saleDate(), Clock::now());
    }
};

QTEST_MAIN(TestVenteComptoirePage)
#include "test_vente_comptoire_page.moc"
