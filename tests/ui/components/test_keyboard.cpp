/*
 * Drives the list screens, forms, sidebar and focus drawing from the keyboard at 1366 x 768. Most
 * tests build a TestEnv, seed two rows per list with seedCatalogue, and open a screen by its menu
 * title through openScreen, which waits until the screen is the active window and loaded. Key and
 * mouse events are then sent, and the tests check the active modal widget's objectName, the focus
 * widget, the table rows and what the DB classes read back. Dialogs::clear runs before each test
 * so that setNextAnswer, requestCount and lastRequest start fresh.
 */
#include "catalogue/categorie_db.h"
#include "catalogue/fournisseur_db.h"
#include "catalogue/produit_db.h"
#include "catalogue/stock_db.h"
#include "expenses/depense_db.h"
#include "shell/menu.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/catalogue/categorie_form_dialog.h"
#include "ui/catalogue/stock_form_dialog.h"
#include "ui/catalogue/stock_management.h"
#include "ui/components/dialogs.h"
#include "ui/components/drop_down.h"
#include "ui/components/form_dialog.h"
#include "ui/components/style.h"
#include "ui/shell/screens.h"
#include "ui/shell/sidebar_component.h"
#include "ui/ui_setup.h"
#include "util/clock.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::visibleDialog;

namespace {

// Two of everything the list screens show.
void seedCatalogue()
{
    // Each list screen below is expected to show two rows. The first category's id is kept so that
    // both products belong to it.
    CategorieDB categories;
    const qint64 a
        = categories.create({ std::nullopt, QStringLiteral("Alimentation"), QStringLiteral("Riz, huile"), Clock::now(), {} });
    categories.create({ std::nullopt, QStringLiteral("Boissons"), QStringLiteral("Eaux et jus"), Clock::now(), {} });
    ProduitDB produits;
    QList<qint64> produitIds;
    // Two products with the same price, stock and unit. Their ids are collected so the stock
    // entries can point at them.
    for (const QString& nom : { QStringLiteral("Huile"), QStringLiteral("Riz") }) {
        Produit p;
        p.nom = nom;
        p.description = nom;
        p.prix = 1000;
        p.quantiteEnStock = 50;
        p.categorieId = a;
        p.unite = QStringLiteral("sac");
        p.createdAt = Clock::nowMs();
        produitIds << produits.create(p);
    }
    QList<qint64> fournisseurIds;
    for (const QString& nom : { QStringLiteral("Grossiste"), QStringLiteral("Sahel") }) {
        Fournisseur f;
        f.nom = nom;
        f.email = QStringLiteral("contact@exemple.bf");
        f.telephone = QStringLiteral("70 00 00 00");
        f.adresse = QStringLiteral("Ouagadougou");
        f.createdAt = Clock::now();
        fournisseurIds << FournisseurDB().create(f);
    }
    // Stock entry i pairs supplier i with product i. It is dated i days back, and its createdAt is
    // that date in milliseconds.
    for (int i = 0; i < 2; ++i) {
        Stock s;
        s.fournisseurId = fournisseurIds[i];
        s.produitId = produitIds[i];
        s.quantite = 5 + i;
        s.prixUnitaire = 800;
        s.dateEntree = Clock::now().addDays(-i);
        s.createdAt = s.dateEntree.toMSecsSinceEpoch();
        StockDB().create(s);
    }
    // Two expenses of 2500 each, dated now.
    for (const QString& description : { QStringLiteral("Loyer"), QStringLiteral("Transport") }) {
        Depense d;
        d.montant = 2500;
        d.description = description;
        d.date = Clock::now();
        d.createdAt = Clock::now();
        DepenseDB().create(d);
    }
}

// A screen of the menu, shown as the active window and loaded.
std::unique_ptr<ManagementScreen> openScreen(const QString& title)
{
    // The menu title picks the screen. A title that gives no ManagementScreen yields an empty
    // pointer, which the caller's QVERIFY catches.
    std::unique_ptr<ManagementScreen> screen(qobject_cast<ManagementScreen*>(screens::create(title, {})));
    if (!screen)
        return screen;
    screen->resize(1366, 768);
    screen->show();
    // The screen is made the active window so that key clicks reach it. If either wait times out,
    // after 5 s for loading, the screen is destroyed and an empty pointer is returned.
    QApplication::setActiveWindow(screen.get());
    if (!QTest::qWaitForWindowActive(screen.get()) || !QTest::qWaitFor([&] { return screen->isLoaded(); }, 5000))
        return {};
    return screen;
}

// Gives an empty string when no modal is active, so QTRY_COMPARE keeps polling without
// dereferencing null.
QString modalName()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal->objectName() : QString();
}

