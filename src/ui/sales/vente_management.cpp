/*
 * Builds the sales register screen: three figure cards, a filter panel with client, status and
 * date choices, a sortable table of sales and a pager. readData loads the clients and products and
 * refills the client choice. showData turns the panel into a RegisterFilter and reads the figures.
 * It then either reads the count and the page directly or, once the whole register reaches
 * RegisterReader::threshold() sales, sends the request to a background reader whose answer comes
 * back through readFinished. Both paths draw from m_page through showPage, and each row action
 * takes its row from m_page.
 */
#include "ui/sales/vente_management.h"

#include "catalogue/catalogue_service.h"
#include "sales/sales_service.h"
#include "ui/components/date_button.h"
#include "ui/components/drop_down.h"
#include "ui/components/icons.h"
#include "ui/components/pager.h"
#include "ui/components/section_title.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "ui/sales/vente_details_dialog.h"
#include "ui/sales/vente_editor_dialog.h"
#include "util/clock.h"
#include "util/format.h"
#include "util/log.h"
#include "util/service_error.h"

#include <QToolButton>

namespace velmora::ui {

namespace {
// The order here must match the order of the columns declared in the constructor, since showPage
// switches on these values to fill each cell.
enum Column { ColId, ColDate, ColClient, ColTotal, ColReste, ColStatut };
} // namespace

VenteManagement::VenteManagement(QWidget* parent)
    : ManagementScreen(QStringLiteral("venteManagement"), QStringLiteral("VenteManagement"), Layout::Scrolling, parent)
{
    // showData writes the amounts under the keys "Jour", "Semaine" and "Mois", so these keys must
    // stay the same in both places.
    addFigures(QString(),
        { { QStringLiteral("Jour"), QStringLiteral("VENTES DU JOUR"), QStringLiteral("payments"), style::primary() },
            { QStringLiteral("Semaine"), QStringLiteral("VENTES DE LA SEMAINE"), QStringLiteral("payments"), style::blue() },
            { QStringLiteral("Mois"), QStringLiteral("VENTES DU MOIS"), QStringLiteral("payments"), style::orange() } });

    FilterPanel::Setup setup;
    setup.searchHint = QStringLiteral("Rechercher une vente...");
    FilterPanel* filters = addFilterPanel(setup);
    // The first entry carries an invalid QVariant, which currentFilter reads as no client filter.
    // readData rebuilds the list with this entry still first, and a client chip resets the
    // drop-down to index 0.
    DropDown* clients = filters->addChoice(QStringLiteral("clientFilter"), QString(),
        { { QStringLiteral("Tous les clients"), QVariant() } }, FilterPanel::Place::Row);
    clients->setSearchable(true);
    clients->setToolTip(QStringLiteral("Tous les clients"));
    // currentFilter matches only "completed" and "pending"; "all" matches neither, so the status
    // filter keeps its default.
    filters->addChoice(QStringLiteral("statusFilter"), QString(),
        { { QStringLiteral("Tous les statuts"), QStringLiteral("all") },
            { QStringLiteral("Payées"), QStringLiteral("completed") },
            { QStringLiteral("En attente"), QStringLiteral("pending") } },
        FilterPanel::Place::Row);
    // Both date pickers range from 2020-01-01 to the day the screen is built.
    const QDate today = Clock::now().date();
    filters->addDate(
        QStringLiteral("startDate"), QStringLiteral("Date début"), FilterPanel::Place::Row, QDate(2020, 1, 1), today);
    filters->addDate(QStringLiteral("endDate"), QStringLiteral("Date fin"), FilterPanel::Place::Row, QDate(2020, 1, 1), today);
    auto* reset = new QToolButton;
    reset->setObjectName(QStringLiteral("resetFiltersButton"));
    reset->setIcon(icons::icon(QStringLiteral("clear"), style::danger(), 22));
    reset->setToolTip(QStringLiteral("Réinitialiser les filtres"));
    reset->setAccessibleName(QStringLiteral("Réinitialiser les filtres"));
    reset->setAutoRaise(true);
    reset->setCursor(Qt::PointingHandCursor);
    connect(reset, &QToolButton::clicked, filters, &FilterPanel::reset);
    filters->addControl(reset, QString(), FilterPanel::Place::Row);
    // Every change of the search or of a filter goes back to page 1, then draws once.
    disconnect(filters, &FilterPanel::filtersChanged, this, nullptr);
    connect(filters, &FilterPanel::filtersChanged, this, &VenteManagement::filtersChanged);

    auto* title = new SectionTitle(QStringLiteral("REGISTRE DES VENTES"), QStringLiteral("receipt_long"));
    QPushButton* add = SectionTitle::actionButton(QStringLiteral("Enregistrer une Nouvelle Vente"), QStringLiteral("add"));
    add->setObjectName(QStringLiteral("addVenteButton"));
    connect(add, &QPushButton::clicked, this, &VenteManagement::addRequested);
    title->addTrailing(add);
    setAddButton(add);
    addWidget(title);

    RowActions actions;
    // The keys of these actions, "details", "edit" and "delete", are the ones rowAction matches.
    actions.buttons
        = { RowActions::detailsAction(QStringLiteral("Voir détails")), RowActions::editAction(), RowActions::deleteAction() };
    actions.main = QStringLiteral("details");
    actions.remove = QStringLiteral("delete");
    actions.stretch = 2;
    // Only the ID, Date, Client and Total columns get a sort key, and these keys are the ones
    // sort() maps to VenteSort. The fitting strings give the widest text each column must hold,
    // including a negative remaining amount.
    DataTable* table = addTable(QStringLiteral("venteTable"),
        { TableColumn(QStringLiteral("ID"), QStringLiteral("tag"), 1).sortedBy(QStringLiteral("id")),
            TableColumn(QStringLiteral("Date"), QStringLiteral("event"), 2).sortedBy(QStringLiteral("date")),
            TableColumn(QStringLiteral("Client"), QStringLiteral("person"), 3).sortedBy(QStringLiteral("client")),
            TableColumn(QStringLiteral("Total Facturé"), QStringLiteral("receipt"), 2)
                .sortedBy(QStringLiteral("total"))
                .fitting(QStringLiteral("99 999 999 FCFA")),
            TableColumn(QStringLiteral("Reste à Payer"), QStringLiteral("account_balance_wallet"), 2)
                .fitting(QStringLiteral("-99 999 999 FCFA")),
            TableColumn(QStringLiteral("Statut"), QStringLiteral("pending"), 2).fitting(QStringLiteral("Terminée"), true) },
        actions);
    table->setSortIndicator(m_sortKey, m_ascending);
    // A header click stores the key and direction and moves to page 1 with the pager's signals
    // blocked, so pageChanged does not start a second draw. It then calls showData once.
    connect(table, &DataTable::sortRequested, this, [this](const QString& key, bool ascending) {
        m_sortKey = key;
        m_ascending = ascending;
        this->table()->setSortIndicator(key, ascending);
        m_pager->blockSignals(true);
        m_pager->setPage(1);
        m_pager->blockSignals(false);
        showData();
    });

    // Only this connection lets a page change draw; every other page reset in this file blocks the
    // pager's signals first.
    m_pager = new Pager(QStringLiteral("ventes"));
    connect(m_pager, &Pager::pageChanged, this, &VenteManagement::showData);
    addWidget(m_pager);

    setEmptyStates({ QStringLiteral("receipt_long"), QStringLiteral("Aucune vente enregistrée"), {} },
        { QStringLiteral("search"), QStringLiteral("Aucune vente trouvée"), {} });
}

void VenteManagement::readData()
{
    // m_clients later feeds the client chips and the editor, and m_produits feeds the details and
    // editor dialogs.
    m_clients = sales::loadClients();
    m_produits = catalogue::loadProduits();

    QList<Choice> choices { { QStringLiteral("Tous les clients"), QVariant() } };
    choices.reserve(m_clients.size() + 1);
    // Clients without an id are left out, because their choice would have no value to filter on.
    for (const Client& c : std::as_const(m_clients))
        if (c.id)
            choices.append({ c.nom, QVariant::fromValue(*c.id) });
    filterPanel()->setChoices(QStringLiteral("clientFilter"), choices);
}

// clientId is set only when the chosen value is valid, and status only for "completed" or
// "pending"; every other field keeps the RegisterFilter default.
sales::RegisterFilter VenteManagement::currentFilter() const
{
    sales::RegisterFilter f;
    f.search = filterPanel()->searchText();
    f.start = filterPanel()->date(QStringLiteral("startDate"));
    f.end = filterPanel()->date(QStringLiteral("endDate"));
    const QVariant client = filterPanel()->value(QStringLiteral("clientFilter"));
    if (client.isValid())
        f.clientId = client.toLongLong();
    const QString status = filterPanel()->value(QStringLiteral("statusFilter")).toString();
    if (status == QLatin1String("completed"))
        f.status = sales::VenteStatusFilter::Completed;
    else if (status == QLatin1String("pending"))
        f.status = sales::VenteStatusFilter::Pending;
    return f;
}

// Any other key, including the initial "date", sorts by date.
sales::VenteSort VenteManagement::sort() const
{
    if (m_sortKey == QLatin1String("id"))
        return sales::VenteSort::Id;
    if (m_sortKey == QLatin1String("client"))
        return sales::VenteSort::Client;
    if (m_sortKey == QLatin1String("total"))
        return sales::VenteSort::Total;
    return sales::VenteSort::Date;
}

void VenteManagement::filtersChanged()
{
    m_pager->blockSignals(true);
    m_pager->setPage(1);
    m_pager->blockSignals(false);
    showData();
}

void VenteManagement::showData()
{
    const sales::RegisterFilter filter = currentFilter();
    sales::RegisterFigures figures;
    bool background = false;
    int count = 0;
    try {
        // The figures are read over the whole register at the current time, whatever the filter.
        figures = sales::registerFigures(Clock::now());
        // The path is chosen on the unfiltered count. For example, with a threshold of 5000 and
        // 6000 stored sales, a filter that matches 10 sales is still read in the background.
        background = sales::countRegister({}) >= sales::RegisterReader::threshold();
        if (background) {
            // The reader is created on first need and then kept, so its finished signal is
            // connected only once.
            if (!m_reader) {
                m_reader = std::make_unique<sales::RegisterReader>();
                connect(m_reader.get(), &sales::RegisterReader::finished, this, &VenteManagement::readFinished);
            }
            // The filter is kept so that readFinished draws with the filter the rows were read
            // for, even if the panel has changed since.
            m_requested = filter;
            m_reader->request({ filter, sort(), m_ascending, m_pager->page(), m_pager->pageSize() });
            m_pager->setBusy(true);
        } else {
            // The count is set before the window is taken, so the first row and the number of rows
            // shown fit the new count before the page is read.
            count = sales::countRegister(filter);
            m_pager->setCount(count);
            const paging::Window w = m_pager->window();
            m_page = sales::registerPage(filter, sort(), m_ascending, w.first, w.shown);
        }
    } catch (const DatabaseError& e) {
        Log::error(logName(), QStringLiteral("Erreur de lecture des ventes: %1").arg(e.message()));
        Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
        background = false;
        m_page.clear();
    }
    figureRow()->setValue(QStringLiteral("Jour"), QStringLiteral("%1 FCFA").arg(figures.jour));
    figureRow()->setValue(QStringLiteral("Semaine"), QStringLiteral("%1 FCFA").arg(figures.semaine));
    figureRow()->setValue(QStringLiteral("Mois"), QStringLiteral("%1 FCFA").arg(figures.mois));

    QList<ChipInfo> chips;
    // Each chip is tied to the panel control it comes from. Clicking it clears a date picker or
    // puts a drop-down back on its first, "all" entry.
    for (const sales::RegisterChipText& chip : sales::registerChips(filter, m_clients)) {
        QString control;
        switch (chip.chip) {
        case sales::RegisterChip::Start:
            control = QStringLiteral("startDate");
            break;
        case sales::RegisterChip::End:
            control = QStringLiteral("endDate");
            break;
        case sales::RegisterChip::Client:
            control = QStringLiteral("clientFilter");
            break;
        case sales::RegisterChip::Status:
            control = QStringLiteral("statusFilter");
            break;
        }
        chips.append({ chip.text, [this, control] {
                          QWidget* w = filterPanel()->control(control);
                          if (auto* date = qobject_cast<DateButton*>(w))
                              date->setDate(std::nullopt);
                          else if (auto* combo = qobject_cast<DropDown*>(w))
                              combo->setCurrentIndex(0);
                      } });
    }
    filterPanel()->setChips(chips);

    if (!background)
        showPage(filter, count); // else the rows shown stay until the read comes back
}

void VenteManagement::readFinished(const sales::RegisterReader::Result& result)
{
    // Answers to older requests are dropped: only the id of the reader's latest request is drawn.
    if (!m_reader || result.id != m_reader->latest())
        return;
    m_pager->setBusy(false);
    // On an error the busy state ends but the rows shown stay as they were.
    if (!result.error.isEmpty()) {
        Log::error(logName(), QStringLiteral("Erreur de lecture des ventes: %1").arg(result.error));
        Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), result.error);
        return;
    }
    // The count is set with signals blocked, so the pager does not emit pageChanged and start
    // another read.
    m_pager->blockSignals(true);
    m_pager->setCount(result.count);
    m_pager->blockSignals(false);
    m_page = result.rows;
    showPage(m_requested, result.count);
}

