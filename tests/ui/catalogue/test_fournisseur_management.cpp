/*
 * Exercises the supplier screen: its KPI cards before and after a creation and under a search, the
 * form's validation, the details dialog opened from a row's action menu and the edit it leads to,
 * confirmed and refused deletion, and the error messages once the fournisseurs table is dropped.
 * addFournisseur writes rows straight to the database, with creation and update times set relative
 * to the clock. chooseMenuEntry reaches the details and delete entries through the row's menu
 * button. Each test creates its TestEnv and shows the screen before acting on it.
 */
#include "catalogue/fournisseur_db.h"
#include "database/sql.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/catalogue/fournisseur_details_dialog.h"
#include "ui/catalogue/fournisseur_form_dialog.h"
#include "ui/catalogue/fournisseur_management.h"
#include "ui/components/dialogs.h"
#include "ui/components/searchable_field.h"
#include "ui/ui_setup.h"
#include "util/clock.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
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
// Column indexes of fournisseurTable; the row menu button sits in ColActions.
enum { ColId, ColNom, ColEmail, ColTelephone, ColAdresse, ColCreatedAt, ColActions };
// Seconds per day, because ages are applied with QDateTime::addSecs.
constexpr qint64 kDay = 86400;

qint64 addFournisseur(const QString& nom, const QString& telephone, qint64 createdDaysAgo, std::optional<qint64> updatedDaysAgo)
{
    Fournisseur f;
    f.nom = nom;
    f.email = QStringLiteral("contact@exemple.bf");
    f.telephone = telephone;
    f.adresse = QStringLiteral("Ouagadougou");
    // An age of 45 days sets createdAt to now minus 45 * 86400 = 3888000 seconds.
    f.createdAt = Clock::now().addSecs(-createdDaysAgo * kDay);
    // Without an update age, updatedAt is left at Fournisseur's default.
    if (updatedDaysAgo)
        f.updatedAt = Clock::now().addSecs(-*updatedDaysAgo * kDay);
    return FournisseurDB().create(f);
}

// Chooses an entry of a row's action menu.
bool chooseMenuEntry(DataTable* table, int row, const QString& entry)
{
    if (!clickTableAction(table, row, ColActions, QStringLiteral("menu")))
        return false;
    // The menu is looked up by object name among the table's children, and the entry is the action
    // whose object name is the entry id.
    auto* menu = table->findChild<QMenu*>(QStringLiteral("tableActionMenu"));
    QAction* action = menu ? menu->findChild<QAction*>(entry) : nullptr;
    if (!action)
        return false;
    // The menu is closed before the action is triggered, so it is no longer open when the
    // triggered action runs.
    menu->close();
    action->trigger();
    return true;
}

} // namespace

