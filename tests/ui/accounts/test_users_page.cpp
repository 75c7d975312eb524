/*
 * Drives the users management screen through its real widgets under Qt Test. Each test seeds
 * accounts into a fresh test environment, logs in through an AuthProvider, builds a UsersPage on
 * that provider, and checks the table, row menus, dialogs, toasts, key figures and the database.
 * init() clears the recorded dialog requests, builds a new TestEnv and resets then initializes
 * AuthService before every test. cleanup() destroys the page before the provider it points to,
 * then clears the print handler and the environment. The helpers in the anonymous namespace create
 * back-dated accounts, read a row's menu entry ids, find a row by user name and type into a
 * dialog's named fields.
 */
#include "accounts/auth_provider.h"
#include "accounts/auth_service.h"
#include "accounts/user_db.h"
#include "database/sql.h"
#include "documents/print_module.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"
#include "ui/accounts/user_details_dialog.h"
#include "ui/accounts/user_form_dialog.h"
#include "ui/accounts/users_page.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/components/dialogs.h"
#include "ui/components/drop_down.h"
#include "ui/components/searchable_field.h"
#include "ui/ui_setup.h"
#include "util/clock.h"
#include "util/settings.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::clickTableAction;
using velmora::test::columnTexts;
using velmora::test::kpiValue;
using velmora::test::labelText;
using velmora::test::shownMessage;
using velmora::test::toastText;
using velmora::test::visibleDialog;

// Registers UserRole with Qt's meta-type system so that values of it can be held in a QVariant.
Q_DECLARE_METATYPE(velmora::UserRole)

namespace {
// Column indices of the users table, starting at 0, in the order the page lays them out. cellText,
// columnTexts and clickTableAction all take these numbers, so they must follow the page's column
// order.
enum { ColId, ColUser, ColEmail, ColRole, ColStatus, ColCreatedAt, ColActions };
// Seconds in a day, for QDateTime::addSecs.
constexpr qint64 kDay = 86400;
// Every account made by addAccount gets this password, and openAs uses it by default, so seeded
// accounts can log in. With seven characters it passes the six-character minimum tested in
// editingWithoutPasswordKeepsTheDigest.
const QString kPassword = QStringLiteral("secret1");

// Stores a new account whose email is the user name followed by "@shop.bf". It sets the activity
// flag and a creation time that many days before the test clock's now, then returns what
// UserDB::create gives back. The tests use that value as the id for getUserById.
qint64 addAccount(const QString& username, UserRole role, qint64 createdDaysAgo = 10, bool active = true,
    const QString& nomComplet = QStringLiteral("Nom Complet"))
{
    // The user name is the last argument. The email is built from it, and the full name defaults
    // to "Nom Complet".
    User u = User::createUser(username + QStringLiteral("@shop.bf"), nomComplet, kPassword, role, username);
    u.isActive = active;
    // The offset is negative, so the creation time lies in the past. For example, 10 days gives
    // -10 × 86400 = -864000 seconds.
    u.createdAt = Clock::now().addSecs(-createdDaysAgo * kDay);
    return UserDB().create(u);
}

// The entries of a row's action menu, by their ids.
QStringList menuEntries(DataTable* table, int row)
{
    // Opens the row's popup through the "menu" action of the actions column. When there is no such
    // button, a single placeholder entry is returned, so a failed QCOMPARE shows why.
    if (!clickTableAction(table, row, ColActions, QStringLiteral("menu")))
        return { QStringLiteral("<no menu button>") };
    // The popup is looked up as a child of the table by its object name.
    auto* menu = table->findChild<QMenu*>(QStringLiteral("tableActionMenu"));
    QStringList ids;
    if (menu) {
        // Entries are identified by their object names (details, edit, delete), not by their
        // visible text.
        for (QAction* a : menu->actions())
            ids << a->objectName();
        // Closing and deleting the menu means a later call's findChild can only find the menu that
        // call opened.
        menu->close();
        delete menu;
    }
    return ids;
}

// The user column reads "full name\n@username", so a row is matched by the suffix "@" plus the
// name. "@awa2" does not end with "@awa", so similar names are not confused. Returns -1 when no
// row matches.
int rowOf(DataTable* table, const QString& username)
{
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->cellText(r, ColUser).endsWith(QStringLiteral("@") + username))
            return r;
    return -1;
}

