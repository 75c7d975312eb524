/*
 * Exercises the product catalogue screen with QtTest. Each test seeds categories and products
 * through CategorieDB, ProduitDB or raw SQL, shows a ProduitManagement screen, and then drives its
 * table and its create, edit, details and label dialogs as a user would. Checks cover what the
 * widgets show (field errors, toasts, table cells, KPI figures, empty states) and what ProduitDB
 * holds afterwards. File picks and confirmations are answered ahead of time through Dialogs, and
 * printing is captured through PrintModule's handler. Database failures are provoked by dropping
 * the products table after the screen has loaded.
 */
#include "catalogue/categorie_db.h"
#include "catalogue/produit_db.h"
#include "database/sql.h"
#include "documents/print_module.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/catalogue/etiquettes_dialog.h"
#include "ui/catalogue/produit_details_dialog.h"
#include "ui/catalogue/produit_form_dialog.h"
#include "ui/catalogue/produit_image.h"
#include "ui/catalogue/produit_management.h"
#include "ui/components/dialogs.h"
#include "ui/components/searchable_field.h"
#include "ui/components/style.h"
#include "ui/ui_setup.h"
#include "util/clock.h"
#include "util/paths.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::clickTableAction;
using velmora::test::columnTexts;
using velmora::test::kpiValue;
using velmora::test::labelText;
using velmora::test::shownMessage;
using velmora::test::toastText;
using velmora::test::visibleDialog;

namespace {
// Column indexes of produitTable in the order the table lays them out; the cell and action lookups
// below use them.
enum { ColId, ColImage, ColNom, ColPrix, ColStock, ColCategorie, ColActions };

// Creates a category with a placeholder description and the current clock, returning the new id
// that products point at through categorieId.
qint64 addCategorie(const QString& nom)
{
    return CategorieDB().create({ std::nullopt, nom, QStringLiteral("-"), Clock::now(), {} });
}

// Stores a product straight through ProduitDB, bypassing the form. The unit defaults to kg, and
// passing std::nullopt leaves it empty so the screen's fallback unit word shows. The description
// is built from the name, and createdAt takes the clock in milliseconds.
qint64 addProduit(
    const QString& nom, double prix, qint64 quantite, qint64 categorieId, std::optional<QString> unite = QStringLiteral("kg"))
{
    Produit p;
    p.nom = nom;
    p.description = QStringLiteral("Description de ") + nom;
    p.prix = prix;
    p.quantiteEnStock = quantite;
    p.categorieId = categorieId;
    p.unite = std::move(unite);
    p.createdAt = Clock::nowMs();
    return ProduitDB().create(p);
}

// Finds the field by object name, trying a line edit first and a plain text area second; any other
// case fails the test and names the missing field.
void fill(QWidget* dialog, const QString& name, const QString& text)
{
    if (auto* line = dialog->findChild<QLineEdit*>(name)) {
        // The line edit is emptied and then typed into key by key, so the dialog sees the same
        // edits a user would make; a plain text area takes the whole text at once.
        line->clear();
        QTest::keyClicks(line, text);
    } else if (auto* area = dialog->findChild<QPlainTextEdit*>(name)) {
        area->setPlainText(text);
    } else {
        QFAIL(qPrintable(QStringLiteral("no field ") + name));
    }
}

// Opens the empty creation form by clicking the add button, and returns the form now on screen, or
// null if none appeared.
ProduitFormDialog* openCreateForm(ProduitManagement& screen)
{
    QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("addProduitButton")), Qt::LeftButton);
    return visibleDialog<ProduitFormDialog>();
}

// Cancels the form and waits until it is gone, so no form is left open for a later visibleDialog
// lookup.
void closeForm(ProduitFormDialog* dialog)
{
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!visibleDialog<ProduitFormDialog>());
}
} // namespace

