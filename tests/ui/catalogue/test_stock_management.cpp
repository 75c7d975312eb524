/*
 * Exercises the purchase screen with QtTest. Each test seeds suppliers, products and stock entries
 * through FournisseurDB, ProduitDB and StockDB, shows a StockManagement screen, and works its
 * form, amount filters, sort controls and row actions. Besides the table and the KPI figures,
 * several checks read a product's stock back through a freshly loaded product screen, so they
 * follow how saving, editing and deleting an entry moves that stock. Confirmations are answered
 * ahead of time through Dialogs, and failures are provoked by dropping the stocks table after
 * loading.
 */
#include "catalogue/fournisseur_db.h"
#include "catalogue/produit_db.h"
#include "catalogue/stock_db.h"
#include "database/sql.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/catalogue/produit_management.h"
#include "ui/catalogue/stock_form_dialog.h"
#include "ui/catalogue/stock_management.h"
#include "ui/components/dialogs.h"
#include "ui/components/searchable_field.h"
#include "ui/ui_setup.h"
#include "util/clock.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::clickTableAction;
using velmora::test::columnTexts;
using velmora::test::kpiValue;
using velmora::test::labelText;
using velmora::test::toastText;
using velmora::test::visibleDialog;

namespace {
// Column indexes of stockTable in the order the table lays them out.
enum { ColId, ColDate, ColFournisseur, ColProduit, ColQuantite, ColPrixUnitaire, ColTotal, ColActions };

// Creates a supplier with fixed contact details and returns its id.
qint64 addFournisseur(const QString& nom)
{
    Fournisseur f;
    f.nom = nom;
    f.email = QStringLiteral("contact@exemple.bf");
    f.telephone = QStringLiteral("70 00 00 00");
    f.adresse = QStringLiteral("Ouagadougou");
    f.createdAt = Clock::now();
    return FournisseurDB().create(f);
}

// Stores a product with price 1000 and category id 1, without creating that category. The unit
// defaults to sac, and std::nullopt leaves it empty.
qint64 addProduit(const QString& nom, qint64 quantite, std::optional<QString> unite = QStringLiteral("sac"))
{
    Produit p;
    p.nom = nom;
    p.description = QStringLiteral("-");
    p.prix = 1000;
    p.quantiteEnStock = quantite;
    p.categorieId = 1;
    p.unite = std::move(unite);
    return ProduitDB().create(p);
}

// Stores a purchase entry directly, at nine o'clock on the given day, with createdAt at the same
// instant, so the day decides the date order. As the checks below show, writing an entry also
// raises the product's stock: 3 plus an entry of 2 reads 5 later.
qint64 addEntry(qint64 fournisseurId, qint64 produitId, qint64 quantite, qint64 prixUnitaire, int day)
{
    Stock s;
    s.fournisseurId = fournisseurId;
    s.produitId = produitId;
    s.quantite = quantite;
    s.prixUnitaire = prixUnitaire;
    s.dateEntree = QDateTime(QDate(2026, 12, day), QTime(9, 0));
    s.createdAt = s.dateEntree.toMSecsSinceEpoch();
    return StockDB().create(s);
}

// The product's quantity as the product screen shows it after its own load.
QString stockShownOnProductScreen()
{
    // Builds a separate product screen and loads it without showing it, so the text comes from the
    // database as that screen reads it. Column 4 is the stock column there; with any row count
    // other than one, the text names the count so a failed compare shows it.
    ProduitManagement produits;
    produits.loadData();
    auto* table = produits.findChild<DataTable*>(QStringLiteral("produitTable"));
    return table->rowCount() == 1 ? table->cellText(0, 4) : QStringLiteral("<%1 rows>").arg(table->rowCount());
}

// Finds the line edit by name, fails if it is missing, and retypes its text key by key so the
// screen's text-change handling runs.
void typeInto(QWidget* root, const QString& name, const QString& text)
{
    auto* edit = root->findChild<QLineEdit*>(name);
    QVERIFY2(edit, qPrintable(name));
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Clicks save and waits for the form to close, so it suits only saves that are expected to
// succeed.
void submit(StockFormDialog* dialog)
{
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!visibleDialog<StockFormDialog>());
}
} // namespace

