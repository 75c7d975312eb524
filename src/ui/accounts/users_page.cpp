/*
 * Builds the user accounts screen on top of ManagementScreen: a row of four figures, a filter
 * panel with search, role and status choices, a table with per-row actions, and a print button.
 * readData loads every user into m_users. showData then filters them with the current panel values
 * into m_shown, computes the actions for each shown row into m_actions and the figures from the
 * same list, and fills the table from m_shown by row index. Details, the form, deletion and
 * printing all work from m_shown. Each save goes through write, and after a successful save the
 * auth provider, when there is one, is told about it. m_shown and m_actions must keep the same
 * length and order, because the table's availability check indexes m_actions by row.
 */
#include "ui/accounts/users_page.h"

#include "accounts/auth_provider.h"
#include "accounts/user_service.h"
#include "documents/print_module.h"
#include "ui/accounts/user_details_dialog.h"
#include "ui/accounts/user_form_dialog.h"
#include "ui/components/activity_color.h"
#include "ui/components/drop_down.h"
#include "ui/components/icons.h"
#include "ui/components/section_title.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "util/clock.h"
#include "util/format.h"
#include "util/log.h"

#include <QPushButton>

namespace velmora::ui {

namespace {
// showData switches on these values, so their order must match the order of the six columns given
// to addTable below.
enum Column { ColId, ColUser, ColEmail, ColRole, ColStatus, ColCreatedAt };

// The filter panel registers the two choices under these keys and currentFilter reads them back by
// the same keys, so both sides must use the same string.
const QString kRoleFilter = QStringLiteral("roleFilter");
const QString kStatusFilter = QStringLiteral("statusFilter");

} // namespace

UsersPage::UsersPage(AuthProvider* auth, QWidget* parent)
    : ManagementScreen(QStringLiteral("usersPage"), QStringLiteral("UsersPage"), Layout::TableFills, parent)
    , m_auth(auth)
{
    setLoadErrorFormat(QStringLiteral("Erreur lors du chargement des utilisateurs: %1"));
    // The first text of each figure is the key that calculateStats passes to setValue; renaming a
    // key here means renaming it there too.
    addFigures(QStringLiteral("STATISTIQUES DES UTILISATEURS"),
        { { QStringLiteral("Total"), QStringLiteral("Total Utilisateurs"), QStringLiteral("people"), style::blue() },
            { QStringLiteral("Recents"), QStringLiteral("Récents (30j)"), QStringLiteral("fiber_new"), style::green() },
            { QStringLiteral("Actifs"), QStringLiteral("Actifs (90j)"), QStringLiteral("check_circle"), style::primary() },
            { QStringLiteral("Inactifs"), QStringLiteral("Inactifs"), QStringLiteral("pending"), style::grey() } });

    FilterPanel::Setup setup;
    setup.addText = QStringLiteral("Enregistrer un nouvel utilisateur");
    setup.addName = QStringLiteral("addUserButton");
    setup.addIcon = QStringLiteral("person_add");
    setup.searchHint = QStringLiteral("Rechercher par nom, email ou nom d'utilisateur...");
    setup.showFiltersTip = QStringLiteral("Afficher les filtres");
    setup.hideFiltersTip = QStringLiteral("Masquer les filtres");
    FilterPanel* filters = addFilterPanel(setup);
    QPushButton* print = SectionTitle::actionButton(QStringLiteral("Imprimer"), QStringLiteral("print"), style::blue());
    print->setObjectName(QStringLiteral("printButton"));
    // Index 0 places the print button before any other trailing widget of the filter panel's title
    // bar.
    filters->titleBar()->insertTrailing(0, print);
    connect(print, &QPushButton::clicked, this, &UsersPage::printUsers);

    // Every role, with no entry for all of them: the placeholder stands for none.
    QList<Choice> roles;
    // Each choice carries the role as an int, so both the icon loop below and currentFilter can
    // cast the item data back to a UserRole.
    for (UserRole r : allRoles())
        roles << Choice { roleLabel(r), static_cast<int>(r) };
    DropDown* roleBox = filters->addChoice(kRoleFilter, QStringLiteral("Filtrer par rôle"), roles, FilterPanel::Place::Advanced);
    // The icon for each item is picked by casting that item's data back to a role, so the icon
    // stays tied to the role and does not depend on the item's position.
    for (int i = 0; i < roleBox->count(); ++i) {
        const auto r = static_cast<UserRole>(roleBox->itemData(i).toInt());
        roleBox->setItemIcon(i, icons::icon(roleIconName(r), roleColor(r), 18));
    }
    {
        // The blocker stops clearing the selection during construction from emitting change
        // signals to anything already connected to the drop-down.
        const QSignalBlocker quiet(roleBox);
        roleBox->setPlaceholderText(QStringLiteral("Tous les rôles"));
        // Index -1 means no role is chosen, so the placeholder shows; currentFilter reads an
        // invalid value as no role filter.
        roleBox->setCurrentIndex(-1);
    }
    // The first entry carries an empty QVariant, so "Tous les statuts" yields an invalid value and
    // no status filter; the other two carry true and false, which currentFilter reads with toBool.
    filters->addChoice(kStatusFilter, QStringLiteral("Statut"),
        { { QStringLiteral("Tous les statuts"), {} }, { QStringLiteral("Actif"), true }, { QStringLiteral("Inactif"), false } },
        FilterPanel::Place::Advanced);

    RowActions actions;
    actions.buttons = { RowActions::menuButton(
        { RowActions::detailsAction(QStringLiteral("Détails")), RowActions::editAction(), RowActions::deleteAction() }) };
    // These ids, like those of the menu actions, must match the ids that rowAction dispatches on.
    actions.main = QStringLiteral("details");
    actions.remove = QStringLiteral("delete");
    // The table calls this for a row and an action id, and it reads the flags that showData
    // precomputed. A row outside m_actions, such as one asked for before the first showData, has
    // no available action. Apart from edit and delete, every id (details included) is allowed for
    // any row in range.
    actions.available = [this](int row, const QString& id) {
        if (row < 0 || row >= m_actions.size())
            return false;
        const users::UserActions& a = m_actions.at(row);
        if (id == QLatin1String("edit"))
            return a.edit;
        if (id == QLatin1String("delete"))
            return a.remove;
        return true;
    };
    // The six columns are in the same order as the Column enum that showData switches on.
    DataTable* table = addTable(QStringLiteral("usersTable"),
        { { QStringLiteral("ID"), QStringLiteral("tag"), 1 }, { QStringLiteral("Utilisateur"), QStringLiteral("person"), 3 },
            { QStringLiteral("Email"), QStringLiteral("email"), 3 },
            TableColumn(QStringLiteral("Rôle"), QStringLiteral("badge"), 2).fitting(QStringLiteral("Administrateur")),
            TableColumn(QStringLiteral("Statut"), QStringLiteral("info"), 2).fitting(QStringLiteral("Inactif"), true),
            TableColumn(QStringLiteral("Créé le"), QStringLiteral("calendar_today"), 2).fitting(QStringLiteral("00/00/0000")) },
        actions);
    table->setRowHeight(60);
    // The first state has texts for a page with no users at all, the second for a search or filter
    // that matches nothing; showRows receives filter.isSet() alongside the row count.
    setEmptyStates({ QStringLiteral("people"), QStringLiteral("Aucun utilisateur enregistré"),
                       QStringLiteral("Ajoutez votre premier utilisateur") },
        { QStringLiteral("people"), QStringLiteral("Aucun utilisateur trouvé"), {} });
}

// A filter field stays unset when its panel value is invalid. For example, the role placeholder or
// "Tous les statuts" leaves f.role and f.active at their defaults, so filterUsers does not
// restrict on them.
users::UserFilter UsersPage::currentFilter() const
{
    users::UserFilter f;
    f.search = filterPanel()->searchText();
    const QVariant role = filterPanel()->value(kRoleFilter);
    if (role.isValid())
        f.role = static_cast<UserRole>(role.toInt());
    const QVariant status = filterPanel()->value(kStatusFilter);
    if (status.isValid())
        f.active = status.toBool();
    return f;
}

void UsersPage::calculateStats()
{
    // The figures come from m_shown, not m_users, so they follow the filters; Clock::now() is the
    // reference time for the recent and active windows.
    m_figures = users::userFigures(m_shown, Clock::now());
    figureRow()->setValue(QStringLiteral("Total"), QString::number(m_figures.total));
    figureRow()->setValue(QStringLiteral("Recents"), QString::number(m_figures.recents));
    figureRow()->setValue(QStringLiteral("Actifs"), QString::number(m_figures.actifs));
    figureRow()->setValue(QStringLiteral("Inactifs"), QString::number(m_figures.inactifs));
}

void UsersPage::showData()
{
    const users::UserFilter filter = currentFilter();
    // m_users keeps the full loaded list, and only m_shown changes with the filter, so changing a
    // filter needs no new read.
    m_shown = users::filterUsers(m_users, filter);
    // m_actions is rebuilt in step with m_shown so that index i holds the actions for table row i,
    // which the availability lambda in the constructor relies on.
    m_actions.clear();
    m_actions.reserve(m_shown.size());
    for (const User& u : std::as_const(m_shown))
        m_actions << users::rowActions(u);
    calculateStats();
    // The panel is marked active only for a role or status filter; search text alone does not mark
    // it.
    filterPanel()->setActive(filter.hasRoleOrStatus());
    // A single timestamp is taken for the whole fill, so the status of every row is judged at the
    // same instant.
    const QDateTime now = Clock::now();
    showRows(int(m_shown.size()), filter.isSet(), [this, now](int row, int column) {
        const User& u = m_shown.at(row);
        switch (column) {
        case ColId:
            return TableCell::plain(users::paddedId(u), true);
        case ColUser: {
            TableCell cell = TableCell::plain(users::identityText(u), true);
            // The identity text may wrap to a second line instead of being cut after one.
            cell.maxLines = 2;
            return cell;
        }
        case ColEmail:
            return TableCell::plain(u.email);
        case ColRole:
            return TableCell::plain(roleLabel(u.role), true, roleColor(u.role));
        case ColStatus: {
            // The status depends on the same now for every row, and both the badge text and the
            // badge colour are derived from it.
            const ActivityStatus status = users::status(u, now);
            TableCell cell;
            cell.text = activityStatusText(status);
            cell.badge = activityColor(status);
            return cell;
        }
        case ColCreatedAt:
            return TableCell::plain(format::date(u.createdAt));
        default:
            return TableCell();
        }
    });
}

void UsersPage::rowAction(int row, const QString& action)
{
    // The user is copied, so the user handed to the action stays valid even if that action leads
    // to m_shown being rebuilt.
    const User u = m_shown.at(row);
    runAction(action,
        { { QLatin1String("details"), [&] { showUserDetails(u); } }, { QLatin1String("edit"), [&] { showUserDialog(u); } },
            { QLatin1String("delete"), [&] { deleteUser(u); } } });
}

// Every user is loaded; filtering happens only in showData.
void UsersPage::readData() { m_users = users::loadUsers(); }

void UsersPage::showUserDetails(const User& user)
{
    // The third argument tells the dialog whether it may offer editing, using the same rule as the
    // table's edit action.
    auto* dialog = new UserDetailsDialog(this, user, users::rowActions(user).edit);
    // The connection is queued, so the form opens only after the details dialog has finished
    // handling its own signal. The user is captured by value because the reference passed in may
    // not outlive the dialog.
    connect(
        dialog, &UserDetailsDialog::editRequested, this, [this, user] { showUserDialog(user); }, Qt::QueuedConnection);
    openDetails(dialog);
}

QString UsersPage::saveUser(const User& user)
{
    // write returns an error text, and an empty text means the save succeeded.
    const QString error = write([&] { users::saveUser(user); });
    // Editing one's own account: the session follows the new name, password or role at once.
    if (error.isEmpty() && m_auth)
        m_auth->accountSaved(user);
    // The text goes back to the form, which received saveUser as its save callback and can show
    // the error there.
    return error;
}

void UsersPage::showUserDialog(const std::optional<User>& user)
{
    // Only an existing user is checked; nullopt means a new user and goes straight to the form.
    if (user) {
        const QString refusal = users::editRefusal(*user);
        if (!refusal.isEmpty()) {
            Toast::error(this, refusal);
            return;
        }
    }
    // The success text depends on whether an existing user was passed in: modified for one,
    // created for none.
    openForm(new UserFormDialog(this, user, [this](const User& u) { return saveUser(u); }),
        user ? QStringLiteral("Utilisateur modifié avec succès") : QStringLiteral("Utilisateur créé avec succès"));
}

void UsersPage::deleteUser(const User& user)
{
    // A null m_auth counts the same as having no signed-in user.
    const bool hasCurrentUser = m_auth && m_auth->currentUser().has_value();
    const QString refusal = users::deleteRefusal(user, hasCurrentUser);
    if (!refusal.isEmpty()) {
        Toast::error(this, refusal);
        return;
    }
    // Without an id, removeUser has no key to delete by, so no confirmation is asked.
    if (!user.id)
        return;
    // The removal lambda captures only the id, not the user.
    deleteConfirmed({ QStringLiteral("Confirmer la suppression"),
        QStringLiteral("Êtes-vous sûr de vouloir supprimer l'utilisateur \"%1\" ?").arg(user.username),
        QStringLiteral("Utilisateur supprimé avec succès"), [id = *user.id] { users::removeUser(id); } });
}

void UsersPage::printUsers()
{
    // Printing an empty list is refused with a message instead of producing an empty document.
    if (m_shown.isEmpty()) {
        Toast::error(this, QStringLiteral("Aucun utilisateur à imprimer"));
        return;
    }
    // The printed list uses the same m_shown as the table, together with the current search text
    // and time.
    const users::PrintedList list = users::printedList(m_shown, filterPanel()->searchText(), Clock::now());
    // A print failure arrives as an exception; it is logged and shown, and the success toast is
    // skipped.
    try {
        PrintModule::printData(list.rows, list.headers, list.title);
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        Log::error(logName(), QStringLiteral("Erreur d'impression: %1").arg(error));
        Toast::failure(this, QStringLiteral("Erreur lors de l'impression"), error);
        return;
    }
    Toast::success(this, QStringLiteral("Impression lancée avec succès"));
}

} // namespace velmora::ui