void VenteManagement::showPage(const sales::RegisterFilter& filter, int count)
{
    // filtered is false only when the count is zero and there is neither search text nor a chip,
    // which is the case of an empty register.
    const bool filtered = !filter.search.isEmpty() || filter.hasChips() || count > 0;
    showRows(int(m_page.size()), filtered, [this](int row, int column) {
        const sales::RegisterRow& r = m_page.at(row);
        const Vente& v = r.vente;
        switch (column) {
        case ColId:
            return TableCell::plain(v.id ? QString::number(*v.id) : QStringLiteral("-"), true);
        case ColDate:
            return TableCell::plain(format::date(v.date));
        case ColClient:
            return TableCell::plain(r.clientName(), true);
        case ColTotal:
            return TableCell::plain(format::groupedFcfa(v.total));
        // The remaining amount is red when above zero and green at zero or below; an overpaid sale
        // gives a negative amount.
        case ColReste: {
            const double reste = r.remaining();
            return TableCell::plain(format::groupedFcfa(reste), true, reste > 0 ? style::red() : style::green());
        }
        case ColStatut: {
            TableCell cell;
            cell.text = sales::venteStatusText(v.total, r.paid);
            // The badge is green only when paidExactly holds and red otherwise, whatever status
            // text is shown.
            cell.badge = r.paidExactly ? style::green() : style::red();
            return cell;
        }
        default:
            return TableCell();
        }
    });
}