// The item texts of a combo box, in index order.
QStringList comboTexts(QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Fields are found by the name followed by "Field", so "email" looks up "emailField". A missing
// field fails the test with the field name as its message. clear() comes first, so the typed text
// replaces the content instead of being appended to it.
void type(QWidget* dialog, const QString& field, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(field + QStringLiteral("Field"));
    QVERIFY2(edit, qPrintable(field));
    edit->clear();
    QTest::keyClicks(edit, text);
}
} // namespace

// Each test slot runs between init() and cleanup(). The three members are rebuilt by every test
// and reset in cleanup() in an order that keeps the page from outliving its provider.
class TestUsersPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::TestEnv> m_env;
    // The page receives this as a raw pointer, which is why cleanup() resets m_page first.
    std::unique_ptr<AuthProvider> m_auth;
    std::unique_ptr<UsersPage> m_page;

    // Logs in (the acting account) and opens the screen.
    UsersPage* openAs(const QString& username, const QString& password = kPassword)
    {
        // A fresh provider is made on each call, so the page is built on this login's session.
        m_auth = std::make_unique<AuthProvider>();
        // A refused login returns nullptr, which the callers catch with QVERIFY.
        if (!m_auth->login(username, password))
            return nullptr;
        m_page = std::make_unique<UsersPage>(m_auth.get());
        // Shows the page at 1366×768 and waits for its data. If loading fails, the caller gets
        // nullptr.
        return test::showLoaded(*m_page, { 1366, 768 }) ? m_page.get() : nullptr;
    }
    // Looked up by object name on every call. Requires m_page to be set.
    DataTable* table() const { return m_page->findChild<DataTable*>(QStringLiteral("usersTable")); }