class TestProduitManagement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // initTestCase applies the application setup once; init runs before each test and resets
    // Dialogs, so queued answers, file names and request counts do not carry over.
    void initTestCase() { setupApplication(*qApp); }
    void init() { Dialogs::clear(); }

    // Each row is a form that must be refused: the three typed values, then the message expected
    // under each field, where an empty message means that field shows no error.
    void invalidFormWritesNothing_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("prix");
        QTest::addColumn<QString>("quantite");
        QTest::addColumn<QString>("nomMessage");
        QTest::addColumn<QString>("prixMessage");
        QTest::addColumn<QString>("quantiteMessage");
        QTest::newRow("empty name, abc price") << ""
                                               << "abc"
                                               << "3"
                                               << "Le nom est requis"
                                               << "Veuillez saisir un prix valide"
                                               << "";
        // A price of only spaces gets the required message rather than the invalid one, and 1.5 is
        // refused as a quantity, so quantities must be whole numbers.
        QTest::newRow("blank price, decimal quantity") << "Riz"
                                                       << "  "
                                                       << "1.5"
                                                       << ""
                                                       << "Le prix est requis"
                                                       << "Veuillez saisir une quantité valide";
    }
    void invalidFormWritesNothing()
    {
        QFETCH(QString, nom);
        QFETCH(QString, prix);
        QFETCH(QString, quantite);
        test::TestEnv env;
        addCategorie(QStringLiteral("Alimentation"));
        ProduitManagement screen;
        QVERIFY(test::showLoaded(screen, { 1200, 800 }));
        ProduitFormDialog* dialog = openCreateForm(screen);
        QVERIFY(dialog);
        // The save button's label tells the creation form apart from the edit form, which reads
        // "Modifier le produit".
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Créer le produit"));
        fill(dialog, QStringLiteral("nomField"), nom);
        fill(dialog, QStringLiteral("descriptionField"), QStringLiteral("Sac"));
        fill(dialog, QStringLiteral("prixField"), prix);
        fill(dialog, QStringLiteral("quantiteField"), quantite);
        fill(dialog, QStringLiteral("uniteField"), QStringLiteral("kg"));
        // After a refused save the dialog stays open and no row is written, whatever mix of errors
        // the row holds.
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTEST(shownMessage(dialog, QStringLiteral("nomError")), "nomMessage");
        QTEST(shownMessage(dialog, QStringLiteral("prixError")), "prixMessage");
        QTEST(shownMessage(dialog, QStringLiteral("quantiteError")), "quantiteMessage");
        // Description and category were valid, so they must show no message; an error in one field
        // must not spill into the others.
        QCOMPARE(shownMessage(dialog, QStringLiteral("descriptionError")), QString());
        QCOMPARE(shownMessage(dialog, QStringLiteral("categorieError")), QString());
        QVERIFY(visibleDialog<ProduitFormDialog>());
        QVERIFY(ProduitDB().getAllProduits().isEmpty());
        closeForm(dialog);
    }

    // The maker's code: a scanner's Enter ends it without saving; a wrong check digit and a code
    // another product holds are refused under the field; a good one is saved with the product.
    void makersCode()
    {
        test::TestEnv env;
        const qint64 categorie = addCategorie(QStringLiteral("Alimentation"));
        const qint64 huile = addProduit(QStringLiteral("Huile"), 500, 3, categorie);
        // Huile's code is written through raw SQL so the duplicate check below has a stored code
        // to collide with.
        sql::exec(QStringLiteral("UPDATE produits SET codeBarres = '4006381333931' WHERE id = ?"), { huile });
        ProduitManagement screen;
        QVERIFY(test::showLoaded(screen, { 1200, 800 }));
        ProduitFormDialog* dialog = openCreateForm(screen);
        QVERIFY(dialog);
        fill(dialog, QStringLiteral("nomField"), QStringLiteral("Riz"));
        fill(dialog, QStringLiteral("descriptionField"), QStringLiteral("Sac"));
        fill(dialog, QStringLiteral("prixField"), QStringLiteral("1500"));
        fill(dialog, QStringLiteral("quantiteField"), QStringLiteral("4"));
        fill(dialog, QStringLiteral("uniteField"), QStringLiteral("sac"));
        auto* code = dialog->findChild<QLineEdit*>(QStringLiteral("codeBarresField"));
        QVERIFY(code);
        code->setFocus();
        QTest::keyClicks(code, QStringLiteral("96385074")); // a scanner's burst, then its Enter
        // Return inside the code field only moves focus away. The dialog stays open, and the
        // product count stays at the one seeded product.
        QTest::keyClick(code, Qt::Key_Return);
        QVERIFY(visibleDialog<ProduitFormDialog>());
        QVERIFY(!code->hasFocus());
        QCOMPARE(ProduitDB().getAllProduits().size(), 1);

        // The refused codes line up by index with their messages. The first differs from Huile's
        // code only in its last digit and fails the check digit. The second is Huile's own code
        // and is reported as taken, naming that product.
        const QStringList refused { QStringLiteral("Code-barres invalide : chiffre de contrôle incorrect"),
            QStringLiteral("Ce code-barres est déjà utilisé par Huile") };
        const QStringList codes { QStringLiteral("4006381333932"), QStringLiteral("4006381333931") };
        for (int i = 0; i < codes.size(); ++i) {
            code->setText(codes.at(i));
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
            QCOMPARE(shownMessage(dialog, QStringLiteral("codeBarresError")), refused.at(i));
            QVERIFY(visibleDialog<ProduitFormDialog>());
            QCOMPARE(ProduitDB().getAllProduits().size(), 1);
        }
        // The code typed at the start is accepted on save; the new product is expected last in the
        // list and carries that code.
        code->setText(QStringLiteral("96385074"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<ProduitFormDialog>());
        const QList<Produit> saved = ProduitDB().getAllProduits();
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.last().codeBarres, QStringLiteral("96385074"));
    }

    // Labels for the listed products without a maker's code: none asked is refused; the sheets
    // asked for go to the print service.
    void labels()
    {
        test::TestEnv env;
        const qint64 categorie = addCategorie(QStringLiteral("Alimentation"));
        const qint64 riz = addProduit(QStringLiteral("Riz"), 1500, 3, categorie);
        const qint64 huile = addProduit(QStringLiteral("Huile"), 500, 3, categorie);
        sql::exec(QStringLiteral("UPDATE produits SET codeBarres = '4006381333931' WHERE id = ?"), { huile });
        // The print handler collects each document instead of printing it, so the test can count
        // the pages handed over.
        QList<PrintModule::Document> handed;
        PrintModule::setPrintHandler([&](const PrintModule::Document& d) { handed << d; });
        ProduitManagement screen;
        QVERIFY(test::showLoaded(screen, { 1200, 800 }));
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("etiquettesButton")), Qt::LeftButton);
        auto* dialog = visibleDialog<EtiquettesDialog>();
        QVERIFY(dialog);
        const QList<QSpinBox*> boxes = dialog->findChildren<QSpinBox*>();
        // Only Riz gets a quantity box because Huile has a maker's code. The box is named from the
        // product id padded with zeros to eight digits, so id 1 gives quantite_00000001.
        QCOMPARE(boxes.size(), 1);
        QSpinBox* box = boxes.first();
        QCOMPARE(box->objectName(), QStringLiteral("quantite_%1").arg(riz, 8, 10, QLatin1Char('0')));
        // With the only quantity at zero, the save is refused with a message under the quantities,
        // and nothing reaches the print handler.
        box->setValue(0);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(dialog->fieldError(QStringLiteral("quantites")), QStringLiteral("Choisissez au moins une étiquette"));
        QVERIFY(handed.isEmpty());
        box->setValue(30);
        // Return in the spin box submits the dialog; thirty labels for the one product come out as
        // a single document of two pages.
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(!visibleDialog<EtiquettesDialog>());
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed.first().pageCount(), 2);
        // The handler captures the local list by reference, so it is reset before that list goes
        // out of scope.
        PrintModule::setPrintHandler({});
    }

    void withoutCategorySavingSaysWhatIsMissing()
    {
        test::TestEnv env;
        ProduitManagement screen;
        QVERIFY(test::showLoaded(screen, { 1200, 800 }));
        auto* table = screen.findChild<DataTable*>(QStringLiteral("produitTable"));
        // With no products, the table shows its empty state with an add prompt instead of an empty
        // grid.
        QVERIFY(table->isShowingEmptyState());
        QCOMPARE(labelText(table, QStringLiteral("emptyTitle")), QStringLiteral("Aucun produit enregistré"));
        QCOMPARE(labelText(table, QStringLiteral("emptySubtitle")), QStringLiteral("Ajoutez votre premier produit"));

        ProduitFormDialog* dialog = openCreateForm(screen);
        QVERIFY(dialog);
        // With no category in the database, the form shows a label instead of the category combo,
        // plus a hint pointing to the categories screen.
        QCOMPARE(labelText(dialog, QStringLiteral("noCategorieLabel")), QStringLiteral("Aucune catégorie disponible"));
        QVERIFY(!dialog->findChild<QComboBox*>(QStringLiteral("categorieCombo")));
        fill(dialog, QStringLiteral("nomField"), QStringLiteral("Riz"));
        fill(dialog, QStringLiteral("descriptionField"), QStringLiteral("Sac"));
        fill(dialog, QStringLiteral("prixField"), QStringLiteral("1500"));
        fill(dialog, QStringLiteral("quantiteField"), QStringLiteral("3"));
        fill(dialog, QStringLiteral("uniteField"), QStringLiteral("kg"));
        QVERIFY(labelText(dialog, QStringLiteral("noCategorieHint")).contains(QStringLiteral("« Catégories »")));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(visibleDialog<ProduitFormDialog>());
        // The missing category is said under its field; the other fields are fine.
        QCOMPARE(shownMessage(dialog, QStringLiteral("categorieError")), QStringLiteral("La catégorie est requise"));
        // Only the category is missing, so the error label of each other field must stay empty.
        for (const char* e : { "nomError", "prixError", "quantiteError", "uniteError" })
            QCOMPARE(shownMessage(dialog, QString::fromLatin1(e)), QString());
        QVERIFY(ProduitDB().getAllProduits().isEmpty());
        closeForm(dialog);
    }

    void createWithPicture()
    {
        test::TestEnv env;
        addCategorie(QStringLiteral("Alimentation"));
        const qint64 boissons = addCategorie(QStringLiteral("Boissons"));
        // The source file name contains a space, which must survive the copy into the images
        // folder.
        const QString source = env.root() + QStringLiteral("/photo jus.png");
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(source));

        ProduitManagement screen;
        QVERIFY(test::showLoaded(screen, { 1200, 800 }));
        ProduitFormDialog* dialog = openCreateForm(screen);
        QVERIFY(dialog);
        auto* preview = dialog->findChild<PicturePreview*>(QStringLiteral("imagePreview"));
        // A new form starts without a picture, and its preview is 200 pixels tall.
        QVERIFY(!preview->hasPicture());
        QCOMPARE(preview->height(), 200);

        // An empty file name acts as a cancelled file dialog, and the form keeps no image path.
        Dialogs::setNextFileName(QString()); // cancelled: nothing changes
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pickImageButton")), Qt::LeftButton);
        QVERIFY(dialog->imagePath().isEmpty());
        Dialogs::setNextFileName(source);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pickImageButton")), Qt::LeftButton);
        // The file request is an open dialog whose filter text mentions png files.
        QCOMPARE(Dialogs::lastRequest()->kind, QStringLiteral("open"));
        QVERIFY(Dialogs::lastRequest()->confirmLabel.contains(QStringLiteral("*.png")));
        // The copy is named from Clock::nowMs() plus the original file name, so this expected path
        // matches only if the clock has not moved since the pick. The source file is left in
        // place.
        const QString copy = Paths::documentsDir() + QStringLiteral("/images/%1_photo jus.png").arg(Clock::nowMs());
        QCOMPARE(dialog->imagePath(), copy);
        QVERIFY(QFileInfo::exists(copy));
        QVERIFY(QFileInfo::exists(source));
        QVERIFY(preview->hasPicture());

        // The spaces around the name are typed on purpose; the stored name must come back trimmed.
        fill(dialog, QStringLiteral("nomField"), QStringLiteral("  Jus de bissap "));
        fill(dialog, QStringLiteral("descriptionField"), QStringLiteral("Bouteille 1 L"));
        fill(dialog, QStringLiteral("prixField"), QStringLiteral("750"));
        fill(dialog, QStringLiteral("quantiteField"), QStringLiteral("4"));
        fill(dialog, QStringLiteral("uniteField"), QStringLiteral("bouteille"));
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("categorieCombo"));
        QCOMPARE(combo->currentText(), QStringLiteral("Alimentation"));
        // The combo starts on the first category, and index 1 picks Boissons, whose id is checked
        // on the stored row.
        combo->setCurrentIndex(1);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<ProduitFormDialog>());
        QCOMPARE(toastText(&screen), QStringLiteral("Produit créé avec succès"));

        const auto stored = ProduitDB().getAllProduits();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().nom, QStringLiteral("Jus de bissap"));
        QCOMPARE(stored.first().categorieId, boissons);
        QCOMPARE(stored.first().imagePath, copy);
        QCOMPARE(stored.first().createdAt, Clock::nowMs());
        // A product just created has no updatedAt.
        QVERIFY(!stored.first().updatedAt);

        auto* table = screen.findChild<DataTable*>(QStringLiteral("produitTable"));
        QCOMPARE(table->rowCount(), 1);
        QVERIFY(!table->cell(0, ColImage).image.isNull());
        QCOMPARE(table->cellText(0, ColPrix), QStringLiteral("750 F"));
        QCOMPARE(table->cellText(0, ColStock), QStringLiteral("4 bouteille"));
        QCOMPARE(table->cellText(0, ColCategorie), QStringLiteral("Boissons"));
        // The stock value figure is price times quantity: 750 × 4 = 3000.
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiValeur")), QStringLiteral("3000 F"));
    }

    void missingPictureShowsPlaceholder()
    {
        test::TestEnv env;
        const qint64 cat = addCategorie(QStringLiteral("Alimentation"));
        Produit p;
        p.nom = QStringLiteral("Riz");
        p.description = QStringLiteral("-");
        p.prix = 100;
        p.quantiteEnStock = 1;
        p.categorieId = cat;
        // The first product's image path points to a file that is never written, and the second to
        // a file of plain text, covering both the missing and the unreadable case.
        p.imagePath = env.root() + QStringLiteral("/gone.png");
        ProduitDB().create(p);
        const QString broken = env.root() + QStringLiteral("/broken.png");
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not an image");
        f.close();
        p.nom = QStringLiteral("Sel");
        p.imagePath = broken;
        ProduitDB().create(p);

        ProduitManagement screen;
        QVERIFY(test::showLoaded(screen, { 1200, 800 }));
        auto* table = screen.findChild<DataTable*>(QStringLiteral("produitTable"));
        // Both rows must fall back to the placeholder icon named image instead of a picture.
        for (int row = 0; row < 2; ++row) {
            QVERIFY(table->cell(row, ColImage).image.isNull());
            QCOMPARE(table->cell(row, ColImage).placeholderIcon, QStringLiteral("image"));
        }
        // Opening the edit form for the first shown product must also leave its preview empty
        // rather than fail on the bad path.
        screen.showProduitDialog(screen.shownProduit(0));
        auto* dialog = visibleDialog<ProduitFormDialog>();
        QVERIFY(dialog);
        QVERIFY(!dialog->findChild<PicturePreview*>(QStringLiteral("imagePreview"))->hasPicture());
        closeForm(dialog);
    }

    void figuresBadgesAndSearch()
    {
        test::TestEnv env;
        const qint64 cat = addCategorie(QStringLiteral("Alimentation"));
        // Abd has no unit, so the screen uses its fallback word. Zeste has negative stock and a
        // category id that does not exist, and Épices has none in stock.
        addProduit(QStringLiteral("abc"), 100, 5, cat);
        addProduit(QStringLiteral("Abd"), 1500, 4, cat, std::nullopt);
        addProduit(QStringLiteral("Épices"), 200, 0, cat);
        addProduit(QStringLiteral("Zeste"), 50, -2, 999);
        ProduitManagement screen;
        QVERIFY(test::showLoaded(screen, { 1200, 800 }));
        auto* table = screen.findChild<DataTable*>(QStringLiteral("produitTable"));
        // The expected order puts capitals before lower case and É after both, which is ordering
        // by character code rather than by locale.
        QCOMPARE(columnTexts(table, ColNom), (QStringList { "Abd", "Zeste", "abc", "Épices" }));
        QCOMPARE(columnTexts(table, ColStock), (QStringList { "4 unités", "-2 kg", "5 kg", "0 kg" }));
        // Badges by stock: 4 and -2 take orange, 5 takes primary and 0 takes red, so 5 itself is
        // not shown as low.
        QCOMPARE(table->cell(0, ColStock).badge, style::orange());
        QCOMPARE(table->cell(1, ColStock).badge, style::orange());
        QCOMPARE(table->cell(2, ColStock).badge, style::primary());
        QCOMPARE(table->cell(3, ColStock).badge, style::red());
        // Zeste's category id has no category, so the cell shows N/A.
        QCOMPARE(table->cellText(1, ColCategorie), QStringLiteral("N/A"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiTotal")), QStringLiteral("4"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiValeur")), QStringLiteral("6400 F")); // 500 + 6000 + 0 - 100
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiFaible")), QStringLiteral("1"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiEpuise")), QStringLiteral("1"));

        auto* search = screen.findChild<SearchableField*>(QStringLiteral("searchField"));
        QVERIFY(!test::clearButtonShown(search));
        // Search matches the raw price, so 1500 finds Abd, and the figures shrink to that one
        // product: 1500 × 4 = 6000.
        QTest::keyClicks(search, QStringLiteral("1500"));
        QVERIFY(test::clearButtonShown(search));
        QCOMPARE(columnTexts(table, ColNom), QStringList { "Abd" });
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiTotal")), QStringLiteral("1"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiValeur")), QStringLiteral("6000 F"));
        search->clear();
        // The spaced form 1 500 matches nothing, which gives the search empty state and a stock
        // value of zero.
        QTest::keyClicks(search, QStringLiteral("1 500"));
        QVERIFY(table->isShowingEmptyState());
        QCOMPARE(labelText(table, QStringLiteral("emptyTitle")), QStringLiteral("Aucun produit trouvé"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiValeur")), QStringLiteral("0 F"));
        // The empty-state button clears the search and brings back all four rows.
        QTest::mouseClick(table->findChild<QPushButton*>(QStringLiteral("emptyButton")), Qt::LeftButton);
        QCOMPARE(search->text(), QString());
        QCOMPARE(table->rowCount(), 4);
        // Lower-case n/a finds Zeste through its shown category text, so the match ignores case
        // and covers that column.
        QTest::keyClicks(search, QStringLiteral("n/a"));
        QCOMPARE(columnTexts(table, ColNom), QStringList { "Zeste" });
        // Triggering the field's clear action restores the full figures and hides the clear button
        // again.
        search->clearAction()->trigger();
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiTotal")), QStringLiteral("4"));
        QVERIFY(!test::clearButtonShown(search));
    }

    void detailsEditAndDelete()
    {
        test::TestEnv env;
        const qint64 a = addCategorie(QStringLiteral("Alimentation"));
        addCategorie(QStringLiteral("Boissons"));
        const qint64 id = addProduit(QStringLiteral("Riz"), 1500, 3, a);
        ProduitManagement screen;
        QVERIFY(test::showLoaded(screen, { 1200, 800 }));
        auto* table = screen.findChild<DataTable*>(QStringLiteral("produitTable"));
        QVERIFY(clickTableAction(table, 0, ColActions, QStringLiteral("details")));
        auto* details = visibleDialog<ProduitDetailsDialog>();
        QVERIFY(details);
        // A product without a maker's code shows its id left-padded with zeros as the barcode.
        // This expected text assumes a one-digit id, for instance 00000001 for id 1.
        QCOMPARE(labelText(details, QStringLiteral("barcodeValue")), QStringLiteral("0000000%1").arg(id));
        QCOMPARE(labelText(details, QStringLiteral("prixValue")), QStringLiteral("1500 F CFA"));
        QCOMPARE(labelText(details, QStringLiteral("quantiteValue")), QStringLiteral("3 kg"));
        // Three kg against a threshold of 5 kg is reported as low stock, and the value line is
        // 1500 × 3 = 4500.
        QCOMPARE(labelText(details, QStringLiteral("statutValue")), QStringLiteral("Stock faible"));
        QCOMPARE(labelText(details, QStringLiteral("valeurValue")), QStringLiteral("4500 F CFA"));
        QCOMPARE(labelText(details, QStringLiteral("seuilValue")), QStringLiteral("5 kg"));
        QCOMPARE(labelText(details, QStringLiteral("createdAtValue")), QStringLiteral("15/12/2026"));
        // A product that was never edited has no updatedAt label in the details.
        QVERIFY(!details->findChild<QLabel*>(QStringLiteral("updatedAtValue")));

        // Pinning the clock before the edit gives updatedAt a known day that differs from the
        // creation day checked afterwards.
        Clock::pin(QDateTime(QDate(2026, 12, 24), QTime(8, 0)));
        QTest::mouseClick(details->findChild<QPushButton*>(QStringLiteral("modifierButton")), Qt::LeftButton);
        QTRY_VERIFY(visibleDialog<ProduitFormDialog>());
        auto* form = visibleDialog<ProduitFormDialog>();
        QCOMPARE(form->saveButton()->text(), QStringLiteral("Modifier le produit"));
        // The price is loaded into the edit field in its double form, so 1500 reads 1500.0.
        QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("prixField"))->text(), QStringLiteral("1500.0"));
        // In the form, a missing updatedAt shows as a dash instead of hiding the label.
        QCOMPARE(labelText(form, QStringLiteral("updatedAtValue")), QStringLiteral("-"));
        fill(form, QStringLiteral("quantiteField"), QStringLiteral("12"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<ProduitFormDialog>());
        QCOMPARE(toastText(&screen), QStringLiteral("Produit modifié avec succès"));
        // After saving, the table shows the new quantity without a manual reload.
        QCOMPARE(table->cellText(0, ColStock), QStringLiteral("12 kg"));

        QVERIFY(clickTableAction(table, 0, ColActions, QStringLiteral("details")));
        details = visibleDialog<ProduitDetailsDialog>();
        QCOMPARE(labelText(details, QStringLiteral("updatedAtValue")), QStringLiteral("24/12/2026"));
        QCOMPARE(labelText(details, QStringLiteral("createdAtValue")), QStringLiteral("15/12/2026"));
        // At 12 kg the product is above the threshold, so the status reads En stock.
        QCOMPARE(labelText(details, QStringLiteral("statutValue")), QStringLiteral("En stock"));

        // The next confirmation is answered yes, so the delete goes through; the text of that
        // confirmation is checked afterwards.
        Dialogs::setNextAnswer(true);
        QTest::mouseClick(details->findChild<QPushButton*>(QStringLiteral("supprimerButton")), Qt::LeftButton);
        QTRY_COMPARE(toastText(&screen), QStringLiteral("Produit supprimé avec succès"));
        QCOMPARE(Dialogs::lastRequest()->message, QStringLiteral("Voulez-vous vraiment supprimer ce produit ?"));
        QVERIFY(ProduitDB().getAllProduits().isEmpty());
        QVERIFY(table->isShowingEmptyState());
    }

    void deletedCategoryMovesToFirst()
    {
        test::TestEnv env;
        const qint64 first = addCategorie(QStringLiteral("Alimentation"));
        // Category 4242 is never created, so the product points at a category that does not exist.
        addProduit(QStringLiteral("Riz"), 1500, 3, 4242);
        ProduitManagement screen;
        QVERIFY(test::showLoaded(screen, { 1200, 800 }));
        screen.showProduitDialog(screen.shownProduit(0));
        auto* form = visibleDialog<ProduitFormDialog>();
        QVERIFY(form);
        // The edit form falls back to the first category, and saving without touching the combo
        // writes that category's id back to the product.
        QCOMPARE(form->findChild<QComboBox*>(QStringLiteral("categorieCombo"))->currentText(), QStringLiteral("Alimentation"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<ProduitFormDialog>());
        QCOMPARE(ProduitDB().getAllProduits().first().categorieId, first);
    }

    void dataErrorsAreShown()
    {
        test::TestEnv env;
        const qint64 cat = addCategorie(QStringLiteral("Alimentation"));
        addProduit(QStringLiteral("Riz"), 1500, 3, cat);
        ProduitManagement screen;
        QVERIFY(test::showLoaded(screen, { 1200, 800 }));
        // Dropping the products table after the screen has loaded makes every later save, delete
        // and reload fail, while the shown rows remain.
        sql::exec(QStringLiteral("DROP TABLE produits"));
        screen.showProduitDialog(screen.shownProduit(0));
        auto* form = visibleDialog<ProduitFormDialog>();
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(visibleDialog<ProduitFormDialog>());
        // A failed save keeps the form open and shows the database error as a toast on the form
        // itself.
        QVERIFY(toastText(form).startsWith(QStringLiteral("Erreur: ")));
        closeForm(form);

        screen.showProduitDetails(screen.shownProduit(0));
        Dialogs::setNextAnswer(true);
        QTest::mouseClick(
            visibleDialog<ProduitDetailsDialog>()->findChild<QPushButton*>(QStringLiteral("supprimerButton")), Qt::LeftButton);
        // A failed delete is reported on the screen with its own prefix.
        QTRY_VERIFY(toastText(&screen).startsWith(QStringLiteral("Erreur lors de la suppression: ")));
        screen.loadData();
        // A failed reload is reported on the screen with a third prefix.
        QVERIFY(toastText(&screen).startsWith(QStringLiteral("Erreur lors du chargement des données: ")));
        QCOMPARE(screen.shownCount(), 1); // the previous list stays
    }

    void pictureThatCannotBeCopiedChangesNothing_data()
    {
        // With folderBlocked, a file takes the images folder's place. Without it, the picked file
        // is never created, so the copy fails on a missing source.
        QTest::addColumn<bool>("folderBlocked");
        QTest::addColumn<QString>("message");
        QTest::newRow("images folder cannot be made") << true << "Erreur: Impossible de créer le dossier ";
        QTest::newRow("chosen file gone") << false << "Erreur: Fichier introuvable: ";
    }
    void pictureThatCannotBeCopiedChangesNothing()
    {
        QFETCH(bool, folderBlocked);
        QFETCH(QString, message);
        test::TestEnv env;
        addCategorie(QStringLiteral("Alimentation"));
        const QString source = env.root() + QStringLiteral("/photo.png");
        if (folderBlocked) {
            QImage image(20, 20, QImage::Format_RGB32);
            image.fill(Qt::blue);
            QVERIFY(image.save(source));
            // A file where the pictures' folder should be.
            QVERIFY(QDir().mkpath(Paths::documentsDir()));
            // Opening for writing creates an empty file at the folder's path, so making the images
            // folder fails.
            QFile blocker(Paths::documentsDir() + QStringLiteral("/images"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        ProduitManagement screen;
        QVERIFY(test::showLoaded(screen, { 1200, 800 }));
        ProduitFormDialog* dialog = openCreateForm(screen);
        QVERIFY(dialog);
        Dialogs::setNextFileName(source);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pickImageButton")), Qt::LeftButton);
        // The failure surfaces as a toast on the form; if the check fails, the toast actually
        // shown is printed.
        QVERIFY2(toastText(dialog).startsWith(message), qPrintable(toastText(dialog)));
        // The failed copy changes nothing: no image path, no preview and no images folder.
        QVERIFY(dialog->imagePath().isEmpty());
        QVERIFY(!dialog->findChild<PicturePreview*>(QStringLiteral("imagePreview"))->hasPicture());
        QVERIFY(!QFileInfo(Paths::documentsDir() + QStringLiteral("/images")).isDir());
        closeForm(dialog);
    }

    void refusedDeletionChangesNothing()
    {
        test::TestEnv env;
        const qint64 cat = addCategorie(QStringLiteral("Alimentation"));
        addProduit(QStringLiteral("Riz"), 1500, 3, cat);
        ProduitManagement screen;
        QVERIFY(test::showLoaded(screen, { 1200, 800 }));
        screen.showProduitDetails(screen.shownProduit(0));
        // The confirmation is answered no, so the product, the shown row and the empty toast all
        // stay as they were.
        Dialogs::setNextAnswer(false);
        QTest::mouseClick(
            visibleDialog<ProduitDetailsDialog>()->findChild<QPushButton*>(QStringLiteral("supprimerButton")), Qt::LeftButton);
        // QTRY waits until the single confirmation has been asked before its text is checked.
        QTRY_COMPARE(Dialogs::requestCount(), 1);
        QCOMPARE(Dialogs::lastRequest()->message, QStringLiteral("Voulez-vous vraiment supprimer ce produit ?"));
        QCOMPARE(ProduitDB().getAllProduits().size(), 1);
        QCOMPARE(screen.shownCount(), 1);
        QCOMPARE(toastText(&screen), QString());
    }
};

QTEST_MAIN(TestProduitManagement)
#include "test_produit_management.moc"
