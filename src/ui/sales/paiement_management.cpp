/*
 * Builds the payments screen: a row of four figures, a filter panel with client and sale filters,
 * a sort and amount bounds, and a table whose rows are read in blocks. showData turns the panel
 * into a PaymentFilter and a sort. When the whole register reaches RegisterReader::threshold(), it
 * hands the request to a RegisterReader and waits for readFinished; otherwise it reads the figures
 * (and, for unpaid sales, the owed totals) at once. Both paths end in showPayments, which resets
 * m_rows with a page loader built from m_requested, so later blocks follow the same filter as the
 * figures. Row actions read the payment through shownRow and open details, the edit form or a
 * confirmed deletion.
 */
#include "ui/sales/paiement_management.h"

#include "accounts/auth_service.h"
#include "sales/sales_service.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "ui/sales/paiement_details_dialog.h"
#include "ui/sales/paiement_form_dialog.h"
#include "util/format.h"
#include "util/log.h"
#include "util/service_error.h"

#include <QComboBox>

namespace velmora::ui {

namespace {
// The order must match the columns passed to addTable in the constructor, because the cell
// function in showPayments switches on these values.
enum Column { ColId, ColClient, ColVente, ColMontant, ColReste, ColDate };

// Object name of the sale filter combo, used by addChoice, currentFilter and setVenteFilter alike
// so that all three reach the same control.
const QString kVenteFilter = QStringLiteral("venteFilter");
} // namespace

PaiementManagement::PaiementManagement(QWidget* parent)
    : ManagementScreen(QStringLiteral("paiementManagement"), QStringLiteral("PaiementManagement"), Layout::Scrolling, parent)
{
    // Each figure key ("Total", "Nombre", "Moyenne", "EnAttente") is the key showPayments later
    // hands to figureRow()->setValue.
    addFigures(QStringLiteral("STATISTIQUES DES PAIEMENTS"),
        { { QStringLiteral("Total"), QStringLiteral("Total Paiements"), QStringLiteral("payments"), style::green() },
            { QStringLiteral("Nombre"), QStringLiteral("Nombre"), QStringLiteral("receipt"), style::blue() },
            { QStringLiteral("Moyenne"), QStringLiteral("Moyenne"), QStringLiteral("trending_up"), style::primaryDeep() },
            { QStringLiteral("EnAttente"), QStringLiteral("En attente"), QStringLiteral("pending"), style::orange() } });

    FilterPanel::Setup setup;
    setup.addText = QStringLiteral("Ajouter un Nouveau Paiement");
    setup.addName = QStringLiteral("addPaiementButton");
    setup.searchHint = QStringLiteral("Rechercher un paiement, client, montant...");
    FilterPanel* filters = addFilterPanel(setup);
    // Starts with only the "Tous" choice; readData replaces the list with one entry per client
    // once the clients are read.
    filters->addChoice(QStringLiteral("clientFilter"), QStringLiteral("Client"),
        { { QStringLiteral("Tous les clients"), QStringLiteral("Tous") } }, FilterPanel::Place::Advanced);
    filters->addChoice(kVenteFilter, QStringLiteral("Ventes"),
        { { QStringLiteral("Toutes les ventes"), QStringLiteral("toutes") },
            { QStringLiteral("Ventes non soldées"), QString::fromLatin1(kNonSoldees) } },
        FilterPanel::Place::Advanced);
    // Default key "createdAt" in descending order (false); sort() maps any key it does not list,
    // "createdAt" included, to PaymentSort::CreatedAt.
    filters->addSort(
        { { QStringLiteral("Date"), QStringLiteral("createdAt") }, { QStringLiteral("Montant"), QStringLiteral("amount") },
            { QStringLiteral("ID"), QStringLiteral("id") }, { QStringLiteral("Vente"), QStringLiteral("venteId") },
            { QStringLiteral("Client"), QStringLiteral("client") } },
        QStringLiteral("createdAt"), false, FilterPanel::Place::Advanced);
    filters->newAdvancedLine();
    filters->addNumberBox(QStringLiteral("minAmountField"), QStringLiteral("Montant min (FCFA)"), FilterPanel::Place::Advanced);
    filters->addNumberBox(QStringLiteral("maxAmountField"), QStringLiteral("Montant max (FCFA)"), FilterPanel::Place::Advanced);
    // A change of sort order redraws at once through showData.
    connect(filters, &FilterPanel::sortChanged, this, &PaiementManagement::showData);

    RowActions actions;
    actions.buttons = { RowActions::detailsAction(QStringLiteral("Voir les détails")) };
    actions.menuOnly = { RowActions::editAction(), RowActions::deleteAction() };
    // These keys match the names rowAction dispatches on.
    actions.main = QStringLiteral("details");
    actions.remove = QStringLiteral("delete");
    // The Reste sample carries a minus sign, so that column leaves room for a negative remaining
    // amount.
    addTable(QStringLiteral("paiementTable"),
        { { QStringLiteral("ID"), QStringLiteral("tag"), 1 }, { QStringLiteral("Client"), QStringLiteral("person"), 3 },
            TableColumn(QStringLiteral("Vente"), QStringLiteral("receipt"), 2).fitting(QStringLiteral("Vente #999999")),
            TableColumn(QStringLiteral("Montant"), QStringLiteral("attach_money"), 2).fitting(QStringLiteral("99999999 F")),
            TableColumn(QStringLiteral("Reste"), QStringLiteral("pending"), 2).fitting(QStringLiteral("-99999999 F")),
            TableColumn(QStringLiteral("Date"), QStringLiteral("event"), 2).fitting(QStringLiteral("00/00/0000")) },
        actions);
    // The first empty state is for a register with no payment, the second, with the search icon,
    // for a search that finds none.
    setEmptyStates({ QStringLiteral("payments"), QStringLiteral("Aucun paiement enregistré"),
                       QStringLiteral("Ajoutez votre premier paiement") },
        { QStringLiteral("search"), QStringLiteral("Aucun paiement trouvé"), {} });
}

// Client names serve as both label and value, so the client filter carries a name, not an id, and
// two clients sharing a name give two identical choices.
void PaiementManagement::readData()
{
    const QList<Client> clients = sales::loadClients();
    QList<Choice> choices { { QStringLiteral("Tous les clients"), QStringLiteral("Tous") } };
    for (const Client& c : clients)
        choices.append({ c.nom, c.nom });
    filterPanel()->setChoices(QStringLiteral("clientFilter"), choices);
}

sales::PaymentFilter PaiementManagement::currentFilter() const
{
    sales::PaymentFilter f;
    f.search = filterPanel()->searchText();
    const QVariant client = filterPanel()->value(QStringLiteral("clientFilter"));
    // An unset choice (invalid QVariant) falls back to "Tous", the all-clients value.
    f.client = client.isValid() ? client.toString() : QStringLiteral("Tous");
    // The bounds are passed as raw text; nothing here parses them.
    f.minimum = filterPanel()->text(QStringLiteral("minAmountField"));
    f.maximum = filterPanel()->text(QStringLiteral("maxAmountField"));
    // Only the exact kNonSoldees value turns the flag on; "toutes" or an empty value leaves it
    // off.
    f.nonSoldees = filterPanel()->value(kVenteFilter).toString() == QLatin1String(kNonSoldees);
    return f;
}

sales::PaymentSort PaiementManagement::sort() const
{
    using S = sales::PaymentSort;
    return filterPanel()->sortChoice<S>({ { QLatin1String("amount"), S::Amount }, { QLatin1String("id"), S::Id },
                                            { QLatin1String("venteId"), S::VenteId }, { QLatin1String("client"), S::Client } },
        S::CreatedAt);
}

void PaiementManagement::showData()
{
    // Filter, sort and direction are read once, so both the background path and the direct path
    // work from the same values.
    const sales::PaymentFilter filter = currentFilter();
    const sales::PaymentSort order = sort();
    const bool ascending = filterPanel()->isAscending();
    sales::PaymentFigures figures;
    int pending = 0;
    bool background = false;
    std::optional<sales::Creances> owed;
    try {
        // countRegister({}) counts with an empty filter, so the choice of thread depends on the
        // size of the register, not on how many payments match.
        background = sales::countRegister({}) >= sales::RegisterReader::threshold();
        if (background) {
            // The reader is made on first need and kept; its connection is therefore made only
            // once.
            if (!m_reader) {
                m_reader = std::make_unique<sales::RegisterReader>();
                connect(m_reader.get(), &sales::RegisterReader::paymentsFinished, this, &PaiementManagement::readFinished);
            }
            // Stored before the request so that showPayments, when the result arrives, builds its
            // page loader from the filter that produced the figures.
            m_requested = { filter, order, ascending, PagedRows<sales::PaymentRow>::kBlock };
            m_reader->request(m_requested);
            m_reading = true;
            // Only the count text changes while the read runs; the rows already shown stay.
            filterPanel()->setCount(QStringLiteral("Recherche en cours…"));
        } else {
            // Set on this path too, since showPayments reads m_requested rather than the live
            // panel.
            m_requested = { filter, order, ascending, PagedRows<sales::PaymentRow>::kBlock };
            // paymentFigures also fills pending through the pointer.
            figures = sales::paymentFigures(filter, order, ascending, &pending);
            // The owed totals are read only for the unpaid-sales view; otherwise owed stays
            // nullopt and no chip is shown.
            if (filter.nonSoldees)
                owed = sales::loadCreances();
        }
    } catch (const DatabaseError& e) {
        Log::error(logName(), QStringLiteral("Erreur de lecture des paiements: %1").arg(e.message()));
        Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
        // After a failed read, the code below shows default figures and a pending count of 0, and
        // no read is left waiting.
        background = false;
        m_reading = false;
    }
    if (!background)
        showPayments(figures, pending, std::nullopt, owed); // else the rows shown stay until the read comes back
}

void PaiementManagement::readFinished(const sales::RegisterReader::PaymentResult& result)
{
    // A result whose id is not the reader's latest belongs to a superseded request and is dropped,
    // so a slow older read cannot overwrite newer filters; m_reading stays true until the latest
    // one returns.
    if (!m_reader || result.id != m_reader->latest())
        return;
    m_reading = false;
    if (!result.error.isEmpty()) {
        Log::error(logName(), QStringLiteral("Erreur de lecture des paiements: %1").arg(result.error));
        Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), result.error);
        // Default figures with an empty first block, so the screen shows nothing for the failed
        // request.
        showPayments({}, 0, QList<sales::PaymentRow>(), std::nullopt);
        return;
    }
    showPayments(result.figures, result.pending, result.rows, result.owed);
}

