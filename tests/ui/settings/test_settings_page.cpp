/*
 * Exercises the settings page: its tabs and keyboard switching, the receipt section, the shop
 * profile tab and the edit dialog opened from it, and the colour picker. Tests change the stored
 * profile with storeProfile, which reads the current Boutique, applies a change and upserts it.
 * They then open the page with showLoaded, which waits for isBoutiqueLoaded. The edit form is
 * reached through openForm, which clicks the edit button and returns the BoutiqueEditForm inside
 * the visible CustomDialog, or null when none opened. Outcomes are checked in the widgets, in the
 * record BoutiqueDB returns and in the image files on disk.
 */
#include "database/database_service.h"
#include "database/sql.h"
#include "documents/print_module.h"
#include "documents/ticket.h"
#include "settings/boutique_db.h"
#include "settings/boutique_images.h"
#include "support/db_probe.h"
#include "support/modal_driver.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/components/custom_dialog.h"
#include "ui/components/dialogs.h"
#include "ui/components/drop_down.h"
#include "ui/components/picture_preview.h"
#include "ui/settings/boutique_edit_form.h"
#include "ui/settings/color_picker_dialog.h"
#include "ui/settings/settings_page.h"
#include "ui/settings/ticket_section.h"
#include "ui/shell/screens.h"
#include "ui/ui_setup.h"
#include "util/clock.h"
#include "util/paths.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSqlDatabase>
#include <QTabBar>
#include <QTest>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::TestEnv;
using velmora::test::toastText;
using velmora::test::visibleDialog;
using Kind = BoutiqueImages::Kind;

namespace {

// Fixed instant in milliseconds. savedValuesShownOnTheTab expects it as updatedAt, and logoImport
// expects it in the imported copy's name, logo_1765650000000.png.
const qint64 kNow = 1765650000000;

// The profile tab's rows as "caption: value".
QStringList tiles(SettingsPage& page)
{
    QStringList out;
    // Only tiles visible within the page count, so a row hidden for an empty value drops out; the
    // order is the order findChildren returns.
    for (QWidget* tile : page.findChildren<QWidget*>(QStringLiteral("infoTile")))
        if (tile->isVisibleTo(&page))
            out << tile->property("caption").toString() + QStringLiteral(": ")
                    + tile->findChild<QLabel*>(QStringLiteral("infoValue"))->text();
    return out;
}

// Gives the page a fixed size, shows it and waits up to five seconds for the profile to load;
// returns false on timeout.
bool showLoaded(SettingsPage& page)
{
    page.resize(1100, 760);
    page.show();
    return QTest::qWaitFor([&] { return page.isBoutiqueLoaded(); }, 5000);
}

// Creates the parent folder first, because QImage::save does not. Then writes a 40x20 image of one
// colour and returns the path, so calls can be nested in other expressions.
QString writePng(const QString& path, const QColor& color)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(color);
    image.save(path, "PNG");
    return path;
}

// The form of the edit dialog opened from the page's button.
BoutiqueEditForm* openForm(SettingsPage& page)
{
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("editBoutiqueButton")), Qt::LeftButton);
    auto* dialog = visibleDialog<CustomDialog>();
    // Null when no dialog is visible or its content is not a BoutiqueEditForm;
    // unreadableProfileIsNotEdited relies on the null when the button does not open a form.
    return dialog ? qobject_cast<BoutiqueEditForm*>(dialog->content()) : nullptr;
}

// A field's object name is its key followed by Field, as in taxeField. Error labels use the Error
// suffix the same way.
QLineEdit* field(QWidget* form, const QString& key) { return form->findChild<QLineEdit*>(key + QStringLiteral("Field")); }

// Read-modify-write: each test sets only the members it cares about and keeps the rest of the
// stored profile.
void storeProfile(const std::function<void(Boutique&)>& change)
{
    Boutique b = BoutiqueDB().getBoutique();
    change(b);
    BoutiqueDB().upsertBoutique(b);
}

} // namespace

class TestSettingsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupApplication(*qApp); }
    // Clears queued dialog answers so a file name queued by one test cannot reach the next.
    void init() { Dialogs::clear(); }

    void menuEntryAndTabs()
    {
        TestEnv env;
        // The page is built through the screen registry from its menu title, as the shell would
        // build it.
        std::unique_ptr<QWidget> screen(screens::create(QStringLiteral("Paramètres"), {}));
        auto* page = qobject_cast<SettingsPage*>(screen.get());
        QVERIFY(page);
        QCOMPARE(page->tabBar()->count(), 5);
        QCOMPARE(page->tabBar()->tabText(0), QStringLiteral("A propos de Velmora"));
        QCOMPARE(page->tabBar()->currentIndex(), 0);
        QVERIFY(showLoaded(*page));
        // The page is made active, and the test waits for that, before the tab-switching keys are
        // sent.
        QApplication::setActiveWindow(page);
        QVERIFY(QTest::qWaitForWindowActive(page));
        QCOMPARE(test::labelText(page, QStringLiteral("appVersion")), QStringLiteral("Version 1.0.0"));
        QTest::keyClick(page, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(page->tabBar()->currentIndex(), 1);
        // From tab 1, two Ctrl+Shift+Backtab presses go to tab 0 and then wrap around to tab 4,
        // the last one.
        QTest::keyClick(page, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(page, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(page->tabBar()->currentIndex(), 4);
        QCOMPARE(page->tabBar()->tabText(4), QStringLiteral("Ticket de caisse"));
    }

    // The receipt's settings are saved as they are chosen and shown again on the next opening; a
    // printer the system no longer knows stays chosen, marked as not found.
    void ticketSettings()
    {
        TestEnv env;
        // Stored before the section is built: 80 mm, a printer name that the section marks as not
        // found, and automatic printing off.
        documents::TicketSettings { 80, QStringLiteral("Caisse-USB"), false }.save();
        {
            TicketSection section;
            auto* largeur = section.findChild<DropDown*>(QStringLiteral("ticketLargeur"));
            auto* imprimante = section.findChild<DropDown*>(QStringLiteral("ticketImprimante"));
            QCOMPARE(largeur->currentText(), QStringLiteral("80 mm"));
            QCOMPARE(imprimante->currentText(), QStringLiteral("Caisse-USB (introuvable)"));
            QCOMPARE(imprimante->itemText(0), QStringLiteral("Aucune : enregistrer en PDF"));
            largeur->setCurrentIndex(largeur->findText(QStringLiteral("58 mm")));
            // Index 0 is the no-printer entry, which is saved as an empty printer name.
            imprimante->setCurrentIndex(0);
            // The click turns the checkbox from the stored false to true.
            section.findChild<QCheckBox*>(QStringLiteral("ticketAutomatique"))->click();
        }
        const documents::TicketSettings saved = documents::TicketSettings::load();
        QCOMPARE(saved.largeurMm, 58);
        QCOMPARE(saved.imprimante, QString());
        QVERIFY(saved.automatique);
        TicketSection again;
        QCOMPARE(again.findChild<DropDown*>(QStringLiteral("ticketLargeur"))->currentText(), QStringLiteral("58 mm"));
        QVERIFY(again.findChild<QCheckBox*>(QStringLiteral("ticketAutomatique"))->isChecked());
    }

    // With no site, the Site Web row reads Non renseigné, while an empty IFU hides its row
    // entirely. The tax shows with a decimal and a percent sign, as in 18.5 %.
    void profileRows_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("no site web, no IFU")
            << false
            << QStringList { "Adresse: 123 Rue, Ville", "Téléphone: +226 123456789", "Email: contact@boutique.bf",
                   "Site Web: Non renseigné", "Taxe: 18.5 %", "RCCM: BF-OUA-2026" };
        QTest::newRow("complete") << true
                                  << QStringList { "Adresse: 123 Rue, Ville", "Téléphone: +226 123456789",
                                         "Email: contact@boutique.bf", "Site Web: www.awa.bf", "Taxe: 18.5 %", "IFU: 00012345A",
                                         "RCCM: BF-OUA-2026" };
    }

    void profileRows()
    {
        QFETCH(bool, complete);
        QFETCH(QStringList, rows);
        TestEnv env;
        storeProfile([&](Boutique& b) {
            // siteWeb is optional and is cleared with nullopt, while ifu is a plain string and is
            // cleared with an empty one.
            b.siteWeb = complete ? std::optional<QString>("www.awa.bf") : std::nullopt;
            b.ifu = complete ? QStringLiteral("00012345A") : QString();
            b.rccm = QStringLiteral("BF-OUA-2026");
            b.taxe = 18.5;
        });
        SettingsPage page;
        QVERIFY(showLoaded(page));
        page.tabBar()->setCurrentIndex(1);
        QCOMPARE(tiles(page), rows);
        // This test never sets the name, so it reads Boutique.
        QCOMPARE(test::labelText(&page, QStringLiteral("profileName")), QStringLiteral("Boutique"));
    }

    void logoShownOnlyWhenItsFileExists()
    {
        TestEnv env;
        // The logo file is written, but the header path points at a file that is never created, so
        // only the logo gets a preview.
        const QString logo = writePng(BoutiqueImages::folder() + QStringLiteral("/logo_1.png"), Qt::red);
        storeProfile([&](Boutique& b) {
            b.logoPath = logo;
            b.headerImagePath = BoutiqueImages::folder() + QStringLiteral("/header_gone.png");
        });
        SettingsPage page;
        QVERIFY(showLoaded(page));
        auto* picture = page.findChild<PicturePreview*>(QStringLiteral("profileLogo"));
        QVERIFY(picture && picture->hasPicture());
        QVERIFY(!page.findChild<PicturePreview*>(QStringLiteral("profileHeaderImage")));

        // Once the logo file is deleted, reloading replaces the logo preview with an icon label.
        QFile::remove(logo);
        page.loadBoutique();
        QVERIFY(!page.findChild<PicturePreview*>(QStringLiteral("profileLogo")));
        QVERIFY(page.findChild<QLabel*>(QStringLiteral("profileLogoIcon")));
    }

    // Tax must be a number from 0 to 100. 100.5 and -1 fall outside that range, a word is not a
    // number, and an empty field has its own message. An empty name, address or telephone is
    // refused, and so is an e-mail without an at sign.
    void refusedInput_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("tax above 100") << "taxe"
                                       << "100.5"
                                       << "Taxe invalide (0-100)";
        QTest::newRow("negative tax") << "taxe"
                                      << "-1"
                                      << "Taxe invalide (0-100)";
        QTest::newRow("tax not a number") << "taxe"
                                          << "dix"
                                          << "Taxe invalide (0-100)";
        QTest::newRow("no tax") << "taxe"
                                << ""
                                << "Entrez la taxe";
        QTest::newRow("e-mail without at sign") << "email"
                                                << "boutique.bf"
                                                << "Email invalide";
        QTest::newRow("no name") << "nom"
                                 << ""
                                 << "Entrez le nom";
        QTest::newRow("no address") << "adresse"
                                    << ""
                                    << "Entrez l'adresse";
        QTest::newRow("no telephone") << "telephone"
                                      << ""
                                      << "Entrez le téléphone";
    }

    // A refused field keeps the dialog open with its message and writes nothing.
    void refusedInput()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TestEnv env;
        SettingsPage page;
        QVERIFY(showLoaded(page));
        // The stored profile as a map, taken before editing, to show later that nothing was
        // written.
        const QVariantMap before = BoutiqueDB().getBoutique().toMap();
        BoutiqueEditForm* form = openForm(page);
        QVERIFY(form);
        field(form, key)->setText(text);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // The message appears in the field's error label, whose name is the key followed by Error.
        QCOMPARE(test::shownMessage(form, key + QStringLiteral("Error")), message);
        QVERIFY(visibleDialog<CustomDialog>());
        QCOMPARE(BoutiqueDB().getBoutique().toMap(), before);
        // Closing and waiting for the dialog to go keeps it from staying on screen after the test.
        visibleDialog<CustomDialog>()->closeButton()->click();
        QTRY_VERIFY(!visibleDialog<CustomDialog>());
    }

    // Enter in a field saves; the dialog closes and the tab shows the new values.
    void savedValuesShownOnTheTab()
    {
        TestEnv env(QDateTime::fromMSecsSinceEpoch(kNow));
        SettingsPage page;
        QVERIFY(showLoaded(page));
        page.tabBar()->setCurrentIndex(1);
        BoutiqueEditForm* form = openForm(page);
        QVERIFY(form);
        // A fresh profile shows the tax as 0.0 in the form.
        QCOMPARE(field(form, QStringLiteral("taxe"))->text(), QStringLiteral("0.0"));
        // The name field receives focus when the dialog opens; QTRY waits for it.
        QTRY_COMPARE(QApplication::focusWidget(), field(form, QStringLiteral("nom")));
        // Spaces around the name are trimmed before storing, and a site made only of spaces is
        // stored as absent. 100 is the upper tax bound and is accepted.
        field(form, QStringLiteral("nom"))->setText(QStringLiteral("  Chez Awa "));
        field(form, QStringLiteral("siteWeb"))->setText(QStringLiteral("   "));
        field(form, QStringLiteral("taxe"))->setText(QStringLiteral("100"));
        field(form, QStringLiteral("ifu"))->setText(QStringLiteral("00012345A"));
        // Return in a field submits the whole form.
        QTest::keyClick(field(form, QStringLiteral("ifu")), Qt::Key_Return);
        QTRY_VERIFY(!visibleDialog<CustomDialog>());
        QCOMPARE(toastText(&page), QStringLiteral("Informations mises à jour avec succès"));

        const Boutique stored = BoutiqueDB().getBoutique();
        QCOMPARE(stored.nom, QStringLiteral("Chez Awa"));
        QCOMPARE(stored.siteWeb, std::nullopt);
        QCOMPARE(stored.taxe, 100.0);
        // The colour was never touched, so the default #00BFA5 is stored.
        QCOMPARE(stored.primaryColorHex, QStringLiteral("#00BFA5"));
        // updatedAt comes from the fixed clock given to TestEnv.
        QCOMPARE(stored.updatedAt, QDateTime::fromMSecsSinceEpoch(kNow));
        QCOMPARE(test::labelText(&page, QStringLiteral("profileName")), QStringLiteral("Chez Awa"));
        QVERIFY(tiles(page).contains(QStringLiteral("Taxe: 100.0 %")));
        QVERIFY(tiles(page).contains(QStringLiteral("Site Web: Non renseigné")));
        QVERIFY(tiles(page).contains(QStringLiteral("IFU: 00012345A")));
        // The next printed document carries the new identity.
        const QString pdf = test::PdfProbe(PrintModule::dataPdf({}, { QStringLiteral("Nom") }, QStringLiteral("x"))).text();
        QVERIFY(pdf.contains(QStringLiteral("Chez Awa")));
        // The IFU is printed with the label IFU N° before it.
        QVERIFY(pdf.contains(QStringLiteral("IFU N° : 00012345A")));
    }

    // Ctrl+Enter saves from anywhere in the form, a focused button included.
    void ctrlEnterSavesFromAButton()
    {
        TestEnv env(QDateTime::fromMSecsSinceEpoch(kNow));
        SettingsPage page;
        QVERIFY(showLoaded(page));
        BoutiqueEditForm* form = openForm(page);
        QVERIFY(form);
        field(form, QStringLiteral("nom"))->setText(QStringLiteral("Chez Awa"));
        auto* swatch = form->findChild<QPushButton*>(QStringLiteral("colorSwatch"));
        QVERIFY(swatch);
        // With focus on the colour swatch button, Ctrl+Return must still save the form rather than
        // act on the button.
        swatch->setFocus(Qt::TabFocusReason);
        QTest::keyClick(swatch, Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(!visibleDialog<CustomDialog>());
        QCOMPARE(BoutiqueDB().getBoutique().nom, QStringLiteral("Chez Awa"));
    }

    // A profile that cannot be read shows its error, and "Modifier les informations" reads
    // it again instead of opening an empty form whose save would replace it; once readable,
    // the form opens with it.
    void unreadableProfileIsNotEdited()
    {
        TestEnv env(QDateTime::fromMSecsSinceEpoch(kNow));
        storeProfile([](Boutique& b) {
            b.nom = QStringLiteral("Chez Awa");
            b.logoPath = QStringLiteral("/docs/boutique_images/logo_1.png");
        });
        // A NULL tax makes the stored row unreadable for the page, which produces the load error
        // checked below.
        sql::exec(QStringLiteral("UPDATE boutique SET taxe = NULL"));
        // A snapshot of the table taken before the page opens, compared after the refused edit.
        const QString stored = test::snapshot({ QStringLiteral("boutique") });
        SettingsPage page;
        QVERIFY(showLoaded(page));
        page.tabBar()->setCurrentIndex(1);
        QVERIFY(page.boutiqueLoadError().startsWith(QStringLiteral("Erreur lors du chargement des données: ")));
        QCOMPARE(test::labelText(&page, QStringLiteral("noProfileText")), page.boutiqueLoadError());
        QVERIFY(page.findChild<QWidget*>(QStringLiteral("noProfileCard"))->isVisible());

        // While the profile is unreadable, the edit button reads it again instead of opening a
        // form. The toast repeats the error, and the table matches the earlier snapshot exactly.
        QVERIFY(!openForm(page));
        QCOMPARE(toastText(&page), page.boutiqueLoadError());
        QCOMPARE(test::snapshot({ QStringLiteral("boutique") }), stored);

        // Once the tax is valid again, the same button reads the profile and opens the form filled
        // with it, and the tab shows the name too.
        sql::exec(QStringLiteral("UPDATE boutique SET taxe = 18"));
        BoutiqueEditForm* form = openForm(page);
        QVERIFY(form);
        QCOMPARE(field(form, QStringLiteral("nom"))->text(), QStringLiteral("Chez Awa"));
        QCOMPARE(test::labelText(&page, QStringLiteral("profileName")), QStringLiteral("Chez Awa"));
        visibleDialog<CustomDialog>()->closeButton()->click();
    }

    void saveError()
    {
        TestEnv env;
        SettingsPage page;
        QVERIFY(showLoaded(page));
        BoutiqueEditForm* form = openForm(page);
        QVERIFY(form);
        // The trigger aborts every UPDATE on boutique with the message lecture seule, so the save
        // fails inside the database.
        QSqlDatabase db = DatabaseService().database();
        db.exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON boutique BEGIN SELECT RAISE(ABORT, 'lecture seule'); END"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // The dialog stays open, and the form's own toast carries the prefix followed by the
        // database's message.
        QVERIFY(visibleDialog<CustomDialog>());
        QVERIFY(toastText(form).startsWith(QStringLiteral("Erreur lors de la sauvegarde: ")));
        QVERIFY(toastText(form).contains(QStringLiteral("lecture seule")));
        visibleDialog<CustomDialog>()->closeButton()->click();
    }

    // An imported logo replaces the stored one only when saved: closing the dialog keeps
    // the stored logo's file and drops the copy; saving deletes the old file.
    void logoImport_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("closed without saving") << false;
        QTest::newRow("saved") << true;
    }

    void logoImport()
    {
        QFETCH(bool, save);
        TestEnv env(QDateTime::fromMSecsSinceEpoch(kNow));
        // The old logo's name differs from the copy's clock-based name, so both files can exist
        // side by side.
        const QString oldLogo = writePng(BoutiqueImages::folder() + QStringLiteral("/logo_1000.png"), Qt::red);
        storeProfile([&](Boutique& b) { b.logoPath = oldLogo; });
        SettingsPage page;
        QVERIFY(showLoaded(page));
        BoutiqueEditForm* form = openForm(page);
        QVERIFY(form);
        // A stored logo makes the remove button visible.
        QVERIFY(form->findChild<QPushButton*>(QStringLiteral("logoRemoveButton"))->isVisibleTo(form));

        // The picked file lies outside the images folder. Importing copies it into the folder
        // under a name built from the clock.
        Dialogs::setNextFileName(writePng(env.root() + QStringLiteral("/picked/nouveau.png"), Qt::blue));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("logoImportButton")), Qt::LeftButton);
        QCOMPARE(toastText(form), QStringLiteral("Logo importé avec succès"));
        const QString copy = BoutiqueImages::folder() + QStringLiteral("/logo_1765650000000.png");
        QCOMPARE(form->imagePath(Kind::Logo), copy);
        QVERIFY(form->findChild<PicturePreview*>(QStringLiteral("logoPreview"))->hasPicture());
        // The stored logo file is untouched until the form is saved.
        QVERIFY(QFileInfo::exists(oldLogo));

        if (save)
            QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        else
            visibleDialog<CustomDialog>()->closeButton()->click();
        QTRY_VERIFY(!visibleDialog<CustomDialog>());
        // QTRY waits in case the unsaved copy is removed only after the dialog has closed.
        QTRY_COMPARE(QFileInfo::exists(copy), save);
        // Saving deletes the old logo file; closing without saving keeps it.
        QCOMPARE(QFileInfo::exists(oldLogo), !save);
        QCOMPARE(BoutiqueDB().getBoutique().logoPath, save ? copy : oldLogo);
        // Either way the tab shows a logo, the old one or the new one.
        QVERIFY(page.findChild<PicturePreview*>(QStringLiteral("profileLogo"))->hasPicture());
    }

    void imageRefusedAndRemoved()
    {
        TestEnv env(QDateTime::fromMSecsSinceEpoch(kNow));
        const QString header = writePng(BoutiqueImages::folder() + QStringLiteral("/header_1000.png"), Qt::green);
        storeProfile([&](Boutique& b) { b.headerImagePath = header; });
        SettingsPage page;
        QVERIFY(showLoaded(page));
        BoutiqueEditForm* form = openForm(page);
        QVERIFY(form);

        QFile big(env.root() + QStringLiteral("/grande.jpg"));
        // One byte over BoutiqueImages::kMaxBytes. resize extends the empty file without writing
        // image data, and the expected refusal is the size message.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(BoutiqueImages::kMaxBytes + 1));
        big.close();
        Dialogs::setNextFileName(big.fileName());
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("headerImportButton")), Qt::LeftButton);
        QCOMPARE(toastText(form), QStringLiteral("Le fichier est trop volumineux. Taille maximale: 10 MB"));
        // The refused import leaves the header path as it was stored.
        QCOMPARE(form->imagePath(Kind::Header), header);

        auto* remove = form->findChild<QPushButton*>(QStringLiteral("headerRemoveButton"));
        // Removing only clears the form's image: the remove button hides, and the file stays until
        // the save.
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(toastText(form), QStringLiteral("Image d'en-tête supprimée"));
        QVERIFY(!remove->isVisibleTo(form));
        QVERIFY(QFileInfo::exists(header)); // until the save
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<CustomDialog>());
        // Saving deletes the header file and stores no header path.
        QVERIFY(!QFileInfo::exists(header));
        QCOMPARE(BoutiqueDB().getBoutique().headerImagePath, std::nullopt);
    }

    // The stored colour is invalid, so the form starts from the default #00BFA5. A preset click or
    // the sliders change the colour. Annuler after moving a slider, or Escape, keeps the default.
    void colourPicker_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("stored");
        QTest::newRow("preset swatch") << "swatch"
                                       << "#2196F3";
        QTest::newRow("sliders") << "sliders"
                                 << "#FF0000";
        QTest::newRow("Annuler") << "cancel"
                                 << "#00BFA5";
        QTest::newRow("Escape") << "escape"
                                << "#00BFA5";
    }

    void colourPicker()
    {
        QFETCH(QString, action);
        QFETCH(QString, stored);
        TestEnv env;
        storeProfile([&](Boutique& b) { b.primaryColorHex = QStringLiteral("not a colour"); });
        SettingsPage page;
        QVERIFY(showLoaded(page));
        BoutiqueEditForm* form = openForm(page);
        QVERIFY(form);
        QCOMPARE(test::labelText(form, QStringLiteral("colorHex")), QStringLiteral("#00BFA5"));

        QString selectedSwatch;
        // Registered before the click that opens the picker, so the callback runs while the picker
        // is shown.
        test::onNextModal([&](QWidget* modal) {
            auto* picker = qobject_cast<ColorPickerDialog*>(modal);
            if (!picker)
                return;
            // Records which preset is marked selected on opening; it is expected to be the default
            // colour.
            for (QPushButton* b : picker->findChildren<QPushButton*>(QStringLiteral("presetSwatch")))
                if (b->property("selected").toBool())
                    selectedSwatch = b->property("hex").toString();
            if (action == QLatin1String("swatch")) {
                for (QPushButton* b : picker->findChildren<QPushButton*>(QStringLiteral("presetSwatch")))
                    if (b->property("hex") == QStringLiteral("#2196F3"))
                        QTest::mouseClick(b, Qt::LeftButton);
            } else if (action == QLatin1String("sliders")) {
                // Hue 0 with full saturation and full value is pure red, #FF0000.
                picker->hueSlider()->setValue(0);
                picker->saturationSlider()->setValue(100);
                picker->valueSlider()->setValue(100);
                test::clickButton(picker, QStringLiteral("Utiliser cette couleur"));
            } else if (action == QLatin1String("cancel")) {
                // The slider moves before Annuler, so the test shows that the change is thrown
                // away.
                picker->valueSlider()->setValue(10);
                test::clickButton(picker, QStringLiteral("Annuler"));
            } else {
                QTest::keyClick(picker, Qt::Key_Escape);
            }
        });
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("pickColorButton")), Qt::LeftButton);
        QCOMPARE(selectedSwatch, QStringLiteral("#00BFA5"));
        QCOMPARE(test::labelText(form, QStringLiteral("colorHex")), stored);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<CustomDialog>());
        QCOMPARE(BoutiqueDB().getBoutique().primaryColorHex, stored);
    }

    void pickerPreviewFollowsTheSliders()
    {
        TestEnv env;
        QWidget window;
        window.resize(800, 700);
        window.show();
        // The picker opens on #00BFA5, whose saturation label reads 100.
        ColorPickerDialog picker(&window, QColor(0x00, 0xBF, 0xA5));
        picker.open();
        QCOMPARE(test::labelText(&picker, QStringLiteral("colorPreview")), QStringLiteral("#00BFA5"));
        // Only the value changes here, so the saturation label keeps 100.
        picker.valueSlider()->setValue(50);
        QCOMPARE(test::labelText(&picker, QStringLiteral("valueText")), QStringLiteral("50"));
        QCOMPARE(test::labelText(&picker, QStringLiteral("saturationText")), QStringLiteral("100"));
        // The hue slider at 20 reads 120 in its label. With saturation 100 and value 50, the
        // preview is green at half brightness, #008000.
        picker.hueSlider()->setValue(20);
        QCOMPARE(test::labelText(&picker, QStringLiteral("hueText")), QStringLiteral("120"));
        QCOMPARE(test::labelText(&picker, QStringLiteral("colorPreview")), QStringLiteral("#008000"));
        // Rejecting closes the dialog before the window goes away.
        picker.reject();
    }
};

QTEST_MAIN(TestSettingsPage)
#include "test_settings_page.moc"
