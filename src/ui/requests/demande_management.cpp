/*
 * Register screen for requests: four count figures, a filter panel with type, status and client
 * choices and a search box, and a paged table whose row menu offers details, edit, approve, refuse
 * and delete. readData loads the clients, the products and the first page through m_selection.
 * showData takes the next result that still matches the current filter and resets m_rows to fetch
 * later pages with that filter. Row actions open the details or form dialog, change the status or
 * delete; a status change reloads the data.
 */
#include "ui/requests/demande_management.h"

#include "catalogue/catalogue_service.h"
#include "requests/demande_approval.h"
#include "requests/demande_form.h"
#include "requests/demande_service.h"
#include "sales/sales_service.h"
#include "ui/components/custom_confirm.h"
#include "ui/components/drop_down.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "ui/requests/demande_details_dialog.h"
#include "ui/requests/demande_form_dialog.h"
#include "util/clock.h"
#include "util/format.h"
#include "util/log.h"
#include "util/service_error.h"

namespace velmora::ui {

namespace {
// Column indexes must follow the order of the columns declared in the constructor.
enum Column { ColId, ColClient, ColType, ColDate, ColTotal, ColStatut };

const QString kTypeFilter = QStringLiteral("typeFilter");
const QString kStatutFilter = QStringLiteral("statutFilter");
const QString kClientFilter = QStringLiteral("clientFilter");

// A "Tous" choice carrying demandes::kTous is placed ahead of the given options.
QList<Choice> optionChoices(const QList<demandes::Option>& options)
{
    QList<Choice> out { { QStringLiteral("Tous"), demandes::kTous } };
    for (const demandes::Option& o : options)
        out << Choice { o.label, o.value };
    return out;
}

// The badge text comes from badgeText and its colour from the tone, as in the details dialog.
TableCell badge(const QString& value, demandes::Tone tone)
{
    TableCell cell = TableCell::plain(demandes::badgeText(value), true);
    cell.badge = DemandeManagement::toneColor(tone);
    return cell;
}
} // namespace

QColor DemandeManagement::toneColor(demandes::Tone tone)
{
    // Grey, and any value not listed, fall through to style::grey().
    switch (tone) {
    case demandes::Tone::Purple:
        return style::purple();
    case demandes::Tone::Indigo:
        return style::indigo();
    case demandes::Tone::Orange:
        return style::orange();
    case demandes::Tone::Green:
        return style::green();
    case demandes::Tone::Red:
        return style::red();
    case demandes::Tone::Blue:
        return style::blue();
    case demandes::Tone::Grey:
        break;
    }
    return style::grey();
}

DemandeManagement::DemandeManagement(QWidget* parent)
    : ManagementScreen(QStringLiteral("demandeManagement"), QStringLiteral("DemandeManagement"), Layout::TableFills, parent)
{
    // The figure keys are the ones showData uses with setValue.
    addFigures({},
        { { QStringLiteral("Demandes"), QStringLiteral("Demandes"), QStringLiteral("request_quote"), style::blue() },
            { QStringLiteral("EnAttente"), QStringLiteral("En Attente"), QStringLiteral("pending"), style::orange() },
            { QStringLiteral("Devis"), QStringLiteral("Devis"), QStringLiteral("description"),
                toneColor(demandes::Tone::Purple) },
            { QStringLiteral("Proformas"), QStringLiteral("Proformas"), QStringLiteral("receipt_long"),
                toneColor(demandes::Tone::Indigo) } });

    FilterPanel::Setup setup;
    setup.title = QStringLiteral("RODODAN DES DEMANDES");
    setup.icon = QStringLiteral("request_quote");
    setup.addText = QStringLiteral("Enregistrer une Nouvelle Demande");
    setup.addName = QStringLiteral("addDemandeButton");
    setup.searchHint = QStringLiteral("Rechercher une demande...");
    FilterPanel* filters = addFilterPanel(setup);
    const auto row = FilterPanel::Place::Row;
    filters->addChoice(kTypeFilter, QStringLiteral("Type"), optionChoices(demandes::typeOptions()), row);
    filters->addChoice(kStatutFilter, QStringLiteral("Statut"), optionChoices(demandes::statutOptions()), row);
    // Thousands of clients: the list narrows as the name is typed.
    filters->addChoice(kClientFilter, QStringLiteral("Client"), { { QStringLiteral("Tous"), QVariant() } }, row)
        ->setSearchable(true);

    RowActions actions;
    actions.buttons = { RowActions::menuButton({ RowActions::detailsAction(QStringLiteral("Détails")), RowActions::editAction(),
        { QStringLiteral("approuve"), QStringLiteral("check_circle"), QStringLiteral("Approuver\nCréera une vente"),
            style::green(), {} },
        { QStringLiteral("refuse"), QStringLiteral("cancel"), QStringLiteral("Refuser"), style::orange(), {} },
        RowActions::deleteAction() }) };
    actions.main = QStringLiteral("details");
    actions.remove = QStringLiteral("delete");
    // Approve and refuse are available only for rows inside the loaded count whose request
    // demandes::canDecide accepts; every other action is always available.
    actions.available = [this](int row, const QString& id) {
        if (id == QLatin1String("approuve") || id == QLatin1String("refuse"))
            return row >= 0 && row < m_rows.count() && demandes::canDecide(shownDemande(row));
        return true;
    };
    // The fitting strings size columns to their widest expected text; type and status fit the
    // longest badge labels.
    DataTable* table = addTable(QStringLiteral("demandeTable"),
        { { QStringLiteral("ID"), QStringLiteral("tag"), 1 }, { QStringLiteral("Client"), QStringLiteral("person"), 3 },
            TableColumn(QStringLiteral("Type"), QStringLiteral("category"), 2).fitting(QStringLiteral("PROFORMA"), true),
            TableColumn(QStringLiteral("Date"), QStringLiteral("calendar_today"), 2).fitting(QStringLiteral("00/00/0000")),
            TableColumn(QStringLiteral("Total"), QStringLiteral("attach_money"), 2).fitting(QStringLiteral("99999999 FCFA")),
            TableColumn(QStringLiteral("Statut"), QStringLiteral("info"), 2).fitting(QStringLiteral("EN ATTENTE"), true) },
        actions);
    table->setScrollBarAlwaysOn(true);
    setEmptyStates({ QStringLiteral("request_quote"), QStringLiteral("Aucune demande enregistrée"),
                       QStringLiteral("Ajoutez votre première demande") },
        { QStringLiteral("search"), QStringLiteral("Aucune demande trouvée"), {} });
}

void DemandeManagement::readData()
{
    // Inside the read, the clients and products are reloaded and the client filter's choices
    // rebuilt before query() reads the first page.
    m_selection.readWithData([this] {
        m_clients = sales::loadClients();
        m_produits = catalogue::loadProduits();
        QList<Choice> clientChoices { { QStringLiteral("Tous"), QVariant() } };
        // One extra slot is reserved for the leading "Tous" choice.
        clientChoices.reserve(m_clients.size() + 1);
        for (const Client& c : m_clients)
            clientChoices << Choice { c.nom, c.id ? QVariant(*c.id) : QVariant() };
        filterPanel()->setChoices(kClientFilter, clientChoices);
        return query();
    });
}

DemandeManagement::Listed DemandeManagement::query() const
{
    Listed l;
    l.filter = currentFilter();
    // Figures, count and the first block of PagedRows::kBlock rows are stored together with the
    // filter used, so showData can recognise a result made for an older filter.
    l.figures = demandes::demandeRegisterFigures();
    l.count = demandes::countDemandes(l.filter);
    l.first = demandes::demandePage(l.filter, 0, PagedRows<demandes::DemandeRow>::kBlock);
    return l;
}

demandes::DemandeRow DemandeManagement::shownRow(int row) const
{
    try {
        // m_rows.at may read a further page from the database; on failure the error is logged and
        // an empty row is returned.
        return m_rows.at(row);
    } catch (const DatabaseError& e) {
        Log::error(logName(), QStringLiteral("Erreur de lecture des demandes: %1").arg(e.message()));
        return {};
    }
}

demandes::DemandeFilter DemandeManagement::currentFilter() const
{
    const FilterPanel* f = filterPanel();
    demandes::DemandeFilter filter;
    filter.search = f->searchText();
    const QVariant client = f->value(kClientFilter);
    // "Tous" carries an invalid QVariant, so no clientId is set; type and status always pass their
    // values, kTous included.
    if (client.isValid() && !client.isNull())
        filter.clientId = client.toLongLong();
    filter.type = f->value(kTypeFilter).toString();
    filter.statut = f->value(kStatutFilter).toString();
    return filter;
}

void DemandeManagement::showData()
{
    std::optional<Listed> l;
    try {
        // The predicate lets m_selection drop a result made for another filter and query again
        // with the current one.
        l = m_selection.next([this](const Listed& listed) { return listed.sameAs(currentFilter()); }, [this] { return query(); });
    } catch (const DatabaseError& e) {
        Log::error(logName(), QStringLiteral("Erreur de lecture des demandes: %1").arg(e.message()));
        Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
        return;
    }
    if (!l)
        return; // the loading failed: the rows as they were
    // Later pages use the filter stored with the result rather than the panel, so they match the
    // count read with it.
    const demandes::DemandeFilter filter = l->filter;
    m_figures = l->figures;
    m_rows.reset(
        l->count, [filter](int offset, int limit) { return demandes::demandePage(filter, offset, limit); }, std::move(l->first));
    figureRow()->setValue(QStringLiteral("Demandes"), QString::number(m_figures.total));
    figureRow()->setValue(QStringLiteral("EnAttente"), QString::number(m_figures.enAttente));
    figureRow()->setValue(QStringLiteral("Devis"), QString::number(m_figures.devis));
    figureRow()->setValue(QStringLiteral("Proformas"), QString::number(m_figures.proformas));
    filterPanel()->setCount(QStringLiteral("%1 demande(s)").arg(m_rows.count()));
    filterPanel()->setActive(filter.isActive());
    // "Aucune demande trouvée" only while something is searched.
    showRows(m_rows.count(), !filter.search.isEmpty(), [this](int row, int column) {
        // Each cell reads its row through shownRow, so a failed page read gives an empty row
        // instead of an exception inside the table.
        const demandes::DemandeRow r = shownRow(row);
        const Demande& d = r.demande;
        switch (column) {
        case ColId:
            // The id is shown after "#", padded to three characters; a missing id shows as 0
            // padded.
            return TableCell::plain(QStringLiteral("#") + format::padded(d.id.value_or(0), 3), true);
        case ColClient:
            return TableCell::plain(r.client, true);
        case ColType:
            return badge(d.type, demandes::typeTone(d.type));
        case ColDate:
            return TableCell::plain(r.date);
        case ColTotal:
            return TableCell::plain(format::amountFcfa(d.total), true, style::primaryDeep());
        case ColStatut:
            return badge(d.statut, demandes::statutTone(d.statut));
        default:
            return TableCell();
        }
    });
}

void DemandeManagement::rowAction(int row, const QString& action)
{
    // The request is read once and captured by reference in each handler. The action id itself is
    // passed as the status, and changeStatut approves only when it equals demandes::kApprouve.
    const Demande d = shownDemande(row);
    runAction(action,
        { { QLatin1String("details"), [&] { showDemandeDetails(d); } }, { QLatin1String("edit"), [&] { showDemandeDialog(d); } },
            { QLatin1String("approuve"), [&] { changeStatut(d, action); } },
            { QLatin1String("refuse"), [&] { changeStatut(d, action); } },
            { QLatin1String("delete"), [&] { deleteDemande(d); } } });
}

void DemandeManagement::showDemandeDetails(const Demande& demande)
{
    // A request without an id has no stored lines, so no dialog opens.
    if (!demande.id)
        return;
    QList<DemandeDetail> details;
    std::optional<Client> client;
    try {
        details = demandes::loadDemandeDetails(*demande.id);
        // The client may be absent, and the dialog then shows "Client inconnu" and offers no
        // printing.
        client = sales::loadClient(demande.clientId);
    } catch (const DatabaseError& e) {
        Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
        return;
    }
    // The products are the list cached by readData.
    openDetails(new DemandeDetailsDialog(this, demande, client, details, m_produits));
}

void DemandeManagement::showDemandeDialog(const std::optional<Demande>& demande)
{
    QList<DemandeDetail> details;
    // Only a stored request has lines to load; create mode opens with none.
    if (demande && demande->id) {
        try {
            details = demandes::loadDemandeDetails(*demande->id);
        } catch (const DatabaseError& e) {
            Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
            return;
        }
    }
    // The lambda copies the optional request, so every save targets the same request, or creates
    // one when it is empty; the answer of write() becomes the text the form shows as its error.
    auto save
        = [this, demande](const demandes::DemandeForm& form) { return write([&] { demandes::saveDemande(form, demande); }); };
    openForm(new DemandeFormDialog(this, demande, details, m_clients, m_produits, save),
        demande ? QStringLiteral("Demande mise à jour avec succès") : QStringLiteral("Demande créée avec succès"));
}

void DemandeManagement::changeStatut(const Demande& demande, const QString& statut)
{
    if (!demande.id)
        return;
    // Approving creates a sale, so it asks for confirmation first; refusing does not.
    const bool approve = statut == demandes::kApprouve;
    if (approve
        && !customConfirm(this, QStringLiteral("Confirmer l'approbation"),
            QStringLiteral("Approuver cette demande va automatiquement créer une vente. Continuer ?"),
            QStringLiteral("Approuver et créer la vente")))
        return;
    try {
        // Approval goes through approveDemande with the current time; any other status is written
        // as it stands.
        if (approve)
            demandes::approveDemande(*demande.id, Clock::now());
        else
            demandes::setDemandeStatut(*demande.id, statut);
    } catch (const DatabaseError& e) {
        Log::error(logName(), QStringLiteral("Erreur lors de la mise à jour: %1").arg(e.message()));
        loadData(); // what is stored now (another screen may have answered the request)
        Toast::failure(this, QStringLiteral("Erreur lors de la mise à jour"), e);
        return;
    }
    // The register is reloaded before the success message, so the figures and the row show the new
    // status.
    loadData();
    Toast::success(this,
        approve ? QStringLiteral("Demande approuvée et vente créée avec succès")
                : QStringLiteral("Statut mis à jour vers %1").arg(statut));
}

void DemandeManagement::deleteDemande(const Demande& demande)
{
    if (!demande.id)
        return;
    // Only the id is captured, by value, so the deletion does not depend on the row once the
    // confirmation is answered.
    deleteConfirmed(
        { QStringLiteral("Confirmer la suppression"), QStringLiteral("Êtes-vous sûr de vouloir supprimer cette demande ?"),
            QStringLiteral("Demande supprimée avec succès"), [id = *demande.id] { demandes::deleteDemande(id); } });
}

} // namespace velmora::ui