void PaiementManagement::showPayments(const sales::PaymentFigures& figures, int pending,
    std::optional<QList<sales::PaymentRow>> first, const std::optional<sales::Creances>& owed)
{
    // Clicking the chip sets the sale filter back to all sales.
    QList<ChipInfo> chips;
    if (owed) {
        // What the sales still owe, payments or not: the figure the reports show.
        chips.append({ QStringLiteral("Ventes non soldées : %1 dus sur %2 vente(s) par %3 client(s)")
                           .arg(format::amountF(owed->montant))
                           .arg(owed->ventes)
                           .arg(owed->clients),
            [this] { setVenteFilter(QStringLiteral("toutes")); } });
    }
    filterPanel()->setChips(chips);
    // Taken from m_requested, not currentFilter(), so the pager keeps the filter the figures were
    // computed with even if the panel has changed since.
    const sales::PaymentFilter filter = m_requested.filter;
    const sales::PaymentSort order = m_requested.sort;
    const bool ascending = m_requested.ascending;
    const int count = figures.count;
    // The loader captures filter, sort and direction by value; first, when given, is the block
    // already read on the background thread and stands in for the first page read.
    m_rows.reset(
        count,
        [filter, order, ascending](int offset, int limit) { return sales::paymentPage(filter, order, ascending, offset, limit); },
        std::move(first));
    figureRow()->setValue(QStringLiteral("Total"), format::amountF(figures.total));
    figureRow()->setValue(QStringLiteral("Nombre"), QString::number(figures.count));
    figureRow()->setValue(QStringLiteral("Moyenne"), format::amountF(figures.average));
    figureRow()->setValue(QStringLiteral("EnAttente"), QString::number(pending));
    filterPanel()->setCount(sales::paymentCountText(count));
    filterPanel()->setActive(filter.isActive());
    showRows(count, filter.isActive(), [this](int row, int column) {
        // Goes through shownRow, so a block that fails to read gives default rows (shown as "#0"
        // with empty fields) instead of an exception inside the table.
        const sales::PaymentRow r = shownRow(row);
        const Payment& p = r.payment;
        switch (column) {
        case ColId:
            return TableCell::plain(QStringLiteral("#%1").arg(p.id.value_or(0)), true);
        case ColClient:
            return TableCell::plain(r.clientNom, true);
        case ColVente:
            return TableCell::plain(QStringLiteral("Vente #%1").arg(p.venteId));
        case ColMontant:
            return TableCell::plain(format::amountF(p.amount), true, style::primaryDeep());
        case ColReste:
            // Orange while the sale is still pending, green once it is paid off.
            return TableCell::plain(format::amountF(r.saleRemaining), true, r.pending ? style::orange() : style::green());
        case ColDate:
            // A payment without a timestamp shows "-".
            return TableCell::plain(p.createdAt ? format::dateFromMs(*p.createdAt) : QStringLiteral("-"));
        default:
            return TableCell();
        }
    });
}

