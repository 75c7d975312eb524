/*
 * The client register screen. readData loads every client and marks the sorted rows stale.
 * showData sorts again only when the data is new or the order changed, then filters by the search
 * text into m_shown. m_shown is a list of positions in m_rows, read by the table cells,
 * shownClients and rowAction. Row actions open the profile, the form or the invoices, or ask to
 * delete. Deletion first reads what the client owes so the confirmation can state it. Failures
 * reading the debt or the invoices are logged, shown in a toast, and stop the action.
 */
#include "ui/sales/client_management.h"

#include "catalogue/catalogue_service.h"
#include "sales/client_account.h"
#include "sales/sales_service.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "ui/sales/client_form_dialog.h"
#include "ui/sales/client_invoices_dialog.h"
#include "ui/sales/client_profile_dialog.h"
#include "util/log.h"
#include "util/service_error.h"

namespace velmora::ui {

namespace {
// Must follow the order of the columns given to addTable in the constructor.
enum Column { ColId, ColNom, ColEmail, ColTelephone, ColAdresse };
} // namespace

ClientManagement::ClientManagement(QWidget* parent)
    : ManagementScreen(QStringLiteral("clientManagement"), QStringLiteral("ClientManagement"), Layout::Scrolling, parent)
{
    FilterPanel::Setup setup;
    setup.addText = QStringLiteral("Ajouter un client");
    setup.addName = QStringLiteral("addClientButton");
    setup.addIcon = QStringLiteral("person");
    setup.searchHint = QStringLiteral("Rechercher un client (nom, email, tel)...");
    FilterPanel* filters = addFilterPanel(setup);
    filters->addSort(
        { { QStringLiteral("Trier par Nom"), QStringLiteral("nom") }, { QStringLiteral("Trier par ID"), QStringLiteral("id") },
            { QStringLiteral("Trier par Email"), QStringLiteral("email") } },
        QStringLiteral("nom"), true, FilterPanel::Place::Status);
    filters->setCountAtRight(true);
    // A new sort choice reruns showData, which then sees a changed order and sorts again.
    connect(filters, &FilterPanel::sortChanged, this, &ClientManagement::showData);

    RowActions actions;
    actions.buttons = { { QStringLiteral("profile"), QStringLiteral("person"), QStringLiteral("Voir le profil"),
                            style::primaryDeep(), {} },
        RowActions::editAction(),
        { QStringLiteral("invoices"), QStringLiteral("receipt_long"), QStringLiteral("Voir les factures"), style::orange(), {} },
        RowActions::deleteAction() };
    actions.main = QStringLiteral("profile");
    actions.remove = QStringLiteral("delete");
    actions.stretch = 2;
    addTable(QStringLiteral("clientTable"),
        { { QStringLiteral("ID"), QStringLiteral("tag"), 1 }, { QStringLiteral("Nom"), QStringLiteral("person"), 2 },
            { QStringLiteral("Email"), QStringLiteral("email"), 3 },
            TableColumn(QStringLiteral("Téléphone"), QStringLiteral("phone"), 2).fitting(QStringLiteral("+226 00 00 00 00")),
            { QStringLiteral("Adresse"), QStringLiteral("location_on"), 3 } },
        actions);
    setEmptyStates({ QStringLiteral("people"), QStringLiteral("Aucun client enregistré"), {} },
        { QStringLiteral("search"), QStringLiteral("Aucun client ne correspond à votre recherche"), {} },
        QStringLiteral("Réinitialiser la recherche"));
}

void ClientManagement::readData()
{
    m_clients = sales::loadClients();
    // Sorting is postponed to the next showData rather than done here.
    m_rowsStale = true;
}

sales::ClientSort ClientManagement::sort() const
{
    using S = sales::ClientSort;
    // The chosen sort key becomes a ClientSort; any key not in the table, "nom" included, falls
    // back to Nom.
    return filterPanel()->sortChoice<S>(
        { { QLatin1String("id"), S::Id }, { QLatin1String("email"), S::Email }, { QLatin1String("telephone"), S::Telephone },
            { QLatin1String("adresse"), S::Adresse } },
        S::Nom);
}

void ClientManagement::showData()
{
    // Sorted once per read or change of order; each keystroke only filters.
    const sales::ClientSort s = sort();
    const bool ascending = filterPanel()->isAscending();
    // For example, typing "a" then "ab" under the same sort only filters again. Switching from
    // name to e-mail order, flipping the direction, or reading new data sorts again first.
    if (m_rowsStale || s != m_rowsSort || ascending != m_rowsAscending) {
        m_rows = sales::prepareClients(m_clients, s, ascending);
        m_rowsStale = false;
        m_rowsSort = s;
        m_rowsAscending = ascending;
    }
    const QString search = filterPanel()->searchText();
    // m_shown holds positions in m_rows in the sorted order. [3, 0] means the fourth then the
    // first sorted client.
    m_shown = sales::filterClients(m_rows, search);
    filterPanel()->setCount(sales::clientCountText(static_cast<int>(m_shown.size())));
    // The second argument tells whether a search is in force. The screen has two empty states: one
    // for no clients at all and one for no match.
    showRows(static_cast<int>(m_shown.size()), !search.isEmpty(), [this](int row, int column) {
        const Client& c = m_rows.at(m_shown.at(row)).client;
        switch (column) {
        case ColId:
            // A client without an id shows as #0.
            return TableCell::plain(QStringLiteral("#%1").arg(c.id.value_or(0)), true);
        case ColNom: {
            TableCell cell = TableCell::plain(c.nom, true);
            // A long name may take two lines instead of being cut at one.
            cell.maxLines = 2;
            return cell;
        }
        case ColEmail:
            return TableCell::plain(c.email);
        case ColTelephone:
            return TableCell::plain(c.telephone);
        case ColAdresse:
            return TableCell::plain(c.adresse, false, style::muted());
        default:
            return TableCell();
        }
    });
}

QList<Client> ClientManagement::shownClients() const
{
    QList<Client> out;
    out.reserve(m_shown.size());
    for (int i : m_shown)
        out << m_rows.at(i).client;
    return out;
}

void ClientManagement::rowAction(int row, const QString& action)
{
    // The table row is mapped through m_shown to the sorted client, the same path the cells use.
    const Client c = m_rows.at(m_shown.at(row)).client;
    if (action == QLatin1String("profile"))
        showProfile(c);
    else if (action == QLatin1String("edit"))
        showClientDialog(c);
    else if (action == QLatin1String("invoices"))
        showInvoices(c);
    else if (action == QLatin1String("delete") && c.id)
        deleteClient(*c.id);
}

void ClientManagement::deleteClient(qint64 id)
{
    // The debt is read before asking, so the confirmation can tell what is still owed. If that
    // read fails, nothing is deleted.
    sales::Debt debt;
    try {
        debt = sales::loadClientDebt(id);
    } catch (const DatabaseError& e) {
        Log::error(logName(), QStringLiteral("Erreur de chargement du solde: %1").arg(e.message()));
        Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
        return;
    }
    deleteConfirmed(
        { QStringLiteral("Suppression"), sales::clientDeletionMessage(debt), QString(), [id] { sales::removeClient(id); } });
}

void ClientManagement::showClientDialog(const std::optional<Client>& client)
{
    // Saving from the form goes through write around saveClient. The success message depends on
    // whether a client was passed in, meaning an edit, or none, meaning a creation.
    openForm(new ClientFormDialog(this, client, [this](const Client& c) { return write([&] { sales::saveClient(c); }); }),
        client ? QStringLiteral("Client modifié avec succès") : QStringLiteral("Client créé avec succès"));
}

void ClientManagement::showInvoices(const Client& client)
{
    // Without an id there are no sales to read by client.
    if (!client.id)
        return;
    QList<Vente> ventes;
    QList<Produit> produits;
    try {
        // The client's sales are the rows of the dialog, read by client rather than all of them.
        ventes = sales::loadVentesOfClient(*client.id);
        produits = catalogue::loadProduits();
    } catch (const DatabaseError& e) {
        Log::error(logName(), QStringLiteral("Erreur de chargement des factures: %1").arg(e.message()));
        Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
        return;
    }
    auto* dialog = new ClientInvoicesDialog(this, client, ventes, produits);
    // WA_DeleteOnClose frees the dialog when it closes. open shows it without blocking this
    // method.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void ClientManagement::showProfile(const Client& client)
{
    if (!client.id)
        return;
    auto* dialog = new ClientProfileDialog(this, *client.id);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

} // namespace velmora::ui