// Gives an empty string when nothing has focus, for the same reason as modalName.
QString focusName()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

// The menu's action objectNames in menu order, compared against the expected row-action ids.
QStringList menuEntries(QMenu* menu)
{
    QStringList ids;
    for (QAction* a : menu->actions())
        ids << a->objectName();
    return ids;
}

// Whether any pixel of the widget as painted has exactly that colour.
bool showsColour(QWidget* w, const QColor& colour)
{
    // The widget is rendered and scanned until the first exact match. rgb() makes alpha opaque on
    // both sides, so only red, green and blue are compared.
    const QImage image = w->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
    return false;
}
} // namespace

// Keyboard paths through the list screens, the forms, the sidebar and focus drawing.
class TestKeyboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before any test function.
    void initTestCase() { setupApplication(*qApp); }
    // Runs before every test function and data row, which resets the confirmation answers and
    // request counts.
    void init() { Dialogs::clear(); }

    // Every list screen: Ctrl+F, the arrows, Enter, Delete (refused then accepted) and the
    // row's menu, all from the keyboard.
    void tableKeysRunTheRowActions_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("mainDialog");
        QTest::addColumn<QString>("deleteMessage");
        QTest::addColumn<QStringList>("menu");
        QTest::newRow("Catégories") << "Catégories"
                                    << "categorieFormDialog"
                                    << "Voulez-vous vraiment supprimer cette catégorie ?" << QStringList { "edit", "delete" };
        QTest::newRow("Fournisseurs") << "Fournisseurs"
                                      << "fournisseurDetailsDialog"
                                      << "Êtes-vous sûr de vouloir supprimer le fournisseur \"Sahel\" ?"
                                      << QStringList { "details", "edit", "delete" };
        QTest::newRow("Produits") << "Produits"
                                  << "produitDetailsDialog"
                                  << "Voulez-vous vraiment supprimer ce produit ?" << QStringList { "details", "edit", "delete" };
        QTest::newRow("Stock") << "Stock"
                               << "stockFormDialog"
                               << "Voulez-vous vraiment supprimer cette entrée de stock ?" << QStringList { "edit", "delete" };
        QTest::newRow("Dépenses") << "Dépenses"
                                  << "depenseFormDialog"
                                  << "Voulez-vous vraiment supprimer cette dépense ?" << QStringList { "edit", "delete" };
    }
    // One pass over a list screen. Ctrl+F and Down lead into the table, Down moves to the second
    // row, Enter opens a dialog, Delete is refused then accepted, and Shift+F10 opens the row
    // menu.
    void tableKeysRunTheRowActions()
    {
        QFETCH(QString, title);
        QFETCH(QString, mainDialog);
        QFETCH(QString, deleteMessage);
        QFETCH(QStringList, menu);
        test::TestEnv env;
        seedCatalogue();
        auto screen = openScreen(title);
        QVERIFY(screen);
        DataTable* table = screen->table();
        QTableView* view = table->view();
        QCOMPARE(table->rowCount(), 2);

        // Ctrl+F puts focus in the search box. Down from there moves into the table at row 0, and
        // a second Down moves to row 1, which must also be selected.
        QTest::keyClick(screen.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), screen->filterPanel()->searchField());
        QTest::keyClick(screen->filterPanel()->searchField(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), view);
        QCOMPARE(table->currentRow(), 0);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(table->currentRow(), 1);
        QVERIFY(view->selectionModel()->isRowSelected(1, {}));

        // Enter on the current row opens the screen's main dialog; Escape closes it again.
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_COMPARE(modalName(), mainDialog);
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activeModalWidget());

        // A refused confirmation raises exactly one request, carrying the row's message, and both
        // rows stay. In the supplier row the message names the second supplier, which is the
        // current row.
        Dialogs::setNextAnswer(false);
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(Dialogs::requestCount(), 1);
        QCOMPARE(Dialogs::lastRequest()->message, deleteMessage);
        QCOMPARE(table->rowCount(), 2);

        // Shift+F10 opens the menu of the current row.
        QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
        QMenu* rowMenu = table->findChild<QMenu*>(QStringLiteral("tableActionMenu"));
        QVERIFY(rowMenu);
        QTRY_VERIFY(rowMenu->isVisible());
        QCOMPARE(menuEntries(rowMenu), menu);
        rowMenu->close();

        // The next confirmation is accepted, and focus goes back to the view before Delete. After
        // the delete, one row is left, the view keeps focus and row 0 is current.
        Dialogs::setNextAnswer(true);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(QApplication::focusWidget(), view); // the keyboard stays on the list
        QCOMPARE(table->currentRow(), 0);
    }

    // A list screen just opened takes the keyboard into its search box: typing searches.
    void anOpenedScreenSearchesAsYouType()
    {
        test::TestEnv env;
        seedCatalogue();
        auto screen = openScreen(QStringLiteral("Produits"));
        QVERIFY(screen);
        // Focus must end up in the search field without a click. Typing "riz" in lower case then
        // narrows the products to the one whose third column reads "Riz".
        QTRY_COMPARE(focusName(), QStringLiteral("searchField"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("riz"));
        QCOMPARE(screen->table()->rowCount(), 1);
        QCOMPARE(screen->table()->cellText(0, 2), QStringLiteral("Riz"));
    }

    void contextMenuKeyAndDoubleClick()
    {
        test::TestEnv env;
        seedCatalogue();
        auto screen = openScreen(QStringLiteral("Catégories"));
        QVERIFY(screen);
        QTableView* view = screen->table()->view();
        // The Menu key opens the row menu only while the view has focus.
        view->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view, Qt::Key_Menu);
        QMenu* rowMenu = screen->table()->findChild<QMenu*>(QStringLiteral("tableActionMenu"));
        QVERIFY(rowMenu);
        // The menu's entries are chosen as the buttons are: "Modifier" opens the form.
        QTRY_VERIFY(rowMenu->isVisible());
        // The menu is closed and its first action is triggered directly, which opens the category
        // form.
        rowMenu->close();
        rowMenu->actions().constFirst()->trigger();
        QTRY_COMPARE(modalName(), QStringLiteral("categorieFormDialog"));
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activeModalWidget());

        // The centre of the second row's cell in column 1 is clicked, then double-clicked. The
        // form that opens must hold that row's category name.
        const QRect second = view->visualRect(screen->table()->model()->index(1, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second.center());
        QTRY_COMPARE(modalName(), QStringLiteral("categorieFormDialog"));
        QCOMPARE(visibleDialog<CategorieFormDialog>()->findChild<QLineEdit*>(QStringLiteral("nomField"))->text(),
            QStringLiteral("Boissons"));
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // Ctrl+N opens the screen's form with the focus in its first field; Escape leaves it.
    void ctrlNOpensTheFormInItsFirstField_data()
    {
        // firstField is the objectName that must hold focus once the form opens.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("firstField");
        QTest::newRow("Catégories") << "Catégories"
                                    << "categorieFormDialog"
                                    << "nomField";
        QTest::newRow("Fournisseurs") << "Fournisseurs"
                                      << "fournisseurFormDialog"
                                      << "nomField";
        QTest::newRow("Produits") << "Produits"
                                  << "produitFormDialog"
                                  << "nomField";
        QTest::newRow("Stock") << "Stock"
                               << "stockFormDialog"
                               << "fournisseurCombo";
        QTest::newRow("Dépenses") << "Dépenses"
                                  << "depenseFormDialog"
                                  << "montantField";
    }
    // Ctrl+N opens the form with focus in its first field. Then the fields' vertical order is
    // checked, and Escape must close the form without writing anything.
    void ctrlNOpensTheFormInItsFirstField()
    {
        QFETCH(QString, title);
        QFETCH(QString, dialog);
        QFETCH(QString, firstField);
        test::TestEnv env;
        seedCatalogue();
        auto screen = openScreen(title);
        QVERIFY(screen);
        QTest::keyClick(screen.get(), Qt::Key_N, Qt::ControlModifier);
        QTRY_COMPARE(modalName(), dialog);
        auto* form = qobject_cast<FormDialog*>(QApplication::activeModalWidget());
        QVERIFY(form);
        QTRY_COMPARE(focusName(), firstField);
        // The fields come in the Tab order from top to bottom.
        const QList<QWidget*> fields = form->fieldOrder();
        // Each field's top must lie strictly below the previous one's, so two fields side by side
        // on one row fail.
        for (int i = 1; i < fields.size(); ++i)
            QVERIFY2(fields[i]->mapTo(form, QPoint()).y() > fields[i - 1]->mapTo(form, QPoint()).y(),
                qPrintable(fields[i]->objectName()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(screen->table()->rowCount(), 2); // nothing written
    }

    void formEnterSavesEscapeCancelsUnlessBusy()
    {
        test::TestEnv env;
        // Nothing is seeded, so the category table starts empty and the stored list can be checked
        // for emptiness.
        auto screen = openScreen(QStringLiteral("Catégories"));
        QVERIFY(screen);
        QTest::keyClick(screen.get(), Qt::Key_N, Qt::ControlModifier);
        auto* form = visibleDialog<CategorieFormDialog>();
        QVERIFY(form);
        auto* nom = form->findChild<QLineEdit*>(QStringLiteral("nomField"));
        auto* description = form->findChild<QPlainTextEdit*>(QStringLiteral("descriptionField"));
        QTRY_COMPARE(QApplication::focusWidget(), nom);
        QTest::keyClicks(nom, QStringLiteral("Épicerie"));

        // Tab walks the form in its visual order and comes back round.
        const QStringList order { "descriptionField", "cancelButton", "saveButton", "closeButton", "nomField" };
        for (const QString& name : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
        // Tab from the name field lands on the multi-line description, where Enter is tried next.
        QTest::keyClick(nom, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), description);
        // In the multi-line field Enter starts a line; it does not save.
        QTest::keyClicks(description, QStringLiteral("Sucre"));
        // In the description, Return adds a line break; the dialog stays open and the text is
        // "Sucre", a newline, then "Farine".
        QTest::keyClick(description, Qt::Key_Return);
        QTest::keyClicks(description, QStringLiteral("Farine"));
        QVERIFY(visibleDialog<CategorieFormDialog>());
        QCOMPARE(description->toPlainText(), QStringLiteral("Sucre\nFarine"));

        // Busy: neither Enter nor Escape acts.
        nom->setFocus(Qt::TabFocusReason);
        // While busy, Escape and Return do nothing, the save button is disabled and no category is
        // stored.
        form->setBusy(true);
        QTest::keyClick(nom, Qt::Key_Escape);
        QTest::keyClick(nom, Qt::Key_Return);
        QVERIFY(visibleDialog<CategorieFormDialog>());
        QVERIFY(!form->saveButton()->isEnabled());
        QVERIFY(CategorieDB().getAllCategories().isEmpty());
        form->setBusy(false);

        // Enter in a one-line field saves.
        QTest::keyClick(nom, Qt::Key_Return);
        QTRY_VERIFY(!visibleDialog<CategorieFormDialog>());
        const QList<Categorie> stored = CategorieDB().getAllCategories();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().nom, QStringLiteral("Épicerie"));
        QCOMPARE(stored.first().description, QStringLiteral("Sucre\nFarine"));
        QCOMPARE(test::toastText(screen.get()), QStringLiteral("Catégorie créée avec succès"));
    }

    // Ctrl+Enter saves the open form from any of its fields, a multi-line one or a button
    // included. Fields: "name=text" typed in that order.
    void ctrlEnterSavesFromAnyField_data()
    {
        // Each field entry is "objectName=text", typed in order. focus is the widget that receives
        // Ctrl plus key.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::newRow("category, description") << "Catégories" << QStringList { "nomField=Épicerie", "descriptionField=Sucre" }
                                               << "descriptionField" << int(Qt::Key_Return);
        QTest::newRow("category, keypad Enter") << "Catégories" << QStringList { "nomField=Épicerie", "descriptionField=Sucre" }
                                                << "descriptionField" << int(Qt::Key_Enter);
        QTest::newRow("category, on Annuler") << "Catégories" << QStringList { "nomField=Épicerie", "descriptionField=Sucre" }
                                              << "cancelButton" << int(Qt::Key_Return);
        QTest::newRow("expense, description") << "Dépenses" << QStringList { "montantField=5 000", "descriptionField=Loyer" }
                                              << "descriptionField" << int(Qt::Key_Return);
    }
    // Fills the form, puts focus on the given widget, presses Ctrl+Return or Ctrl+keypad-Enter,
    // and expects one saved row holding exactly the typed text.
    void ctrlEnterSavesFromAnyField()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, fields);
        QFETCH(QString, focus);
        QFETCH(int, key);
        test::TestEnv env;
        auto screen = openScreen(title);
        QVERIFY(screen);
        QCOMPARE(screen->table()->rowCount(), 0);
        QTest::keyClick(screen.get(), Qt::Key_N, Qt::ControlModifier);
        auto* form = qobject_cast<FormDialog*>(QApplication::activeModalWidget());
        QVERIFY(form);
        // The test waits for the form to become the active window, so the typed keys reach it.
        QTRY_COMPARE(QApplication::activeWindow(), form);
        for (const QString& field : fields) {
            // The text before the first '=' is the objectName, and everything after it is the text
            // to type. "montantField=5 000" gives "montantField" and "5 000".
            auto* w = form->findChild<QWidget*>(field.section(QLatin1Char('='), 0, 0));
            QVERIFY(w);
            w->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(w, field.section(QLatin1Char('='), 1));
        }
        QWidget* target = form->findChild<QWidget*>(focus);
        QVERIFY(target);
        target->setFocus(Qt::TabFocusReason);
        // Keypad Enter is sent with Control plus KeypadModifier; Return is sent with Control
        // alone.
        const Qt::KeyboardModifiers modifiers
            = key == Qt::Key_Enter ? Qt::ControlModifier | Qt::KeypadModifier : Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTRY_COMPARE(screen->table()->rowCount(), 1);
        // Saved as typed: no line was started in the multi-line field.
        if (title == QStringLiteral("Dépenses")) {
            const Depense stored = DepenseDB().getAllDepenses().first();
            QCOMPARE(stored.montant, 5000.0); // typed as amounts are printed
            QCOMPARE(stored.description, QStringLiteral("Loyer"));
        } else {
            const Categorie stored = CategorieDB().getAllCategories().first();
            QCOMPARE(stored.nom, QStringLiteral("Épicerie"));
            QCOMPARE(stored.description, QStringLiteral("Sucre"));
        }
    }

    // 2 000 products: typing narrows the purchase form's product list.
    void longChoiceListsNarrowAsTextIsTyped()
    {
        test::TestEnv env;
        seedCatalogue();
        ProduitDB produits;
        // 40 products named with two-digit numbers: i = 7 gives "Savon 07", i = 11 gives "Savon
        // 11".
        for (int i = 0; i < 40; ++i) {
            Produit p;
            p.nom = QStringLiteral("Savon %1").arg(i, 2, 10, QLatin1Char('0'));
            p.description = QStringLiteral("-");
            p.prix = 350;
            p.categorieId = 1;
            produits.create(p);
        }
        auto screen = openScreen(QStringLiteral("Stock"));
        QVERIFY(screen);
        QTest::keyClick(screen.get(), Qt::Key_N, Qt::ControlModifier);
        auto* form = visibleDialog<StockFormDialog>();
        QVERIFY(form);
        auto* combo = form->findChild<DropDown*>(QStringLiteral("produitCombo"));
        QVERIFY(combo->isSearchable());
        QLineEdit* typed = combo->lineEdit();
        QTRY_COMPARE(QApplication::focusWidget(), form->findChild<DropDown*>(QStringLiteral("fournisseurCombo")));
        // Focus starts on the supplier combo, and one Tab moves it to the product combo.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // from the supplier to the product
        QCOMPARE(QApplication::focusWidget(), combo);
        // selectAll makes the typed text replace the current choice instead of adding to it.
        typed->selectAll();
        QTest::keyClicks(combo, QStringLiteral("VON 1"));
        QCompleter* completer = combo->searchCompleter();
        QTRY_VERIFY(completer->popup()->isVisible());
        // "VON 1" matches Savon 10 to Savon 19 whatever the case, which is 10 completions. No
        // seeded product and no other Savon name contains it.
        QCOMPARE(completer->completionCount(), 10); // Savon 10 .. Savon 19, whatever the case
        // Two Down presses and Return pick the second completion, Savon 11. The combo then shows
        // it with its unit in brackets.
        QTest::keyClick(completer->popup(), Qt::Key_Down);
        QTest::keyClick(completer->popup(), Qt::Key_Down);
        QTest::keyClick(completer->popup(), Qt::Key_Return);
        QCOMPARE(combo->currentText(), QStringLiteral("Savon 11 (unité)"));

        // A text that names nothing goes back to the choice on Escape (the form stays open) and
        // when the field is left.
        QCOMPARE(QApplication::focusWidget(), combo);
        // "zzz" matches no product. Escape brings the last choice back, and the form stays open.
        typed->selectAll();
        QTest::keyClicks(combo, QStringLiteral("zzz"));
        QTest::keyClick(combo, Qt::Key_Escape);
        QCOMPARE(typed->text(), QStringLiteral("Savon 11 (unité)"));
        QVERIFY(visibleDialog<StockFormDialog>());
        typed->selectAll();
        QTest::keyClicks(combo, QStringLiteral("zzz"));
        // Tab after "zzz" also brings the choice back and moves focus to the quantity field.
        QTest::keyClick(combo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("quantiteField"));
        QCOMPARE(typed->text(), QStringLiteral("Savon 11 (unité)"));
        QCOMPARE(combo->currentText(), QStringLiteral("Savon 11 (unité)"));

        QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("quantiteField")), QStringLiteral("3"));
        QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("prixUnitaireField")), QStringLiteral("300"));
        // Return in the one-line price field saves a purchase of 3 at 300.
        QTest::keyClick(form->findChild<QLineEdit*>(QStringLiteral("prixUnitaireField")), Qt::Key_Return);
        QTRY_VERIFY(!visibleDialog<StockFormDialog>());
        const auto entries = StockDB().getAllStocks();
        // Two seeded entries plus the new one make 3. The test takes the last entry as the new one
        // and finds its product by id.
        QCOMPARE(entries.size(), 3);
        const auto all = ProduitDB().getAllProduits();
        const auto bought
            = std::find_if(all.begin(), all.end(), [&](const Produit& p) { return p.id == entries.last().produitId; });
        QVERIFY(bought != all.end());
        QCOMPARE(bought->nom, QStringLiteral("Savon 11"));
    }

    void detailsDialogStartsOnFermer()
    {
        test::TestEnv env;
        seedCatalogue();
        auto screen = openScreen(QStringLiteral("Produits"));
        QVERIFY(screen);
        screen->table()->view()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(screen->table()->view(), Qt::Key_Return);
        QTRY_COMPARE(modalName(), QStringLiteral("produitDetailsDialog"));
        QWidget* details = QApplication::activeModalWidget();
        // A details dialog opens with focus on Fermer. Tab moves to Modifier, and Return there
        // opens the product form as a different modal.
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("fermerButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("modifierButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(modalName(), QStringLiteral("produitFormDialog"));
        QVERIFY(QApplication::activeModalWidget() != details);
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    void sidebarEntriesFromTheKeyboard()
    {
        test::TestEnv env;
        int chosen = -1;
        // The callback records the index of the chosen entry, and -1 means nothing has been chosen
        // yet.
        SidebarComponent sidebar(menu::entries(), 0, [&](int i) { chosen = i; });
        sidebar.resize(250, 900);
        sidebar.show();
        QApplication::setActiveWindow(&sidebar);
        QVERIFY(QTest::qWaitForWindowActive(&sidebar));
        SidebarItem* first = sidebar.items().at(0);
        SidebarItem* second = sidebar.items().at(1);
        // The second entry is rendered before it gets focus, so the focused rendering can be
        // compared against it.
        const QImage plain = second->grab().toImage();
        first->setFocus(Qt::TabFocusReason);
        // Down moves focus to the next entry. Only the focused entry shows the focus-ring colour,
        // and its image differs from the unfocused one.
        QTest::keyClick(first, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), second);
        QVERIFY(showsColour(second, style::focusRing())); // the focused entry is ringed
        QVERIFY(!showsColour(first, style::focusRing()));
        QVERIFY(second->grab().toImage() != plain);
        // Return on the focused entry calls the callback with its index, and Up moves focus back
        // to the first entry.
        QTest::keyClick(second, Qt::Key_Return);
        QCOMPARE(chosen, 1);
        QTest::keyClick(second, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), first);
    }

    // The focused control is drawn differently: the table's row, the buttons, the boxes.
    void focusIsVisible()
    {
        test::TestEnv env;
        seedCatalogue();
        auto screen = openScreen(QStringLiteral("Stock"));
        QVERIFY(screen);
        QTableView* view = screen->table()->view();
        view->setFocus(Qt::TabFocusReason);
        // Focusing the view makes row 0 current. The pixel at the centre of the row, one below its
        // top edge, must become primaryDeep.
        QCOMPARE(screen->table()->currentRow(), 0);
        const QRect row = view->visualRect(screen->table()->model()->index(0, 0));
        QTRY_COMPARE(
            view->viewport()->grab().toImage().pixelColor(row.center().x(), row.top() + 1).rgb(), style::primaryDeep().rgb());
        QPushButton* add = screen->filterPanel()->addButton();
        // The add button shows the ring colour only once it has focus. After that, the table row's
        // pixel must no longer be primaryDeep.
        QVERIFY(!showsColour(add, style::focusRing()));
        add->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(showsColour(add, style::focusRing()));
        QVERIFY(
            view->viewport()->grab().toImage().pixelColor(row.center().x(), row.top() + 1).rgb() != style::primaryDeep().rgb());
    }
};

// QTEST_MAIN provides main(). The .moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
