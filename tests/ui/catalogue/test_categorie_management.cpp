/*
 * Drives the category screen through its real widgets: creating, editing and deleting through the
 * form dialog and row actions, rejecting blank fields, searching and resetting from the empty
 * state, sorting from the drop-down and the order button, and showing messages once the categories
 * table has been dropped. Dialogs::clear() runs before each test, and Dialogs::setNextAnswer
 * decides the answer each delete click gets, so no real confirmation box appears. fillForm works
 * only after the add or edit button has opened the dialog. The date assertions rely on the clock
 * reading 15/12/2026 when a test starts.
 */
#include "catalogue/categorie_db.h"
#include "catalogue/produit_db.h"
#include "database/sql.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/catalogue/categorie_form_dialog.h"
#include "ui/catalogue/categorie_management.h"
#include "ui/catalogue/produit_management.h"
#include "ui/components/dialogs.h"
#include "ui/components/searchable_field.h"
#include "ui/ui_setup.h"
#include "util/clock.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::clickTableAction;
using velmora::test::columnTexts;
using velmora::test::shownMessage;
using velmora::test::toastText;
using velmora::test::visibleDialog;

namespace {
// Column indexes of categorieTable, in display order; ColActions holds the edit and delete
// buttons.
enum { ColId, ColNom, ColDescription, ColCreatedAt, ColActions };

// Opens the form from the screen and fills it; returns the dialog, still open.
CategorieFormDialog* fillForm(const QString& nom, const QString& description)
{
    // Returns null when no category dialog is the active modal widget, so callers check the result
    // with QVERIFY before clicking.
    auto* dialog = visibleDialog<CategorieFormDialog>();
    if (!dialog)
        return nullptr;
    auto* nomField = dialog->findChild<QLineEdit*>(QStringLiteral("nomField"));
    auto* descriptionField = dialog->findChild<QPlainTextEdit*>(QStringLiteral("descriptionField"));
    // Cleared first because keyClicks appends to the current text, which in edit mode is the
    // existing name.
    nomField->clear();
    QTest::keyClicks(nomField, nom);
    descriptionField->setPlainText(description);
    return dialog;
}
} // namespace

