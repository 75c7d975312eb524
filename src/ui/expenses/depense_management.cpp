#include "ui/expenses/depense_management.h"

#include "documents/print_module.h"
#include "expenses/depense_service.h"
#include "ui/components/section_title.h"
#include "ui/components/spending_figures.h"
#include "ui/components/style.h"
#include "ui/documents/print_service.h"
#include "ui/documents/table_export.h"
#include "ui/expenses/depense_form_dialog.h"
#include "util/clock.h"
#include "util/format.h"

#include <QShortcut>

namespace velmora::ui {

namespace {
enum Column { ColId, ColDate, ColDescription, ColMontant, ColCreatedAt };

const QString kDates = QStringLiteral("dateRangeButton");
const QString kMinAmount = QStringLiteral("minAmountField");
const QString kMaxAmount = QStringLiteral("maxAmountField");
} // namespace

DepenseManagement::DepenseManagement(QWidget* parent)
    : ManagementScreen(QStringLiteral("depenseManagement"), QStringLiteral("DepenseManagement"), Layout::Scrolling, parent)
{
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
    filters->titleBar()->insertTrailing(0, m_csv);
    filters->titleBar()->insertTrailing(0, m_excel);
    filters->titleBar()->insertTrailing(0, m_print);
    connect(m_print, &QPushButton::clicked, this, &DepenseManagement::imprimer);
    connect(m_excel, &QPushButton::clicked, this, [this] { exporter(ExportService::Format::Excel); });
    connect(m_csv, &QPushButton::clicked, this, [this] { exporter(ExportService::Format::Csv); });
    auto* print = new QShortcut(QKeySequence::Print, this);
    print->setContext(Qt::WidgetWithChildrenShortcut);
    connect(print, &QShortcut::activated, m_print, &QPushButton::click);
    const auto advanced = FilterPanel::Place::Advanced;
    filters->addSort({ { QStringLiteral("Date de création"), QStringLiteral("createdAt") },
                         { QStringLiteral("Date de dépense"), QStringLiteral("date") },
                         { QStringLiteral("ID"), QStringLiteral("id") }, { QStringLiteral("Montant"), QStringLiteral("montant") },
                         { QStringLiteral("Description"), QStringLiteral("description") } },
        QStringLiteral("createdAt"), false, advanced);
    filters->addDateRange(kDates, QStringLiteral("Sélectionner dates"), advanced, QDate(2020, 1, 1), Clock::now().date());
    filters->newAdvancedLine();
    filters->addNumberBox(kMinAmount, QStringLiteral("Montant min (FCFA)"), advanced);
    filters->addNumberBox(kMaxAmount, QStringLiteral("Montant max (FCFA)"), advanced);
    connect(filters, &FilterPanel::sortChanged, this, &DepenseManagement::applyOrder);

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
    m_rows = depenses::prepareDepenses(depenses::loadDepenses());
    m_order
        = depenses::depenseOrder(m_rows, depenses::depenseSortFromKey(filterPanel()->sortKey()), filterPanel()->isAscending());
}

void DepenseManagement::applyOrder()
{
    m_order
        = depenses::depenseOrder(m_rows, depenses::depenseSortFromKey(filterPanel()->sortKey()), filterPanel()->isAscending());
    showData();
}

depenses::DepenseFilter DepenseManagement::currentFilter() const
{
    const FilterPanel* f = filterPanel();
    depenses::DepenseFilter filter;
    filter.search = f->searchText();
    filter.minAmount = f->text(kMinAmount);
    filter.maxAmount = f->text(kMaxAmount);
    if (const std::optional<DateRange> range = f->dateRange(kDates)) {
        filter.start = range->start;
        filter.end = range->end;
    }
    return filter;
}

void DepenseManagement::calculateStats()
{
    m_figures = depenses::depenseFigures(m_rows, m_shown);
    figureRow()->setValue(QStringLiteral("Total"), format::amountF(m_figures.total));
    figureRow()->setValue(QStringLiteral("Nombre"), QString::number(m_figures.count));
    figureRow()->setValue(QStringLiteral("Moyenne"), format::amountF(m_figures.moyenne));
    figureRow()->setValue(QStringLiteral("PlusElevee"), format::amountF(m_figures.plusElevee));
}

void DepenseManagement::showData()
{
    const depenses::DepenseFilter filter = currentFilter();
    m_shown = depenses::filterDepenses(m_rows, filter, m_order);
    calculateStats();
    const bool active = filter.isActive();
    filterPanel()->setCount(QStringLiteral("%1 dépense(s) trouvée(s)").arg(m_shown.size()));
    filterPanel()->setActive(active);
    showRows(int(m_shown.size()), active, [this](int row, int column) {
        const depenses::DepenseRow& r = m_rows.at(m_shown.at(row));
        switch (column) {
        case ColId:
            return TableCell::plain(QStringLiteral("#%1").arg(r.depense.id.value_or(0)), true);
        case ColDate:
            return TableCell::plain(r.date);
        case ColDescription:
            return TableCell::plain(r.depense.description);
        case ColMontant:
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
    if (action == QLatin1String("edit"))
        showDepenseDialog(d);
    else if (action == QLatin1String("delete") && d.id)
        deleteDepense(*d.id);
}

void DepenseManagement::imprimer()
{
    PrintService::run(this, [this] { PrintModule::printDepenses(depenses::listeDepenses(m_rows, m_shown, currentFilter())); });
}

void DepenseManagement::exporter(ExportService::Format format)
{
    TableExport::run(this, depenses::exportDepenses(m_rows, m_shown), format, QStringLiteral("depenses"));
}

void DepenseManagement::showDepenseDialog(const std::optional<Depense>& depense)
{
    openForm(new DepenseFormDialog(this, depense, [this](const Depense& d) { return write([&] { depenses::saveDepense(d); }); }),
        depense ? QStringLiteral("Dépense modifiée avec succès") : QStringLiteral("Dépense ajoutée avec succès"));
}

void DepenseManagement::deleteDepense(qint64 id)
{
    deleteConfirmed({ QStringLiteral("Suppression"), QStringLiteral("Voulez-vous vraiment supprimer cette dépense ?"),
        QStringLiteral("Dépense supprimée avec succès"), [id] { depenses::removeDepense(id); } });
}

} // namespace velmora::ui