private Q_SLOTS:
    // Applies the application-wide setup once, before the first test.
    void initTestCase() { setupApplication(*qApp); }
    void init()
    {
        // Clears recorded dialog requests so requestCount() and lastRequest() only see the current
        // test.
        Dialogs::clear();
        m_env = std::make_unique<test::TestEnv>();
        AuthService::resetForTests();
        // The tests rely on an "admin" account with id 1 existing after this point and accepting
        // Settings::defaultAdminPassword().
        AuthService::initialize();
    }
    void cleanup()
    {
        // The page goes before the provider it points to.
        m_page.reset();
        m_auth.reset();
        // Clearing the handler keeps the lambda installed by printingHandsTheShownListOver, which
        // captures a local list, from being called after that test.
        PrintModule::setPrintHandler({});
        // AuthService is reset before the environment it works on is dropped.
        AuthService::resetForTests();
        m_env.reset();
    }

    // The main administrator's own row (row 0) offers only details, while an ordinary account
    // offers all three actions. Reaching edit or delete by other routes is refused with a toast.
    void mainAdministratorOffersOnlyDetails()
    {
        addAccount(QStringLiteral("awa"), UserRole::vendeur);
        UsersPage* page = openAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QVERIFY(page);
        // The administrator's full name comes from the default account, not from addAccount.
        QCOMPARE(columnTexts(table(), ColUser), (QStringList { "Administrateur Principal\n@admin", "Nom Complet\n@awa" }));
        QCOMPARE(menuEntries(table(), 0), QStringList { "details" });
        QCOMPARE(menuEntries(table(), 1), (QStringList { "details", "edit", "delete" }));

        // The Delete key on his row asks nothing; the two actions reached otherwise are refused.
        table()->setCurrentRow(0);
        QTest::keyClick(table()->view(), Qt::Key_Delete);
        QCOMPARE(Dialogs::requestCount(), 0);
        // Id 1 is the main administrator.
        const User admin = *UserDB().getUserById(1);
        // Calling the page directly skips the menu, so the refusal must come from the page itself:
        // no form opens.
        page->showUserDialog(admin);
        QVERIFY(!visibleDialog<UserFormDialog>());
        QCOMPARE(toastText(page), QStringLiteral("L'administrateur principal ne peut pas être modifié"));
        page->deleteUser(admin);
        QCOMPARE(toastText(page), QStringLiteral("L'administrateur principal ne peut pas être supprimé"));
        QCOMPARE(Dialogs::requestCount(), 0);
        // Both accounts, the administrator and the seeded one, are still stored.
        QCOMPARE(UserDB().getAllUsers().size(), 2);
    }

    // Each row gives the target user name and the menu a manager sees on that target's row. Admins
    // get details only, managers (himself included) get details and edit, and a vendeur gets all
    // three.
    void managerActions_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("main admin") << "admin" << QStringList { "details" };
        QTest::newRow("an admin") << "ali" << QStringList { "details" };
        QTest::newRow("another manager") << "marc" << QStringList { "details", "edit" };
        QTest::newRow("himself") << "mona" << QStringList { "details", "edit" };
        QTest::newRow("a vendeur") << "victor" << QStringList { "details", "edit", "delete" };
    }
    // The four added accounts plus the main administrator cover every target. The acting manager
    // is one of them, which makes the "himself" case possible.
    void managerActions()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, entries);
        addAccount(QStringLiteral("ali"), UserRole::admin);
        addAccount(QStringLiteral("mona"), UserRole::manager);
        addAccount(QStringLiteral("marc"), UserRole::manager);
        addAccount(QStringLiteral("victor"), UserRole::vendeur);
        QVERIFY(openAs(QStringLiteral("mona")));
        QCOMPARE(menuEntries(table(), rowOf(table(), target)), entries);
    }

    // A manager's creation form offers five roles, with Agent preselected. Editing another manager
    // shows "Manager" only as placeholder text, and saving keeps that role.
    void managerGivesOnlyHisRolesAndKeepsAManagersRole()
    {
        addAccount(QStringLiteral("mona"), UserRole::manager);
        addAccount(QStringLiteral("marc"), UserRole::manager);
        UsersPage* page = openAs(QStringLiteral("mona"));
        QVERIFY(page);
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("addUserButton")), Qt::LeftButton);
        auto* create = visibleDialog<UserFormDialog>();
        QVERIFY(create);
        auto* roles = create->findChild<DropDown*>(QStringLiteral("roleField"));
        // Three fewer entries than the eight offered to an administrator in
        // restoredSessionActsLikeAFreshLogin.
        QCOMPARE(comboTexts(roles), (QStringList { "Agent", "Vendeur", "Caissier", "Stockiste", "Comptable" }));
        QCOMPARE(roles->currentText(), QStringLiteral("Agent"));
        QTest::mouseClick(create->cancelButton(), Qt::LeftButton);
        // QTRY waits, because the dialog may finish closing after the click returns.
        QTRY_VERIFY(!visibleDialog<UserFormDialog>());

        // Editing another manager shows his role without offering it, and saves it unchanged.
        QVERIFY(table()->trigger(rowOf(table(), QStringLiteral("marc")), QStringLiteral("edit")));
        auto* edit = visibleDialog<UserFormDialog>();
        QVERIFY(edit);
        roles = edit->findChild<DropDown*>(QStringLiteral("roleField"));
        QCOMPARE(comboTexts(roles), (QStringList { "Agent", "Vendeur", "Caissier", "Stockiste", "Comptable" }));
        // Index -1 means no item is selected, because the account's role is not among the offered
        // ones.
        QCOMPARE(roles->currentIndex(), -1);
        QCOMPARE(roles->placeholderText(), QStringLiteral("Manager"));
        // Only the email is changed, so the save must write back the unlisted role as it was.
        type(edit, QStringLiteral("email"), QStringLiteral("marc@nouveau.bf"));
        QTest::mouseClick(edit->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<UserFormDialog>());
        QCOMPARE(toastText(page), QStringLiteral("Utilisateur modifié avec succès"));
        const User marc = *UserDB().getUserByUsername(QStringLiteral("marc"));
        QCOMPARE(marc.email, QStringLiteral("marc@nouveau.bf"));
        QCOMPARE(marc.role, UserRole::manager);
    }

    // An empty save shows all four required-field messages at once. A taken user name makes the
    // database refuse, and its message is shown on the dialog, which stays open. Changing only the
    // name then creates the account.
    void duplicateUserNameShowsTheDatabaseError()
    {
        addAccount(QStringLiteral("awa"), UserRole::vendeur);
        UsersPage* page = openAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QVERIFY(page);
        // std::nullopt opens the form for a new account.
        page->showUserDialog(std::nullopt);
        auto* dialog = visibleDialog<UserFormDialog>();
        QVERIFY(dialog);
        // Every message at once, nothing written.
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(shownMessage(dialog, QStringLiteral("usernameError")), QStringLiteral("Le nom d'utilisateur est requis"));
        QCOMPARE(shownMessage(dialog, QStringLiteral("nomCompletError")), QStringLiteral("Le nom complet est requis"));
        QCOMPARE(shownMessage(dialog, QStringLiteral("emailError")), QStringLiteral("L'email est requis"));
        QCOMPARE(shownMessage(dialog, QStringLiteral("passwordError")), QStringLiteral("Le mot de passe est requis"));

        // This user name already exists, so the insert will hit the database constraint.
        type(dialog, QStringLiteral("username"), QStringLiteral("awa"));
        type(dialog, QStringLiteral("nomComplet"), QStringLiteral("Awa Bis"));
        type(dialog, QStringLiteral("email"), QStringLiteral("awa2@shop.bf"));
        type(dialog, QStringLiteral("password"), QStringLiteral("motdepasse"));
        type(dialog, QStringLiteral("confirmation"), QStringLiteral("motdepasse"));
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("passwordField"))->echoMode(), QLineEdit::Password);
        // Return in the confirmation field submits the form, like the save button.
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("confirmationField")), Qt::Key_Return);
        // After a database error the dialog stays open, so the user can correct the input.
        QVERIFY(visibleDialog<UserFormDialog>());
        const QString error = toastText(dialog);
        // The toast carries the database's own message after "Erreur: ". For this constraint, that
        // message contains UNIQUE.
        QVERIFY2(error.startsWith(QStringLiteral("Erreur: ")) && error.contains(QStringLiteral("UNIQUE")), qPrintable(error));
        // Only the administrator and the seeded account are stored.
        QCOMPARE(UserDB().getAllUsers().size(), 2);

        // Another name: created, active, its password stored only as a digest.
        type(dialog, QStringLiteral("username"), QStringLiteral(" awa2 "));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<UserFormDialog>());
        QCOMPARE(toastText(page), QStringLiteral("Utilisateur créé avec succès"));
        const auto created = UserDB().getUserByUsername(QStringLiteral("awa2"));
        QVERIFY(created);
        QVERIFY(created->isActive);
        // No role was chosen, so the form's preselected Agent is stored.
        QCOMPARE(created->role, UserRole::agent);
        QVERIFY(created->verifyPassword(QStringLiteral("motdepasse")));
        // The password is stored in the current digest format.
        QVERIFY(!created->hasLegacyDigest());
        // The total figure counts the new account: 2 + 1 = 3.
        QCOMPARE(kpiValue(page, QStringLiteral("kpiTotal")), QStringLiteral("3"));
    }

    // Saving an edit with the password left empty keeps the stored digest and sets updatedAt to
    // the clock's now. A new password must have at least six characters.
    void editingWithoutPasswordKeepsTheDigest()
    {
        const qint64 id = addAccount(QStringLiteral("awa"), UserRole::vendeur);
        // Taken before the page is opened, to compare after the save.
        const QString oldDigest = UserDB().getUserById(id)->password;
        UsersPage* page = openAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QVERIFY(page);
        // Moves the test clock forward, so that the equality with Clock::now() below shows
        // updatedAt was set at save time.
        Clock::advance(3600 * 1000);
        page->showUserDialog(*UserDB().getUserById(id));
        auto* dialog = visibleDialog<UserFormDialog>();
        QVERIFY(dialog);
        // In edit mode the save button reads "Modifier" and there is no confirmation field.
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Modifier"));
        QVERIFY(!dialog->findChild<QLineEdit*>(QStringLiteral("confirmationField")));
        type(dialog, QStringLiteral("nomComplet"), QStringLiteral("Awa Sawadogo"));
        // Selects the role by its visible text.
        dialog->findChild<DropDown*>(QStringLiteral("roleField"))->setCurrentText(QStringLiteral("Caissier"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<UserFormDialog>());
        User stored = *UserDB().getUserById(id);
        QCOMPARE(stored.password, oldDigest);
        QCOMPARE(stored.nomComplet, QStringLiteral("Awa Sawadogo"));
        QCOMPARE(stored.role, UserRole::caissier);
        QCOMPARE(stored.updatedAt, Clock::now());
        // An account created 10 days ago shows "Récent" in the status column.
        QCOMPARE(table()->cellText(rowOf(table(), QStringLiteral("awa")), ColStatus), QStringLiteral("Récent"));

        // A new password of five characters is refused; of six, stored as its digest.
        page->showUserDialog(stored);
        dialog = visibleDialog<UserFormDialog>();
        // Five characters, one short of the minimum, so the dialog stays open with the message
        // below.
        type(dialog, QStringLiteral("password"), QStringLiteral("12345"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(shownMessage(dialog, QStringLiteral("passwordError")),
            QStringLiteral("Le mot de passe doit contenir au moins 6 caractères"));
        // Six characters is the smallest length accepted.
        type(dialog, QStringLiteral("password"), QStringLiteral("123456"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<UserFormDialog>());
        QVERIFY(UserDB().getUserById(id)->verifyPassword(QStringLiteral("123456")));
    }

    // A manager who edits his own account on this screen stays logged in as the account now is:
    // the screen keeps his actions and the profile takes his password.
    void editingOwnAccountKeepsTheSession_data()
    {
        // The own-account field that each row changes.
        QTest::addColumn<QString>("change");
        QTest::newRow("user name") << "username";
        QTest::newRow("password") << "password";
        QTest::newRow("role") << "role";
    }
    // After a manager saves his own account, the provider stays logged in with the new name and
    // role. The table's actions follow the current role, and changePassword accepts the password
    // now stored.
    void editingOwnAccountKeepsTheSession()
    {
        QFETCH(QString, change);
        const qint64 id = addAccount(QStringLiteral("mona"), UserRole::manager);
        addAccount(QStringLiteral("awa"), UserRole::vendeur);
        UsersPage* page = openAs(QStringLiteral("mona"));
        QVERIFY(page);
        page->showUserDialog(*UserDB().getUserById(id));
        auto* dialog = visibleDialog<UserFormDialog>();
        QVERIFY(dialog);
        // Values the session is expected to hold after the save. They start as the unchanged ones.
        QString name = QStringLiteral("mona");
        QString password = kPassword;
        if (change == QLatin1String("username")) {
            name = QStringLiteral("mona.k");
            type(dialog, QStringLiteral("username"), name);
        } else if (change == QLatin1String("password")) {
            password = QStringLiteral("nouveau1");
            type(dialog, QStringLiteral("password"), password);
        } else {
            dialog->findChild<DropDown*>(QStringLiteral("roleField"))->setCurrentText(QStringLiteral("Comptable"));
        }
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<UserFormDialog>());
        QCOMPARE(toastText(page), QStringLiteral("Utilisateur modifié avec succès"));

        QVERIFY(m_auth->isLoggedIn());
        QCOMPARE(m_auth->currentUser()->username, name);
        // Only the role change takes the account out of the manager role.
        const bool stillManager = change != QLatin1String("role");
        QCOMPARE(m_auth->currentUser()->role, stillManager ? UserRole::manager : UserRole::comptable);
        // Waits for the reload: the administrator, the manager and the vendeur make 3 rows.
        QTRY_VERIFY(table()->rowCount() == 3);
        // Edit on the vendeur's row stays only while the session's role is still manager.
        QCOMPARE(menuEntries(table(), rowOf(table(), QStringLiteral("awa"))).contains(QStringLiteral("edit")), stillManager);
        // The current password must be the one now stored, which is the new one in the password
        // case. Success shows the session holds the edited account.
        QVERIFY(m_auth->changePassword(password, QStringLiteral("apres-1")));
        // AuthService's own record also still has a current user.
        QVERIFY(AuthService::getCurrentUser());
    }

    // Search and the two filters narrow the rows, and the key figures are computed from the shown
    // rows. Resetting the panel brings back every account.
    void searchAndFiltersDriveTheFigures()
    {
        // Seeds user2 to user7. Even i gives vendeur and odd i gives caissier, created i×10 days
        // ago, and only user5 is inactive. For example, i = 2 is a vendeur created 20 days ago.
        // With the administrator this makes 7 accounts.
        for (int i = 2; i <= 7; ++i)
            addAccount(QStringLiteral("user%1").arg(i), i % 2 ? UserRole::caissier : UserRole::vendeur, i * 10, i != 5);
        UsersPage* page = openAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QVERIFY(page);
        QCOMPARE(kpiValue(page, QStringLiteral("kpiTotal")), QStringLiteral("7"));
        QCOMPARE(kpiValue(page, QStringLiteral("kpiRecents")), QStringLiteral("2")); // admin, 20 days; 30 days is not
        QCOMPARE(kpiValue(page, QStringLiteral("kpiActifs")), QStringLiteral("6"));
        QCOMPARE(kpiValue(page, QStringLiteral("kpiInactifs")), QStringLiteral("1"));

        auto* search = page->findChild<SearchableField*>(QStringLiteral("searchField"));
        // "007" finds nothing even though the seventh account's id is shown as "#007", while "7"
        // further down finds only that account.
        QTest::keyClicks(search, QStringLiteral("007"));
        QVERIFY(table()->isShowingEmptyState());
        QCOMPARE(labelText(table(), QStringLiteral("emptyTitle")), QStringLiteral("Aucun utilisateur trouvé"));
        // Cleared between searches, because keyClicks appends to the current text.
        search->clear();
        QTest::keyClicks(search, QStringLiteral("7"));
        QCOMPARE(columnTexts(table(), ColId), QStringList { "#007" });
        search->clear();

        auto* status = page->findChild<DropDown*>(QStringLiteral("statusFilter"));
        QCOMPARE(comboTexts(status), (QStringList { "Tous les statuts", "Actif", "Inactif" }));
        // Index 2 is "Inactif".
        status->setCurrentIndex(2);
        QCOMPARE(columnTexts(table(), ColId), QStringList { "#005" });
        QCOMPARE(kpiValue(page, QStringLiteral("kpiActifs")), QStringLiteral("0"));
        // The figures follow the filtered rows: the one inactive account is the whole total.
        QCOMPARE(kpiValue(page, QStringLiteral("kpiInactifs")), kpiValue(page, QStringLiteral("kpiTotal")));
        auto* role = page->findChild<DropDown*>(QStringLiteral("roleFilter"));
        // Eight role entries, yet nothing is selected and "Tous les rôles" is only the
        // placeholder, so "all roles" is not an item.
        QCOMPARE(role->count(), 8);
        QCOMPARE(role->currentIndex(), -1);
        QCOMPARE(role->placeholderText(), QStringLiteral("Tous les rôles"));
        // Status goes back to all, so the role filter alone decides the rows.
        status->setCurrentIndex(0);
        role->setCurrentIndex(role->findText(QStringLiteral("Vendeur")));
        // The vendeurs are the even i: 2, 4 and 6.
        QCOMPARE(columnTexts(table(), ColId), (QStringList { "#002", "#004", "#006" }));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("activeFiltersChip"))->isVisibleTo(page));

        // Putting everything back: no role chosen again, every account shown.
        page->filterPanel()->reset();
        QCOMPARE(role->currentIndex(), -1);
        QCOMPARE(table()->rowCount(), 7);
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("activeFiltersChip"))->isVisibleTo(page));
    }

    // The creation age shown in the details dialog for three ages: 400 days, 45 days and 0 days.
    void detailsAccountAge_data()
    {
        QTest::addColumn<qint64>("createdDaysAgo");
        QTest::addColumn<QString>("age");
        QTest::newRow("400 days") << qint64(400) << "1 an";
        QTest::newRow("45 days") << qint64(45) << "1 mois";
        QTest::newRow("0 days") << qint64(0) << "Aujourd'hui";
    }
    void detailsAccountAge()
    {
        QFETCH(qint64, createdDaysAgo);
        QFETCH(QString, age);
        // Five agents with ids 2 to 6, so the target account gets id 7, shown as "#007".
        for (int i = 2; i < 7; ++i)
            addAccount(QStringLiteral("pad%1").arg(i), UserRole::agent);
        addAccount(QStringLiteral("awa"), UserRole::vendeur, createdDaysAgo);
        UsersPage* page = openAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QVERIFY(page);
        QVERIFY(table()->trigger(rowOf(table(), QStringLiteral("awa")), QStringLiteral("details")));
        auto* details = visibleDialog<UserDetailsDialog>();
        QVERIFY(details);
        QCOMPARE(labelText(details, QStringLiteral("idValue")), QStringLiteral("#007"));
        QCOMPARE(labelText(details, QStringLiteral("accountAgeValue")), age);
        QCOMPARE(labelText(details, QStringLiteral("updatedAtValue")), QStringLiteral("Non modifié"));
        QCOMPARE(labelText(details, QStringLiteral("lastActivityValue")), QStringLiteral("Aucune activité"));
        QCOMPARE(labelText(details, QStringLiteral("statutValue")), QStringLiteral("Inactif"));
        // "Modifier" leads to the form.
        QTest::mouseClick(details->findChild<QPushButton*>(QStringLiteral("modifierButton")), Qt::LeftButton);
        QTRY_VERIFY(visibleDialog<UserFormDialog>());
        QCOMPARE(visibleDialog<UserFormDialog>()->findChild<QLineEdit*>(QStringLiteral("usernameField"))->text(),
            QStringLiteral("awa"));
        // Cancelled, so nothing is saved.
        QTest::mouseClick(visibleDialog<UserFormDialog>()->cancelButton(), Qt::LeftButton);
    }

    // The details dialog for the main administrator has no "Modifier" button.
    void mainAdministratorDetailsHaveNoModifier()
    {
        UsersPage* page = openAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QVERIFY(page);
        QVERIFY(table()->trigger(0, QStringLiteral("details")));
        auto* details = visibleDialog<UserDetailsDialog>();
        QVERIFY(details);
        QVERIFY(!details->findChild<QPushButton*>(QStringLiteral("modifierButton")));
        // Closes the dialog without accepting it.
        details->reject();
    }

    // A manager's deletion of another manager is refused before any confirmation. The Delete key
    // on a vendeur's row asks first: a "no" keeps the account, a "yes" removes it. A page without
    // a provider refuses every deletion.
    void deletionIsConfirmedOrRefused()
    {
        addAccount(QStringLiteral("awa"), UserRole::vendeur);
        addAccount(QStringLiteral("marc"), UserRole::manager);
        addAccount(QStringLiteral("mona"), UserRole::manager);
        UsersPage* page = openAs(QStringLiteral("mona"));
        QVERIFY(page);
        page->deleteUser(*UserDB().getUserByUsername(QStringLiteral("marc")));
        QCOMPARE(toastText(page), QStringLiteral("Vous n'avez pas les permissions pour supprimer cet utilisateur"));
        QCOMPARE(Dialogs::requestCount(), 0);

        // The answer that the next confirmation request will receive.
        Dialogs::setNextAnswer(false);
        table()->setCurrentRow(rowOf(table(), QStringLiteral("awa")));
        QTest::keyClick(table()->view(), Qt::Key_Delete);
        QCOMPARE(Dialogs::lastRequest()->title, QStringLiteral("Confirmer la suppression"));
        QCOMPARE(Dialogs::lastRequest()->message, QStringLiteral("Êtes-vous sûr de vouloir supprimer l'utilisateur \"awa\" ?"));
        // The refusal left the account in place.
        QVERIFY(UserDB().getUserByUsername(QStringLiteral("awa")));
        Dialogs::setNextAnswer(true);
        // This time through the row's delete action, answered yes.
        QVERIFY(table()->trigger(rowOf(table(), QStringLiteral("awa")), QStringLiteral("delete")));
        QVERIFY(!UserDB().getUserByUsername(QStringLiteral("awa")));
        QCOMPARE(toastText(page), QStringLiteral("Utilisateur supprimé avec succès"));
        // The table was reloaded without the removed account.
        QCOMPARE(rowOf(table(), QStringLiteral("awa")), -1);

        // No account in the session state: refused before any question.
        UsersPage orphan(nullptr);
        QVERIFY(test::showLoaded(orphan, { 1366, 768 }));
        orphan.deleteUser(*UserDB().getUserByUsername(QStringLiteral("marc")));
        QCOMPARE(toastText(&orphan), QStringLiteral("Vous n'avez pas les permissions pour supprimer cet utilisateur"));
    }

    // With no print handler the error is shown. With one, the document of the filtered rows is
    // handed over once and read back from its PDF text. An empty result is refused before anything
    // is handed.
    void printingHandsTheShownListOver()
    {
        addAccount(QStringLiteral("awa"), UserRole::vendeur, 400);
        addAccount(QStringLiteral("bintou"), UserRole::caissier, 3);
        UsersPage* page = openAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QVERIFY(page);
        auto* print = page->findChild<QPushButton*>(QStringLiteral("printButton"));

        // Without a print service, the error is told.
        QTest::mouseClick(print, Qt::LeftButton);
        QVERIFY2(toastText(page).startsWith(QStringLiteral("Erreur lors de l'impression: ")), qPrintable(toastText(page)));

        QList<PrintModule::Document> handed;
        // The lambda captures the local list by reference. cleanup() clears the handler before
        // that list is gone.
        PrintModule::setPrintHandler([&](const PrintModule::Document& d) { handed << d; });
        // "a" matches the administrator and "awa". No field of the other seeded account contains
        // it.
        QTest::keyClicks(page->findChild<SearchableField*>(QStringLiteral("searchField")), QStringLiteral("a"));
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(toastText(page), QStringLiteral("Impression lancée avec succès"));
        QCOMPARE(handed.size(), 1);
        // PdfProbe extracts the text lines from the document's PDF rendering.
        const QStringList lines = test::PdfProbe(handed.first().toPdf()).lines();
        const QString text = lines.join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QStringLiteral("Résultats filtrés pour: \"a\"")), qPrintable(text));
        // The headings, word by word (narrow columns wrap them).
        for (const char* word : { "ID", "Nom", "d'utilisateur", "Date création", "Dernière", "modification", "Statut" })
            QVERIFY2(text.contains(QString::fromUtf8(word)), word);
        QVERIFY(text.contains(QStringLiteral("10/11/2025")));
        // Accounts never updated print "Non modifié" in the last-modification column.
        QVERIFY(text.contains(QStringLiteral("Non modifié")));
        QVERIFY(!text.contains(QStringLiteral("bintou")));

        // Appended to the existing "a", so the search becomes "azzz" and matches nothing.
        QTest::keyClicks(page->findChild<SearchableField*>(QStringLiteral("searchField")), QStringLiteral("zzz"));
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(toastText(page), QStringLiteral("Aucun utilisateur à imprimer"));
        // Still a single handed document: the empty list was not printed.
        QCOMPARE(handed.size(), 1);
    }

    // A session stored by AuthService::login and loaded by a new provider's initialize() acts like
    // a fresh login: full administrator actions and all eight roles.
    void restoredSessionActsLikeAFreshLogin()
    {
        addAccount(QStringLiteral("awa"), UserRole::vendeur);
        QVERIFY(AuthService::login(QStringLiteral("admin"), Settings::defaultAdminPassword()));
        // A restart: no acting account until the stored session is loaded.
        AuthService::resetForTests();
        m_auth = std::make_unique<AuthProvider>();
        // Loads the stored session into the new provider.
        m_auth->initialize();
        QVERIFY(m_auth->currentUser());
        m_page = std::make_unique<UsersPage>(m_auth.get());
        QVERIFY(test::showLoaded(*m_page, { 1366, 768 }));
        QCOMPARE(menuEntries(table(), rowOf(table(), QStringLiteral("awa"))), (QStringList { "details", "edit", "delete" }));
        m_page->showUserDialog(std::nullopt);
        auto* dialog = visibleDialog<UserFormDialog>();
        QVERIFY(dialog);
        // An administrator is offered all eight roles, against five for a manager.
        QCOMPARE(dialog->findChild<DropDown*>(QStringLiteral("roleField"))->count(), 8);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    }

    // Ctrl+F, the arrows, Enter on a row (details), Ctrl+N (form, in its first field), Escape.
    void keyboardReachesTheActions()
    {
        addAccount(QStringLiteral("awa"), UserRole::vendeur);
        UsersPage* page = openAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QVERIFY(page);
        // The page must be the active window for its keyboard shortcuts to reach it.
        QApplication::setActiveWindow(page);
        QVERIFY(QTest::qWaitForWindowActive(page));
        QTest::keyClick(page, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), page->filterPanel()->searchField());
        // Down in the search field moves focus into the table.
        QTest::keyClick(page->filterPanel()->searchField(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), table()->view());
        // The next Down moves from the first row to the second, the seeded account.
        QTest::keyClick(table()->view(), Qt::Key_Down);
        QCOMPARE(table()->currentRow(), 1);
        QTest::keyClick(table()->view(), Qt::Key_Return);
        QTRY_VERIFY(visibleDialog<UserDetailsDialog>());
        QCOMPARE(labelText(visibleDialog<UserDetailsDialog>(), QStringLiteral("idValue")), QStringLiteral("#002"));
        // Escape on the modal details dialog closes it.
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activeModalWidget());

        QTest::keyClick(page, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(visibleDialog<UserFormDialog>());
        // QTRY, because focus reaches the first field after the dialog has been shown.
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("usernameField"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // Escape discarded the empty form, so no account was added.
        QCOMPARE(UserDB().getAllUsers().size(), 2);
    }

    // When reloading fails, an error toast is shown and the table keeps its previous rows.
    void failedReadIsTold()
    {
        UsersPage* page = openAs(QStringLiteral("admin"), Settings::defaultAdminPassword());
        QVERIFY(page);
        // Renaming the table makes the page's next read fail.
        sql::exec(QStringLiteral("ALTER TABLE users RENAME TO users_old"));
        page->loadData();
        QVERIFY2(toastText(page).startsWith(QStringLiteral("Erreur lors du chargement des utilisateurs: ")),
            qPrintable(toastText(page)));
        // Only the administrator's row, loaded before the failure.
        QCOMPARE(table()->rowCount(), 1); // the list as it was
    }
};

// Generates main(), which builds the application object and runs every private slot as a test. The
// .moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestUsersPage)
#include "test_users_page.moc"