sales::PaymentRow PaiementManagement::shownRow(int row) const
{
    // m_rows.at may read a block from the database on first access; on a DatabaseError the error
    // is logged and a default row returned, whose payment has no id, which rowAction and
    // showDetails check.
    try {
        return m_rows.at(row);
    } catch (const DatabaseError& e) {
        Log::error(logName(), QStringLiteral("Erreur de lecture des paiements: %1").arg(e.message()));
        return {};
    }
}

void PaiementManagement::showView(const QString& view)
{
    // Only the kNonSoldees view is handled; any other name is ignored.
    if (view == QLatin1String(kNonSoldees))
        setVenteFilter(view);
}

void PaiementManagement::setVenteFilter(const QString& value)
{
    // findData answers -1 for an unknown value; std::max turns that into index 0, the first entry
    // ("toutes").
    if (auto* combo = qobject_cast<QComboBox*>(filterPanel()->control(kVenteFilter)))
        combo->setCurrentIndex(std::max(0, combo->findData(value)));
}

void PaiementManagement::rowAction(int row, const QString& action)
{
    // Rows outside the current count are ignored, and so is a row whose read failed, since its
    // payment has no id.
    if (row < 0 || row >= m_rows.count())
        return;
    const Payment p = shownRow(row).payment;
    if (!p.id)
        return;
    // Maps the action keys named in the constructor to their handlers.
    runAction(action,
        { { QLatin1String("details"), [&] { showDetails(row); } }, { QLatin1String("edit"), [&] { showPaymentDialog(p); } },
            { QLatin1String("delete"), [&] { deletePayment(p); } } });
}