class TestStockManagement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // init runs before each test and resets Dialogs, so answers and request counts start fresh.
    void initTestCase() { setupApplication(*qApp); }
    void init() { Dialogs::clear(); }

    void entriesMoveProductStock()
    {
        test::TestEnv env;
        addFournisseur(QStringLiteral("Sahel Distribution"));
        addProduit(QStringLiteral("Riz"), 3);
        // The seeded 3 sacs are the baseline for each stock change below.
        QCOMPARE(stockShownOnProductScreen(), QStringLiteral("3 sac"));

        StockManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 900 }));
        auto* table = screen.findChild<DataTable*>(QStringLiteral("stockTable"));
        QCOMPARE(labelText(table, QStringLiteral("emptyTitle")), QStringLiteral("Aucun achat enregistré"));

        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("addStockButton")), Qt::LeftButton);
        auto* dialog = visibleDialog<StockFormDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Enregistrer l'achat"));
        QCOMPARE(dialog->findChild<QComboBox*>(QStringLiteral("fournisseurCombo"))->currentText(),
            QStringLiteral("Sahel Distribution"));
        // Products show their unit in brackets in the combo, and both combos start on their only
        // entry.
        QCOMPARE(dialog->findChild<QComboBox*>(QStringLiteral("produitCombo"))->currentText(), QStringLiteral("Riz (sac)"));
        typeInto(dialog, QStringLiteral("quantiteField"), QStringLiteral("10"));
        typeInto(dialog, QStringLiteral("prixUnitaireField"), QStringLiteral("1500"));
        // The total updates as the fields are typed: 10 × 1500 = 15 000, with a space between
        // thousands.
        QCOMPARE(labelText(dialog, QStringLiteral("totalValue")), QStringLiteral("15 000 F"));
        submit(dialog);
        QCOMPARE(toastText(&screen), QStringLiteral("Achat enregistré avec succès"));
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->cellText(0, ColQuantite), QStringLiteral("10 sac"));
        QCOMPARE(table->cellText(0, ColTotal), QStringLiteral("15 000 F"));
        QCOMPARE(table->cellText(0, ColDate), QStringLiteral("15/12/2026"));
        // Saving the purchase adds its quantity to the product: 3 + 10 = 13.
        QCOMPARE(stockShownOnProductScreen(), QStringLiteral("13 sac"));

        // Moving the clock one hour on makes the edit's updatedAt distinct from the creation time.
        Clock::advance(3600 * 1000);
        QVERIFY(clickTableAction(table, 0, ColActions, QStringLiteral("edit")));
        dialog = visibleDialog<StockFormDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Modifier l'achat"));
        QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")),
            QStringLiteral("Modifier l'achat #%1").arg(screen.shownStock(0).id.value_or(0)));
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("quantiteField"))->text(), QStringLiteral("10"));
        typeInto(dialog, QStringLiteral("quantiteField"), QStringLiteral("4"));
        submit(dialog);
        QCOMPARE(toastText(&screen), QStringLiteral("Achat modifié avec succès"));
        // Editing replaces the old quantity instead of adding to it: 13 − 10 + 4 = 7.
        QCOMPARE(stockShownOnProductScreen(), QStringLiteral("7 sac"));
        const Stock edited = screen.shownStock(0);
        QCOMPARE(edited.updatedAt, Clock::nowMs());
        QCOMPARE(edited.dateEntree, QDateTime(QDate(2026, 12, 15), QTime(10, 15)));

        // With the next confirmation answered yes, deleting removes the entry and takes its 4 back
        // off the stock, leaving the original 3.
        Dialogs::setNextAnswer(true);
        QVERIFY(clickTableAction(table, 0, ColActions, QStringLiteral("delete")));
        QCOMPARE(Dialogs::lastRequest()->message, QStringLiteral("Voulez-vous vraiment supprimer cette entrée de stock ?"));
        QCOMPARE(toastText(&screen), QStringLiteral("Entrée de stock supprimée avec succès"));
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(stockShownOnProductScreen(), QStringLiteral("3 sac"));
    }

    void purchaseFigures()
    {
        test::TestEnv env;
        const qint64 f = addFournisseur(QStringLiteral("Sahel"));
        const qint64 p = addProduit(QStringLiteral("Riz"), 0);
        // Line totals are 2 × 500 = 1000, 4 × 500 = 2000 and 3 × 1500 = 4500. That gives a total
        // of 7500, an average of 2500 and a largest of 4500 over three purchases.
        addEntry(f, p, 2, 500, 1);
        addEntry(f, p, 4, 500, 3);
        addEntry(f, p, 3, 1500, 2);
        StockManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 900 }));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiTotal")), QStringLiteral("7 500 F"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiMoyenne")), QStringLiteral("2 500 F"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiPlusGros")), QStringLiteral("4 500 F"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiNombre")), QStringLiteral("3"));
        QVERIFY(!screen.findChild<QFrame*>(QStringLiteral("activeFiltersChip"))->isVisible());

        QTest::mouseClick(screen.findChild<QToolButton*>(QStringLiteral("advancedFiltersButton")), Qt::LeftButton);
        QVERIFY(screen.advancedFiltersShown());
        // The filters panel grows open over time, so the test waits until it is taller than 50
        // pixels before typing.
        QTRY_VERIFY(screen.findChild<QFrame*>(QStringLiteral("advancedFilters"))->height() > 50);
        // A minimum of 1500 keeps the 2000 and 4500 purchases: total 6500, average 3250, and the
        // active filters chip appears.
        typeInto(&screen, QStringLiteral("minAmountField"), QStringLiteral("1500"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiTotal")), QStringLiteral("6 500 F"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiMoyenne")), QStringLiteral("3 250 F"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiPlusGros")), QStringLiteral("4 500 F"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiNombre")), QStringLiteral("2"));
        QCOMPARE(labelText(&screen, QStringLiteral("countLabel")), QStringLiteral("2 achat(s) trouvé(s)"));
        QVERIFY(screen.findChild<QFrame*>(QStringLiteral("activeFiltersChip"))->isVisible());

        // A minimum that does not parse is ignored and brings back all three purchases; a maximum
        // that does not parse is ignored the same way.
        typeInto(&screen, QStringLiteral("minAmountField"), QStringLiteral("abc"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiNombre")), QStringLiteral("3"));
        typeInto(&screen, QStringLiteral("maxAmountField"), QStringLiteral("abc"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiNombre")), QStringLiteral("3"));
        // A maximum of 1000, with the minimum still unparsable, leaves only the 1000 purchase.
        typeInto(&screen, QStringLiteral("maxAmountField"), QStringLiteral("1000"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiTotal")), QStringLiteral("1 000 F"));

        // Clearing the filters empties both amount fields, restores the full figures and hides the
        // chip.
        QTest::mouseClick(screen.findChild<QToolButton*>(QStringLiteral("clearFiltersButton")), Qt::LeftButton);
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiTotal")), QStringLiteral("7 500 F"));
        QCOMPARE(screen.findChild<QLineEdit*>(QStringLiteral("minAmountField"))->text(), QString());
        QCOMPARE(screen.findChild<QLineEdit*>(QStringLiteral("maxAmountField"))->text(), QString());
        QVERIFY(!screen.findChild<QFrame*>(QStringLiteral("activeFiltersChip"))->isVisible());
    }

    void orderFiltersAndUnknownNames()
    {
        test::TestEnv env;
        const qint64 sahel = addFournisseur(QStringLiteral("Sahel"));
        const qint64 gone = addFournisseur(QStringLiteral("Disparu"));
        const qint64 riz = addProduit(QStringLiteral("Riz"), 0);
        const qint64 huile = addProduit(QStringLiteral("Huile"), 0, std::nullopt);
        // The entries fall on days 1, 5 and 3. Disparu is removed after its entry is written, so
        // e2 points at a supplier that no longer exists.
        const qint64 e1 = addEntry(sahel, riz, 1, 100, 1);
        const qint64 e2 = addEntry(gone, huile, 2, 100, 5);
        const qint64 e3 = addEntry(sahel, huile, 3, 100, 3);
        FournisseurDB().remove(gone);
        StockManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 900 }));
        auto* table = screen.findChild<DataTable*>(QStringLiteral("stockTable"));
        const auto ids = [&] { return columnTexts(table, ColId); };
        const auto id = [](qint64 v) { return QStringLiteral("#%1").arg(v); };
        // The default order is newest first, giving e2, e3, e1. e2 shows the unknown supplier
        // label, and Huile's missing unit shows as unité.
        QCOMPARE(ids(), (QStringList { id(e2), id(e3), id(e1) }));
        QCOMPARE(table->cellText(0, ColFournisseur), QStringLiteral("Fournisseur inconnu"));
        QCOMPARE(table->cellText(0, ColQuantite), QStringLiteral("2 unité"));

        // The order button flips the list to oldest first.
        QTest::mouseClick(screen.findChild<QToolButton*>(QStringLiteral("sortOrderButton")), Qt::LeftButton);
        QCOMPARE(ids(), (QStringList { id(e1), id(e3), id(e2) }));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiNombre")), QStringLiteral("3"));

        auto* search = screen.findChild<SearchableField*>(QStringLiteral("searchField"));
        // Search also matches the unknown supplier label shown for e2.
        QTest::keyClicks(search, QStringLiteral("inconnu"));
        QCOMPARE(ids(), QStringList { id(e2) });
        search->clear();

        auto* produitFilter = screen.findChild<QComboBox*>(QStringLiteral("produitFilter"));
        QCOMPARE(produitFilter->itemText(0), QStringLiteral("Tous les produits"));
        produitFilter->setCurrentIndex(produitFilter->findText(QStringLiteral("Huile")));
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the test emits it to make the screen apply the filter.
        Q_EMIT produitFilter->activated(produitFilter->currentIndex());
        // Filtering on Huile keeps e3 and e2, in the oldest-first order chosen earlier.
        QCOMPARE(ids(), (QStringList { id(e3), id(e2) }));
        auto* fournisseurFilter = screen.findChild<QComboBox*>(QStringLiteral("fournisseurFilter"));
        fournisseurFilter->setCurrentIndex(fournisseurFilter->findText(QStringLiteral("Sahel")));
        Q_EMIT fournisseurFilter->activated(fournisseurFilter->currentIndex());
        QCOMPARE(ids(), QStringList { id(e3) });
        QTest::keyClicks(search, QStringLiteral("zzz"));
        QVERIFY(table->isShowingEmptyState());
        QCOMPARE(labelText(table, QStringLiteral("emptyTitle")), QStringLiteral("Aucun achat trouvé"));
        // The empty-state button clears the search and resets both filters, bringing back all
        // three entries.
        QTest::mouseClick(table->findChild<QPushButton*>(QStringLiteral("emptyButton")), Qt::LeftButton);
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(fournisseurFilter->currentIndex(), 0);
        QCOMPARE(search->text(), QString());

        auto* sort = screen.findChild<QComboBox*>(QStringLiteral("sortCombo"));
        sort->setCurrentIndex(sort->findData(QStringLiteral("quantite")));
        Q_EMIT sort->activated(sort->currentIndex());
        QCOMPARE(ids(), (QStringList { id(e1), id(e2), id(e3) })); // ascending since the order was reversed

        // Editing the entry of the deleted supplier keeps pointing at it.
        QVERIFY(clickTableAction(table, 1, ColActions, QStringLiteral("edit")));
        auto* dialog = visibleDialog<StockFormDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QComboBox*>(QStringLiteral("fournisseurCombo"))->currentText(),
            QStringLiteral("Fournisseur inconnu"));
        submit(dialog);
        // Saving the untouched form must not move the entry to a supplier that still exists.
        QCOMPARE(StockDB().getStockById(e2)->fournisseurId, gone);
    }

    // Four refused forms: no supplier, no product, a unit price with decimals, and an empty
    // quantity. Each must give the same general toast and write no entry.
    void refusedForms_data()
    {
        QTest::addColumn<bool>("withFournisseur");
        QTest::addColumn<bool>("withProduit");
        QTest::addColumn<QString>("quantite");
        QTest::addColumn<QString>("prix");
        QTest::newRow("no supplier") << false << true << "10"
                                     << "1500";
        QTest::newRow("no product") << true << false << "10"
                                    << "1500";
        QTest::newRow("decimal unit price") << true << true << "3"
                                            << "1500.5";
        QTest::newRow("empty quantity") << true << true << ""
                                        << "1500";
    }
    void refusedForms()
    {
        QFETCH(bool, withFournisseur);
        QFETCH(bool, withProduit);
        QFETCH(QString, quantite);
        QFETCH(QString, prix);
        test::TestEnv env;
        if (withFournisseur)
            addFournisseur(QStringLiteral("Sahel"));
        if (withProduit)
            addProduit(QStringLiteral("Riz"), 3);
        StockManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 900 }));
        // std::nullopt opens the form for a new purchase, as the add button would.
        screen.showStockDialog(std::nullopt);
        auto* dialog = visibleDialog<StockFormDialog>();
        QVERIFY(dialog);
        typeInto(dialog, QStringLiteral("quantiteField"), quantite);
        typeInto(dialog, QStringLiteral("prixUnitaireField"), prix);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(toastText(dialog), QStringLiteral("Veuillez remplir tous les champs correctement"));
        QVERIFY(visibleDialog<StockFormDialog>());
        QVERIFY(StockDB().getAllStocks().isEmpty());
        // The form is cancelled here instead of going through submit, which expects the form to
        // close after saving.
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<StockFormDialog>());
    }

    void dataErrorsAreShown()
    {
        test::TestEnv env;
        const qint64 f = addFournisseur(QStringLiteral("Sahel"));
        const qint64 p = addProduit(QStringLiteral("Riz"), 3);
        addEntry(f, p, 2, 500, 1);
        StockManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 900 }));
        // Dropping the stocks table after loading makes save, delete and reload fail, while the
        // screen keeps its shown row.
        sql::exec(QStringLiteral("DROP TABLE stocks"));
        screen.showStockDialog(std::nullopt);
        auto* dialog = visibleDialog<StockFormDialog>();
        typeInto(dialog, QStringLiteral("quantiteField"), QStringLiteral("10"));
        typeInto(dialog, QStringLiteral("prixUnitaireField"), QStringLiteral("100"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(toastText(dialog).startsWith(QStringLiteral("Erreur: ")));
        QVERIFY(visibleDialog<StockFormDialog>());
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<StockFormDialog>());
        // the failed write left the product's stock as it was
        QCOMPARE(ProduitDB().getAllProduits().first().quantiteEnStock, 5);

        Dialogs::setNextAnswer(true);
        QVERIFY(clickTableAction(
            screen.findChild<DataTable*>(QStringLiteral("stockTable")), 0, ColActions, QStringLiteral("delete")));
        // A failed delete shows its own prefixed toast on the screen.
        QVERIFY(toastText(&screen).startsWith(QStringLiteral("Erreur lors de la suppression: ")));
        screen.loadData();
        QVERIFY(toastText(&screen).startsWith(QStringLiteral("Erreur lors du chargement des données: ")));
        // The failed reload leaves in place the one row loaded before the table was dropped.
        QCOMPARE(screen.shownCount(), 1);
    }

    void refusedDeletionChangesNothing()
    {
        test::TestEnv env;
        const qint64 f = addFournisseur(QStringLiteral("Sahel"));
        const qint64 p = addProduit(QStringLiteral("Riz"), 3);
        addEntry(f, p, 10, 500, 1);
        StockManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 900 }));
        Dialogs::setNextAnswer(false);
        QVERIFY(clickTableAction(
            screen.findChild<DataTable*>(QStringLiteral("stockTable")), 0, ColActions, QStringLiteral("delete")));
        // The confirmation is asked exactly once, and its no answer leaves the entry, the stock
        // and the shown row unchanged.
        QCOMPARE(Dialogs::requestCount(), 1);
        QCOMPARE(StockDB().getAllStocks().size(), 1);
        QCOMPARE(ProduitDB().getAllProduits().first().quantiteEnStock, 13); // the entry's 10 stay in stock
        QCOMPARE(screen.shownCount(), 1);
        QCOMPARE(toastText(&screen), QString());
    }
};

QTEST_MAIN(TestStockManagement)
#include "test_stock_management.moc"
