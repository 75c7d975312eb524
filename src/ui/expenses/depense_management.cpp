/*
 * Runs the expenses screen: builds its figure cards, filter panel, print and export buttons and
 * table, then shows the selection the filters ask for. readData and showData both reach the
 * database through query, which reads the figures and the first block of rows for the current
 * filter, sort and order. showData keeps that selection's filter, sort and order in members and
 * hands m_rows a page reader bound to them, so later blocks, printing and export all read the same
 * selection the count came from. Row actions open the expense form or a confirmed deletion.
 */
#include "ui/expenses/depense_management.h"

#include "documents/print_module.h"
#include "expenses/depense_service.h"
#include "ui/components/section_title.h"
#include "ui/components/spending_figures.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "ui/documents/print_service.h"
#include "ui/documents/table_export.h"
#include "ui/expenses/depense_form_dialog.h"
#include "util/clock.h"
#include "util/format.h"
#include "util/log.h"
#include "util/service_error.h"

#include <QShortcut>

#include <numeric>

namespace velmora::ui {

namespace {
// Column indices in the order the table's columns are added in the constructor; showData's cell
// callback switches on them, so the two lists must stay in step.
enum Column { ColId, ColDate, ColDescription, ColMontant, ColCreatedAt };

// Field names shared by the filter panel's setup and currentFilter, which reads the values back
// under the same names.
const QString kDates = QStringLiteral("dateRangeButton");
const QString kMinAmount = QStringLiteral("minAmountField");
const QString kMaxAmount = QStringLiteral("maxAmountField");
} // namespace

DepenseManagement::DepenseManagement(QWidget* parent)
    : ManagementScreen(QStringLiteral("depenseManagement"), QStringLiteral("DepenseManagement"), Layout::Scrolling, parent)
{
    // The four cards are filled by name in showFigures: Total, Nombre, Moyenne and PlusElevee.
    addFigures(QStringLiteral("STATISTIQUES DES DÉPENSES"),
        spendingFigures({ QStringLiteral("Total Dépenses"), QStringLiteral("Nombre"), QStringLiteral("Moyenne"),
            QStringLiteral("Plus élevée"), QStringLiteral("PlusElevee"), QStringLiteral("trending_up") }));

    FilterPanel::Setup setup;
    setup.addText = QStringLiteral("Ajouter une dépense");
    setup.addName = QStringLiteral("addDepenseButton");
    setup.searchHint = QStringLiteral("Rechercher une dépense, description, montant...");
    FilterPanel* filters = addFilterPanel(setup);
    // The list as filtered: printed, or saved for a spreadsheet.
    m_print = SectionTitle::actionButton(QStringLiteral("Imprimer"), QStringLiteral("print"), style::primaryDeep());
    m_print->setObjectName(QStringLiteral("printDepensesButton"));
    m_print->setToolTip(QStringLiteral("Imprimer la liste affichée (Ctrl+P)"));
    m_excel = SectionTitle::actionButton(QStringLiteral("Excel"), QStringLiteral("table_chart"), style::green());
    m_excel->setObjectName(QStringLiteral("excelDepensesButton"));
    m_excel->setToolTip(QStringLiteral("Exporter la liste affichée en Excel"));
    m_csv = SectionTitle::actionButton(QStringLiteral("CSV"), QStringLiteral("description"), style::blue());
    m_csv->setObjectName(QStringLiteral("csvDepensesButton"));
    m_csv->setToolTip(QStringLiteral("Exporter la liste affichée en CSV"));
    // Each button is inserted at position 0, ahead of the one inserted before it, so they end in
    // the order print, Excel, CSV.
    filters->titleBar()->insertTrailing(0, m_csv);
    filters->titleBar()->insertTrailing(0, m_excel);
    filters->titleBar()->insertTrailing(0, m_print);
    connect(m_print, &QPushButton::clicked, this, &DepenseManagement::imprimer);
    connect(m_excel, &QPushButton::clicked, this, [this] { exporter(ExportService::Format::Excel); });
    connect(m_csv, &QPushButton::clicked, this, [this] { exporter(ExportService::Format::Csv); });
    // Ctrl+P only fires while focus is inside this screen, and it clicks the print button, so it
    // follows the same path as a mouse click.
    auto* print = new QShortcut(QKeySequence::Print, this);
    print->setContext(Qt::WidgetWithChildrenShortcut);
    connect(print, &QShortcut::activated, m_print, &QPushButton::click);
    const auto advanced = FilterPanel::Place::Advanced;
    // The default key createdAt with false matches the members m_sort (CreatedAt) and m_ascending
    // (false) before the first load.
    filters->addSort({ { QStringLiteral("Date de création"), QStringLiteral("createdAt") },
                         { QStringLiteral("Date de dépense"), QStringLiteral("date") },
                         { QStringLiteral("ID"), QStringLiteral("id") }, { QStringLiteral("Montant"), QStringLiteral("montant") },
                         { QStringLiteral("Description"), QStringLiteral("description") } },
        QStringLiteral("createdAt"), false, advanced);
    // Dates run from 2020-01-01 to the clock's date when the screen is built.
    filters->addDateRange(kDates, QStringLiteral("Sélectionner dates"), advanced, QDate(2020, 1, 1), Clock::now().date());
    filters->newAdvancedLine();
    filters->addNumberBox(kMinAmount, QStringLiteral("Montant min (FCFA)"), advanced);
    filters->addNumberBox(kMaxAmount, QStringLiteral("Montant max (FCFA)"), advanced);
    // A change of sort key or order reloads the list through showData.
    connect(filters, &FilterPanel::sortChanged, this, &DepenseManagement::showData);

    // The Montant column is sized to fit "99999999 F", so amounts up to eight digits keep to one
    // line.
    addTable(QStringLiteral("depenseTable"),
        { { QStringLiteral("ID"), QStringLiteral("tag"), 1 }, { QStringLiteral("Date"), QStringLiteral("event"), 2 },
            { QStringLiteral("Description"), QStringLiteral("description"), 3 },
            TableColumn(QStringLiteral("Montant"), QStringLiteral("attach_money"), 2).fitting(QStringLiteral("99999999 F")),
            { QStringLiteral("Créé le"), QStringLiteral("schedule"), 2 } },
        RowActions::editAndDelete());
    setEmptyStates({ QStringLiteral("receipt_long"), QStringLiteral("Aucune dépense enregistrée"),
                       QStringLiteral("Ajoutez votre première dépense") },
        { QStringLiteral("receipt_long"), QStringLiteral("Aucune dépense trouvée"), {} });
}

void DepenseManagement::readData()
{
    // query throws DatabaseError; readWithData is given query itself, not a result, so the read
    // happens inside the selection reader.
    m_selection.readWithData([this] { return query(); });
}

DepenseManagement::Selection DepenseManagement::query() const
{
    Selection q;
    q.filter = currentFilter();
    q.sort = depenses::depenseSortFromKey(filterPanel()->sortKey());
    q.ascending = filterPanel()->isAscending();
    // The figures cover the whole filtered selection, not just the first block. The rows start at
    // offset 0 and take kBlock of them; the rest are read on demand through m_rows.
    q.figures = depenses::depenseRegisterFigures(q.filter, q.sort, q.ascending);
    q.first = depenses::depenseRegisterPage(q.filter, q.sort, q.ascending, 0, PagedRows<depenses::DepenseRow>::kBlock);
    return q;
}

depenses::DepenseFilter DepenseManagement::currentFilter() const
{
    const FilterPanel* f = filterPanel();
    depenses::DepenseFilter filter;
    filter.search = f->searchText();
    // The amount bounds are passed as the raw text of the number boxes, so parsing happens in the
    // filter.
    filter.minAmount = f->text(kMinAmount);
    filter.maxAmount = f->text(kMaxAmount);
    // With no range chosen, start and end keep the filter's defaults.
    if (const std::optional<DateRange> range = f->dateRange(kDates)) {
        filter.start = range->start;
        filter.end = range->end;
    }
    return filter;
}

void DepenseManagement::showFigures()
{
    figureRow()->setValue(QStringLiteral("Total"), format::amountF(m_figures.total));
    figureRow()->setValue(QStringLiteral("Nombre"), QString::number(m_figures.count));
    figureRow()->setValue(QStringLiteral("Moyenne"), format::amountF(m_figures.moyenne));
    figureRow()->setValue(QStringLiteral("PlusElevee"), format::amountF(m_figures.plusElevee));
}

// Reading a row can hit the database. On a DatabaseError the error is logged and an empty Depense
// comes back; its id is empty, so rowAction will not delete.
Depense DepenseManagement::shownDepense(int row) const
{
    try {
        return m_rows.at(row).depense;
    } catch (const DatabaseError& e) {
        Log::error(logName(), QStringLiteral("Erreur de lecture des dépenses: %1").arg(e.message()));
        return {};
    }
}

QList<depenses::DepenseRow> DepenseManagement::listed() const
{
    // Reads every listed row in one page: offset 0, with the count as limit (250 listed gives one
    // read of 250). It uses the stored filter, sort and order of the shown list, not the panel's
    // current controls.
    return depenses::depenseRegisterPage(m_filter, m_sort, m_ascending, 0, m_rows.count());
}

void DepenseManagement::showData()
{
    std::optional<Selection> q;
    try {
        // next is given a test of whether a selection matches the filter, sort and order now on
        // screen, and query to build a fresh one.
        q = m_selection.next(
            [this](const Selection& s) {
                return s.sameAs(
                    currentFilter(), depenses::depenseSortFromKey(filterPanel()->sortKey()), filterPanel()->isAscending());
            },
            [this] { return query(); });
    } catch (const DatabaseError& e) {
        Log::error(logName(), QStringLiteral("Erreur de lecture des dépenses: %1").arg(e.message()));
        Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
        return;
    }
    if (!q)
        return; // the loading failed: the rows as they were
    // A local copy is captured by the page reader below, so blocks read later use the selection
    // the count came from, even after m_filter changes.
    const depenses::DepenseFilter filter = q->filter;
    m_filter = q->filter;
    m_sort = q->sort;
    m_ascending = q->ascending;
    m_figures = q->figures;
    // m_rows takes the total count, a reader for any offset and limit, and the first block already
    // read, so the first block is not read twice.
    m_rows.reset(
        m_figures.count,
        [filter, sort = q->sort, ascending = q->ascending](
            int offset, int limit) { return depenses::depenseRegisterPage(filter, sort, ascending, offset, limit); },
        std::move(q->first));
    showFigures();
    const bool active = filter.isActive();
    filterPanel()->setCount(QStringLiteral("%1 dépense(s) trouvée(s)").arg(m_figures.count));
    filterPanel()->setActive(active);
    // If a row cannot be read, the error is logged and r stays default-constructed, so the row
    // shows empty cells and an id of "#0".
    showRows(m_figures.count, active, [this](int row, int column) {
        depenses::DepenseRow r;
        try {
            r = m_rows.at(row);
        } catch (const DatabaseError& e) {
            Log::error(logName(), QStringLiteral("Erreur de lecture des dépenses: %1").arg(e.message()));
        }
        switch (column) {
        case ColId:
            return TableCell::plain(QStringLiteral("#%1").arg(r.depense.id.value_or(0)), true);
        case ColDate:
            return TableCell::plain(r.date);
        case ColDescription:
            return TableCell::plain(r.depense.description);
        case ColMontant:
            // The amount is bold, in the theme red darkened by a factor of 1.15.
            return TableCell::plain(r.montant, true, style::red().darker(115));
        case ColCreatedAt:
            return TableCell::plain(r.createdAt);
        default:
            return TableCell();
        }
    });
}

void DepenseManagement::rowAction(int row, const QString& action)
{
    const Depense d = shownDepense(row);
    // Delete needs a stored id. An expense read as empty (see shownDepense) is skipped.
    if (action == QLatin1String("edit"))
        showDepenseDialog(d);
    else if (action == QLatin1String("delete") && d.id)
        deleteDepense(*d.id);
}

void DepenseManagement::imprimer()
{
    // listed runs inside PrintService::run, which takes the failing read with it. exporter below
    // catches DatabaseError itself instead.
    PrintService::run(this, [this] {
        const QList<depenses::DepenseRow> rows = listed();
        // The indices 0..n-1 select every row: 3 rows give {0, 1, 2}.
        QList<int> all(rows.size());
        std::iota(all.begin(), all.end(), 0);
        return PrintModule::printDepenses(depenses::listeDepenses(rows, all, m_filter));
    });
}

void DepenseManagement::exporter(ExportService::Format format)
{
    QList<depenses::DepenseRow> rows;
    try {
        rows = listed();
    } catch (const DatabaseError& e) {
        Toast::failure(this, QStringLiteral("Erreur lors de l'export"), e);
        return;
    }
    QList<int> all(rows.size());
    std::iota(all.begin(), all.end(), 0);
    TableExport::run(this, depenses::exportDepenses(rows, all), format, QStringLiteral("depenses"));
}

void DepenseManagement::showDepenseDialog(const std::optional<Depense>& depense)
{
    // The form gets a save function that runs saveDepense through write. The success text depends
    // on whether an expense was passed in: one was for an edit, none for a new expense.
    openForm(new DepenseFormDialog(this, depense, [this](const Depense& d) { return write([&] { depenses::saveDepense(d); }); }),
        depense ? QStringLiteral("Dépense modifiée avec succès") : QStringLiteral("Dépense ajoutée avec succès"));
}

void DepenseManagement::deleteDepense(qint64 id)
{
    // The id is captured by value, so the removal runs for the expense chosen even if the list
    // reloads before confirmation.
    deleteConfirmed({ QStringLiteral("Suppression"), QStringLiteral("Voulez-vous vraiment supprimer cette dépense ?"),
        QStringLiteral("Dépense supprimée avec succès"), [id] { depenses::removeDepense(id); } });
}

} // namespace velmora::ui