class TestCategorieManagement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupApplication(*qApp); }
    // Resets Dialogs before each test, so lastRequest and the queued answer come only from this
    // test.
    void init() { Dialogs::clear(); }

    void createEditDeleteAndOrder()
    {
        test::TestEnv env;
        CategorieManagement screen;
        QVERIFY(test::showLoaded(screen, { 1200, 800 }));
        auto* table = screen.findChild<DataTable*>(QStringLiteral("categorieTable"));
        QVERIFY(table->isShowingEmptyState());
        QCOMPARE(test::labelText(table, QStringLiteral("emptyTitle")), QStringLiteral("Aucune catégorie enregistrée"));

        auto* add = screen.findChild<QPushButton*>(QStringLiteral("addCategorieButton"));
        // The names mix an accented capital, a lowercase start and a plain capital to exercise the
        // name ordering.
        for (const QString& name : { QStringLiteral("Épicerie"), QStringLiteral("alimentation"), QStringLiteral("Boissons") }) {
            QTest::mouseClick(add, Qt::LeftButton);
            CategorieFormDialog* dialog = fillForm(name, QStringLiteral("Rayon ") + name);
            QVERIFY(dialog);
            QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Créer la catégorie"));
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
            QTRY_VERIFY(!visibleDialog<CategorieFormDialog>());
            QCOMPARE(toastText(&screen), QStringLiteral("Catégorie créée avec succès"));
            // Moves the clock one minute forward, so the three categories get distinct creation
            // times on the same day.
            Clock::advance(60000);
        }
        // The default order matches comparing character codes: B (66) before a (97) before É
        // (201), so the lowercase name sits between the two capitals.
        QCOMPARE(columnTexts(table, ColNom), (QStringList { "Boissons", "alimentation", "Épicerie" }));
        QCOMPARE(test::labelText(&screen, QStringLiteral("countLabel")), QStringLiteral("3 catégorie(s)"));
        QCOMPARE(table->cellText(0, ColCreatedAt), QStringLiteral("15/12/2026"));

        auto* order = screen.findChild<QToolButton*>(QStringLiteral("sortOrderButton"));
        QTest::mouseClick(order, Qt::LeftButton);
        QCOMPARE(columnTexts(table, ColNom), (QStringList { "Épicerie", "alimentation", "Boissons" }));
        // The second click restores the default order, which the row indexes used below rely on.
        QTest::mouseClick(order, Qt::LeftButton);

        // Edit "alimentation" into "Zeste": it moves between the capitals and the accented name.
        Clock::pin(QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
        // Row 1 is alimentation in the default order.
        QVERIFY(clickTableAction(table, 1, ColActions, QStringLiteral("edit")));
        auto* dialog = visibleDialog<CategorieFormDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("nomField"))->text(), QStringLiteral("alimentation"));
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Modifier la catégorie"));
        // Shows - because the category has never been modified.
        QCOMPARE(test::labelText(dialog, QStringLiteral("updatedAtValue")), QStringLiteral("-"));
        fillForm(QStringLiteral("Zeste"), QStringLiteral("Agrumes"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<CategorieFormDialog>());
        QCOMPARE(toastText(&screen), QStringLiteral("Catégorie modifiée avec succès"));
        QCOMPARE(columnTexts(table, ColNom), (QStringList { "Boissons", "Zeste", "Épicerie" }));
        QCOMPARE(table->cellText(1, ColDescription), QStringLiteral("Agrumes"));
        // Editing keeps the original creation date, while the pinned 20/12/2026 becomes the
        // modification date, checked when the dialog reopens.
        QCOMPARE(table->cellText(1, ColCreatedAt), QStringLiteral("15/12/2026"));

        QVERIFY(clickTableAction(table, 1, ColActions, QStringLiteral("edit")));
        dialog = visibleDialog<CategorieFormDialog>();
        QVERIFY(dialog);
        QCOMPARE(test::labelText(dialog, QStringLiteral("updatedAtValue")), QStringLiteral("20/12/2026"));
        QCOMPARE(test::labelText(dialog, QStringLiteral("createdAtValue")), QStringLiteral("15/12/2026"));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<CategorieFormDialog>());

        // Refusing the confirmation keeps the row; accepting removes it.
        Dialogs::setNextAnswer(false);
        // Row 0 is Boissons; with a refusal queued, the click must leave all three rows.
        QVERIFY(clickTableAction(table, 0, ColActions, QStringLiteral("delete")));
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(Dialogs::lastRequest()->title, QStringLiteral("Suppression"));
        QCOMPARE(Dialogs::lastRequest()->message, QStringLiteral("Voulez-vous vraiment supprimer cette catégorie ?"));
        Dialogs::setNextAnswer(true);
        QVERIFY(clickTableAction(table, 0, ColActions, QStringLiteral("delete")));
        QCOMPARE(columnTexts(table, ColNom), (QStringList { "Zeste", "Épicerie" }));
        QCOMPARE(toastText(&screen), QStringLiteral("Catégorie supprimée avec succès"));
        // The deletion reached the database, not only the table on screen.
        QCOMPARE(CategorieDB().getAllCategories().size(), 2);
    }

    void blankFieldsWriteNothing()
    {
        test::TestEnv env;
        CategorieManagement screen;
        QVERIFY(test::showLoaded(screen, { 1000, 700 }));
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("addCategorieButton")), Qt::LeftButton);
        // Three spaces count as a blank name, so both required-field messages appear and nothing
        // is written.
        CategorieFormDialog* dialog = fillForm(QStringLiteral("   "), QString());
        QVERIFY(dialog);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(shownMessage(dialog, QStringLiteral("nomError")), QStringLiteral("Le nom est requis"));
        QCOMPARE(shownMessage(dialog, QStringLiteral("descriptionError")), QStringLiteral("La description est requise"));
        QVERIFY(visibleDialog<CategorieFormDialog>());
        QVERIFY(CategorieDB().getAllCategories().isEmpty());
        // The dialog stays open after the rejected save and has to be closed explicitly.
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<CategorieFormDialog>());
    }

    void searchAndReset()
    {
        test::TestEnv env;
        CategorieDB db;
        // Creates thirteen categories, Rayon B to Rayon N ('A' plus 1 to 13), with ids 1 to 13.
        for (int i = 1; i <= 13; ++i)
            db.create(
                { std::nullopt, QStringLiteral("Rayon %1").arg(QChar(u'A' + i)), QStringLiteral("Allée"), Clock::now(), {} });
        CategorieManagement screen;
        QVERIFY(test::showLoaded(screen, { 1000, 700 }));
        auto* table = screen.findChild<DataTable*>(QStringLiteral("categorieTable"));
        auto* search = screen.findChild<SearchableField*>(QStringLiteral("searchField"));
        // Among ids 1 to 13, the names and the descriptions, only id 12 contains 12, so one row
        // remains; its id is shown as #12 without padding.
        QTest::keyClicks(search, QStringLiteral("12"));
        QCOMPARE(columnTexts(table, ColId), QStringList { "#12" });
        // keyClicks appends, making the query 12x, which matches nothing and switches the table to
        // its search empty state.
        QTest::keyClicks(search, QStringLiteral("x"));
        QVERIFY(table->isShowingEmptyState());
        QCOMPARE(test::labelText(table, QStringLiteral("emptyTitle")),
            QStringLiteral("Aucune catégorie ne correspond à votre recherche"));
        // The empty-state button clears the search box and brings back all 13 rows.
        QTest::mouseClick(table->findChild<QPushButton*>(QStringLiteral("emptyButton")), Qt::LeftButton);
        QCOMPARE(search->text(), QString());
        QCOMPARE(table->rowCount(), 13);
    }

    void deletedCategoryShowsNotAvailable()
    {
        test::TestEnv env;
        CategorieDB categories;
        // The returned id links the product created below to this category.
        const qint64 used
            = categories.create({ std::nullopt, QStringLiteral("Boissons"), QStringLiteral("x"), Clock::now(), {} });
        ProduitDB().create(
            { std::nullopt, QStringLiteral("Jus"), QStringLiteral("x"), 500, 3, used, {}, {}, {}, QStringLiteral("L"), {} });
        CategorieManagement screen;
        QVERIFY(test::showLoaded(screen, { 1000, 700 }));
        Dialogs::setNextAnswer(true);
        // The category is deleted even though a product still refers to it.
        QVERIFY(clickTableAction(
            screen.findChild<DataTable*>(QStringLiteral("categorieTable")), 0, ColActions, QStringLiteral("delete")));
        QVERIFY(categories.getAllCategories().isEmpty());
        ProduitManagement produits;
        // loadData() is called directly; the product screen is never shown.
        produits.loadData();
        auto* table = produits.findChild<DataTable*>(QStringLiteral("produitTable"));
        // Column 5 of produitTable holds the product's category, shown as N/A once that category
        // is gone.
        QCOMPARE(table->cellText(0, 5), QStringLiteral("N/A"));
    }

    void failuresAreShown()
    {
        test::TestEnv env;
        CategorieDB db;
        db.create({ std::nullopt, QStringLiteral("Boissons"), QStringLiteral("x"), Clock::now(), {} });
        CategorieManagement screen;
        QVERIFY(test::showLoaded(screen, { 1000, 700 }));
        // The table disappears under the screen: every operation now fails.
        sql::exec(QStringLiteral("DROP TABLE categories"));
        Dialogs::setNextAnswer(true);
        auto* table = screen.findChild<DataTable*>(QStringLiteral("categorieTable"));
        QVERIFY(clickTableAction(table, 0, ColActions, QStringLiteral("delete")));
        QVERIFY(toastText(&screen).startsWith(QStringLiteral("Erreur lors de la suppression: ")));
        // The failed delete leaves the row in place.
        QCOMPARE(table->rowCount(), 1);

        // The edit dialog still opens with the table gone; only its save fails.
        QVERIFY(clickTableAction(table, 0, ColActions, QStringLiteral("edit")));
        auto* dialog = visibleDialog<CategorieFormDialog>();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(visibleDialog<CategorieFormDialog>());
        // Form errors are anchored to the dialog, which stays open, whereas delete and load errors
        // are anchored to the screen.
        QVERIFY(toastText(dialog).startsWith(QStringLiteral("Erreur lors de la modification de la catégorie: ")));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<CategorieFormDialog>());

        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("addCategorieButton")), Qt::LeftButton);
        dialog = fillForm(QStringLiteral("Neuve"), QStringLiteral("x"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // The creation error is compared whole: unlike the other messages, it carries no detail
        // after its text.
        QCOMPARE(toastText(dialog), QStringLiteral("Erreur lors de la création de la catégorie"));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<CategorieFormDialog>());

        // Reloading directly runs the load error path without showing the screen again.
        screen.loadCategories();
        QVERIFY(toastText(&screen).startsWith(QStringLiteral("Erreur lors du chargement des données: ")));
        QCOMPARE(table->rowCount(), 1); // the previous list stays
    }

    // The "Trier par" drop-down, driven from the keyboard, and the order button.
    void sortDropDownOrdersTheList()
    {
        test::TestEnv env;
        CategorieDB db;
        const QDateTime now = Clock::now();
        // Created on the day pinned: ids 1, 2, 3 on days -3, -1, -2.
        for (const auto& [nom, days] : { std::pair { "Zeste", -3 }, std::pair { "Abricot", -1 }, std::pair { "Mangue", -2 } }) {
            Clock::pin(now.addDays(days));
            db.create({ std::nullopt, QString::fromLatin1(nom), QStringLiteral("x"), Clock::now(), {} });
        }
        // Pins the clock back to the starting time before the screen reads the list.
        Clock::pin(now);
        CategorieManagement screen;
        QVERIFY(test::showLoaded(screen, { 1000, 700 }));
        auto* table = screen.findChild<DataTable*>(QStringLiteral("categorieTable"));
        auto* sort = screen.findChild<QComboBox*>(QStringLiteral("sortCombo"));
        QCOMPARE(columnTexts(table, ColNom), (QStringList { "Abricot", "Mangue", "Zeste" }));
        QCOMPARE(sort->currentText(), QStringLiteral("Trier par Nom"));

        sort->setFocus();
        // Arrow keys on the focused combo change its selection, and the list reorders on each
        // change.
        QTest::keyClick(sort, Qt::Key_Down);
        QCOMPARE(sort->currentText(), QStringLiteral("Trier par ID"));
        // By id: Zeste (1), Abricot (2), Mangue (3).
        QCOMPARE(columnTexts(table, ColNom), (QStringList { "Zeste", "Abricot", "Mangue" }));
        QTest::keyClick(sort, Qt::Key_Down);
        QCOMPARE(sort->currentText(), QStringLiteral("Trier par Date"));
        // By date the oldest comes first: Zeste at -3 days, Mangue at -2, Abricot at -1.
        QCOMPARE(columnTexts(table, ColNom), (QStringList { "Zeste", "Mangue", "Abricot" }));
        QTest::mouseClick(screen.findChild<QToolButton*>(QStringLiteral("sortOrderButton")), Qt::LeftButton);
        // The order button reverses the date order to newest first.
        QCOMPARE(columnTexts(table, ColNom), (QStringList { "Abricot", "Mangue", "Zeste" }));
        // The search keeps the chosen order.
        QTest::keyClicks(screen.findChild<SearchableField*>(QStringLiteral("searchField")), QStringLiteral("e"));
        // Only Mangue and Zeste contain e, and they keep the newest-first date order.
        QCOMPARE(columnTexts(table, ColNom), (QStringList { "Mangue", "Zeste" }));
    }
};

QTEST_MAIN(TestCategorieManagement)
#include "test_categorie_management.moc"