class TestFournisseurManagement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupApplication(*qApp); }
    // Clears the recorded dialog requests before each test, which requestCount below relies on.
    void init() { Dialogs::clear(); }

    void newSupplierCountsAsRecentAndActive()
    {
        test::TestEnv env;
        // Created 45 days ago and never updated: counted as inactive and not recent.
        addFournisseur(QStringLiteral("Ancien"), QStringLiteral("25 00"), 45, std::nullopt);
        FournisseurManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 800 }));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiTotal")), QStringLiteral("1"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiRecents")), QStringLiteral("0"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiInactifs")), QStringLiteral("1"));

        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("addFournisseurButton")), Qt::LeftButton);
        auto* dialog = visibleDialog<FournisseurFormDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Créer"));
        test::fillContactForm(dialog, QStringLiteral("Sahel Distribution"), QStringLiteral("ventes@sahel.b"),
            QStringLiteral("  "), QStringLiteral("Zone du bois"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(shownMessage(dialog, QStringLiteral("emailError")), QStringLiteral("Format d'email invalide"));
        QCOMPARE(shownMessage(dialog, QStringLiteral("telephoneError")), QStringLiteral("Le téléphone est requis"));
        QCOMPARE(shownMessage(dialog, QStringLiteral("nomError")), QString());
        // The rejected save wrote nothing.
        QCOMPARE(FournisseurDB().getAllFournisseurs().size(), 1);

        // The padded name is accepted and stored trimmed, as the table shows below.
        test::fillContactForm(dialog, QStringLiteral(" Sahel Distribution "), QStringLiteral("ventes@sahel.bf"),
            QStringLiteral("70 12 34 56"), QStringLiteral("Zone du bois"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<FournisseurFormDialog>());
        QCOMPARE(toastText(&screen), QStringLiteral("Fournisseur créé avec succès"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiTotal")), QStringLiteral("2"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiRecents")), QStringLiteral("1"));
        // The new supplier is recent and active, while Ancien stays inactive.
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiActifs")), QStringLiteral("1"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiInactifs")), QStringLiteral("1"));
        auto* table = screen.findChild<DataTable*>(QStringLiteral("fournisseurTable"));
        QCOMPARE(columnTexts(table, ColNom), (QStringList { "Ancien", "Sahel Distribution" }));
        // Ids are shown zero-padded to three digits.
        QCOMPARE(columnTexts(table, ColId), (QStringList { "#001", "#002" }));

        // The figures follow the search.
        QTest::keyClicks(screen.findChild<SearchableField*>(QStringLiteral("searchField")), QStringLiteral("70 12"));
        // 70 12 matches only the new supplier's phone, so the cards leave Ancien out: total 1,
        // inactive 0.
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiTotal")), QStringLiteral("1"));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiInactifs")), QStringLiteral("0"));
    }

    void detailsEditAndDelete()
    {
        test::TestEnv env;
        // Created 400 days ago but updated now, so the update falls at the clock's starting time.
        addFournisseur(QStringLiteral("Sahel"), QStringLiteral("70 00"), 400, qint64(0));
        FournisseurManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 800 }));
        auto* table = screen.findChild<DataTable*>(QStringLiteral("fournisseurTable"));
        // Advancing 45 minutes makes the last activity 45 minutes old.
        Clock::advance(45 * 60 * 1000);
        QVERIFY(chooseMenuEntry(table, 0, QStringLiteral("details")));
        auto* details = visibleDialog<FournisseurDetailsDialog>();
        QVERIFY(details);
        QCOMPARE(labelText(details, QStringLiteral("idValue")), QStringLiteral("#001"));
        // The status is Récent even though the creation is 400 days old, because the update is
        // only 45 minutes old.
        QCOMPARE(labelText(details, QStringLiteral("statutValue")), QStringLiteral("Récent"));
        // 400 days is shown as 1 an.
        QCOMPARE(labelText(details, QStringLiteral("accountAgeValue")), QStringLiteral("1 an"));
        QCOMPARE(labelText(details, QStringLiteral("lastActivityValue")), QStringLiteral("Il y a 45 minutes"));
        // The update is 45 minutes before now, so the clock started at 10:15 on 15/12/2026.
        QCOMPARE(labelText(details, QStringLiteral("updatedAtValue")), QStringLiteral("15/12/2026 à 10:15"));

        QTest::mouseClick(details->findChild<QPushButton*>(QStringLiteral("modifierButton")), Qt::LeftButton);
        // The Modifier button hands over from the details dialog to the edit form.
        QTRY_VERIFY(visibleDialog<FournisseurFormDialog>());
        auto* form = visibleDialog<FournisseurFormDialog>();
        QCOMPARE(form->saveButton()->text(), QStringLiteral("Modifier"));
        QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("nomField"))->text(), QStringLiteral("Sahel"));
        test::fillContactForm(
            form, QStringLiteral("Sahel SA"), QStringLiteral("a@b.cd"), QStringLiteral("71"), QStringLiteral("Bobo"));
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<FournisseurFormDialog>());
        QCOMPARE(toastText(&screen), QStringLiteral("Fournisseur modifié avec succès"));
        QCOMPARE(table->cellText(0, ColNom), QStringLiteral("Sahel SA"));
        const Fournisseur stored = FournisseurDB().getAllFournisseurs().first();
        QCOMPARE(stored.updatedAt, Clock::now());
        // The creation time is unchanged: now minus 400 days and the 45 minutes advanced, that is
        // 400 * 86400 + 2700 seconds.
        QCOMPARE(stored.createdAt, Clock::now().addSecs(-400 * kDay - 45 * 60));

        Dialogs::setNextAnswer(true);
        QVERIFY(chooseMenuEntry(table, 0, QStringLiteral("delete")));
        QCOMPARE(Dialogs::lastRequest()->title, QStringLiteral("Confirmer la suppression"));
        // The confirmation message quotes the supplier's current name.
        QCOMPARE(
            Dialogs::lastRequest()->message, QStringLiteral("Êtes-vous sûr de vouloir supprimer le fournisseur \"Sahel SA\" ?"));
        QCOMPARE(toastText(&screen), QStringLiteral("Fournisseur supprimé avec succès"));
        // With the only supplier gone, the table shows its no-data empty state, not the search
        // one.
        QVERIFY(table->isShowingEmptyState());
        QCOMPARE(labelText(table, QStringLiteral("emptyTitle")), QStringLiteral("Aucun fournisseur enregistré"));
    }

    void refusedDeletionChangesNothing()
    {
        test::TestEnv env;
        addFournisseur(QStringLiteral("Sahel"), QStringLiteral("70 00"), 10, std::nullopt);
        FournisseurManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 800 }));
        Dialogs::setNextAnswer(false);
        QVERIFY(chooseMenuEntry(screen.findChild<DataTable*>(QStringLiteral("fournisseurTable")), 0, QStringLiteral("delete")));
        // One confirmation was asked, and the refusal then leaves the database, the filtered list
        // and the toast untouched.
        QCOMPARE(Dialogs::requestCount(), 1);
        QCOMPARE(FournisseurDB().getAllFournisseurs().size(), 1);
        QCOMPARE(screen.filteredFournisseurs().size(), 1);
        QCOMPARE(toastText(&screen), QString());
    }

    // With the table gone under the screen, every operation fails with its message and
    // changes nothing on screen.
    void saveDeleteAndLoadErrorsAreShown()
    {
        test::TestEnv env;
        addFournisseur(QStringLiteral("Sahel"), QStringLiteral("70 00"), 10, std::nullopt);
        FournisseurManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 800 }));
        auto* table = screen.findChild<DataTable*>(QStringLiteral("fournisseurTable"));
        // Drops the table after the first read, so the loaded row stays on screen while every
        // later query fails.
        sql::exec(QStringLiteral("DROP TABLE fournisseurs"));

        // Opens the edit form directly with the loaded supplier instead of going through the menu.
        screen.showFournisseurDialog(screen.filteredFournisseurs().first());
        auto* form = visibleDialog<FournisseurFormDialog>();
        QVERIFY(form);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // The save error is shown on the form, which stays open.
        QVERIFY(toastText(form).startsWith(QStringLiteral("Erreur: ")));
        QVERIFY(visibleDialog<FournisseurFormDialog>());
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<FournisseurFormDialog>());

        Dialogs::setNextAnswer(true);
        QVERIFY(chooseMenuEntry(table, 0, QStringLiteral("delete")));
        QVERIFY(toastText(&screen).startsWith(QStringLiteral("Erreur lors de la suppression: ")));
        // The failed delete keeps the row.
        QCOMPARE(table->rowCount(), 1);

        screen.loadFournisseurs();
        QVERIFY(toastText(&screen).startsWith(QStringLiteral("Erreur lors du chargement des données: ")));
        QCOMPARE(table->rowCount(), 1); // the previous list stays
        // The KPI cards also keep their previous figures.
        QCOMPARE(test::kpiValue(&screen, QStringLiteral("kpiTotal")), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestFournisseurManagement)
#include "test_fournisseur_management.moc"