void PaiementManagement::showDetails(int row)
{
    const Payment p = shownRow(row).payment;
    if (!p.id)
        return;
    sales::SaleBalance sale;
    // The sale's balance is read fresh for the dialog; if that fails, a toast is shown and no
    // dialog opens.
    try {
        sale = sales::loadSaleBalance(p.venteId);
    } catch (const DatabaseError& e) {
        Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
        return;
    }
    // The edit and delete callbacks capture a copy of the payment, so they act on it as it was
    // read when the dialog opened.
    openDetails(new PaiementDetailsDialog(
        this, p, sale, [this, p] { showPaymentDialog(p); }, [this, p] { deletePayment(p); }));
}

void PaiementManagement::deletePayment(const Payment& payment)
{
    if (!payment.id)
        return;
    // Only the id is captured; the prompt and the success message are handed to deleteConfirmed
    // with it.
    deleteConfirmed({ QStringLiteral("Suppression"), QStringLiteral("Voulez-vous vraiment supprimer ce paiement ?"),
        QStringLiteral("Paiement supprimé avec succès"), [id = *payment.id] { sales::removePayment(id); } });
}

void PaiementManagement::showPaymentDialog(const std::optional<Payment>& payment)
{
    // The save function answers write()'s result, which the form takes as its error text (empty on
    // success); the user id is read at save time.
    auto* dialog = new PaiementFormDialog(this, payment, [this](const Payment& p) {
        return write(
            [&] { sales::savePayment(p, AuthService::currentUserId()); }, QStringLiteral("Erreur lors de l'opération: %1"));
    });
    // A given payment means an edit, nullopt (from addRequested) a new one; only the success
    // message differs.
    openForm(dialog, payment ? QStringLiteral("Paiement modifié avec succès") : QStringLiteral("Paiement ajouté avec succès"));
}

} // namespace velmora::ui