void VenteManagement::rowAction(int row, const QString& action)
{
    // Out-of-range rows are ignored. The row is copied, so the pointer given to showVenteDialog
    // refers to this local copy.
    if (row < 0 || row >= m_page.size())
        return;
    const sales::RegisterRow r = m_page.at(row);
    if (action == QLatin1String("details"))
        showDetails(r);
    else if (action == QLatin1String("edit"))
        showVenteDialog(&r);
    else if (action == QLatin1String("delete") && r.vente.id) {
        // The message includes the paid amount only when the sale has payments, and the callback
        // captures only the sale's id.
        deleteConfirmed({ QStringLiteral("Suppression"),
            sales::venteDeletionMessage(r.hasPayments ? std::optional<double>(r.paid) : std::nullopt), QString(),
            [id = *r.vente.id] { sales::deleteVente(id); } });
    }
}

void VenteManagement::addRequested() { showVenteDialog(nullptr); }

// Lines are read only for a stored sale and the client only when the row has a client name. Any
// database error stops the method before a dialog opens.
void VenteManagement::showDetails(const sales::RegisterRow& row)
{
    const Vente& v = row.vente;
    QList<VenteDetail> details;
    std::optional<Client> client;
    try {
        if (v.id)
            details = sales::loadVenteDetails(*v.id);
        if (row.clientNom)
            client = sales::loadClient(v.clientId);
    } catch (const DatabaseError& e) {
        Log::error(logName(), QStringLiteral("Erreur de chargement des lignes: %1").arg(e.message()));
        Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
        return;
    }
    openDetails(new VenteDetailsDialog(this, v, client, row.paid, details, m_produits));
}

// A null row means a new sale: no Vente, paid 0 and no lines. reloadClients reads the clients from
// the database again so the editor can list one it has just created. The success message depends
// on whether a sale was given.
void VenteManagement::showVenteDialog(const sales::RegisterRow* row)
{
    std::optional<Vente> vente;
    QList<VenteDetail> details;
    VenteEditorDialog::Context data;
    data.clients = m_clients;
    data.produits = m_produits;
    data.reloadClients = [] { return sales::loadClients(); };
    if (row) {
        vente = row->vente;
        data.paid = row->paid;
        try {
            if (vente->id)
                details = sales::loadVenteDetails(*vente->id);
        } catch (const DatabaseError& e) {
            Log::error(logName(), QStringLiteral("Erreur de chargement des lignes: %1").arg(e.message()));
            Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
            return;
        }
    }
    openForm(new VenteEditorDialog(this, vente, details, std::move(data)),
        vente ? QStringLiteral("Vente modifiée avec succès") : QStringLiteral("Vente créée avec succès"));
}

} // namespace velmora::ui
