/*
 * Lists purchases from suppliers as a paged table with spending figures, advanced filters and
 * sorts, and opens the purchase form and the delete confirmation. readData reloads products and
 * suppliers, fills the two name filters from them and reads a selection through m_selection with
 * query. showData asks m_selection for a selection, testing whether one matches the current
 * filter, sort and direction. It then resets m_rows with a page loader bound to that filter and
 * sort. Rows are read lazily by m_rows.at, which can throw DatabaseError, so each row read is
 * guarded.
 */
#include "ui/catalogue/stock_management.h"

#include "catalogue/catalogue_service.h"
#include "ui/catalogue/stock_form_dialog.h"
#include "ui/components/drop_down.h"
#include "ui/components/spending_figures.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "util/format.h"
#include "util/log.h"
#include "util/service_error.h"

namespace velmora::ui {

namespace {
// Column indexes in the order the headers are declared in the constructor; the cell callback in
// showData switches on them.
enum Column { ColId, ColDate, ColFournisseur, ColProduit, ColQuantite, ColPrixUnitaire, ColTotal };

// Keys shared by the filter widgets created in the constructor and the reads in currentFilter;
// both sides must use the same string.
const QString kFournisseurFilter = QStringLiteral("fournisseurFilter");
const QString kProduitFilter = QStringLiteral("produitFilter");
const QString kMinAmount = QStringLiteral("minAmountField");
const QString kMaxAmount = QStringLiteral("maxAmountField");

// "Tous …" then every name, the name being the value.
template <typename Record> QList<Choice> nameChoices(const QString& all, const QList<Record>& records)
{
    // The "all" choice carries catalogue::kTous as its value. Each record then offers its name as
    // both label and value, so filtering is by name, and duplicate names give duplicate choices.
    QList<Choice> out { { all, catalogue::kTous } };
    out.reserve(records.size() + 1);
    for (const Record& r : records)
        out << Choice { r.nom, r.nom };
    return out;
}
} // namespace

StockManagement::StockManagement(QWidget* parent)
    : ManagementScreen(QStringLiteral("stockManagement"), QStringLiteral("StockManagement"), Layout::Scrolling, parent)
{
    // PlusGros and star are passed along with the labels; showFigures later sets that fourth
    // figure by the key PlusGros.
    addFigures(QStringLiteral("STATISTIQUES DES ACHATS"),
        spendingFigures(
            { QStringLiteral("Total des achats"), QStringLiteral("Nombre d'achats"), QStringLiteral("Moyenne par achat"),
                QStringLiteral("Plus gros achat"), QStringLiteral("PlusGros"), QStringLiteral("star") }));

    FilterPanel::Setup setup;
    setup.addText = QStringLiteral("Enregistrer un nouveau achat");
    setup.addName = QStringLiteral("addStockButton");
    setup.addIcon = QStringLiteral("add_shopping_cart");
    setup.searchHint = QStringLiteral("Rechercher un achat, fournisseur, produit...");
    FilterPanel* filters = addFilterPanel(setup);
    const auto advanced = FilterPanel::Place::Advanced;
    // Thousands of names: the two lists narrow as the name is typed.
    filters->addChoice(kFournisseurFilter, QStringLiteral("Fournisseur"), {}, advanced)->setSearchable(true);
    filters->addChoice(kProduitFilter, QStringLiteral("Produit"), {}, advanced)->setSearchable(true);
    // The sort and the amount range go on a second advanced line.
    filters->newAdvancedLine();
    // Each pair is a label and the key later handed to stockSortFromKey; dateEntree is the key
    // selected at first.
    filters->addSort(
        { { QStringLiteral("Date"), QStringLiteral("dateEntree") },
            { QStringLiteral("Montant total"), QStringLiteral("prixTotal") }, { QStringLiteral("ID"), QStringLiteral("id") },
            { QStringLiteral("Fournisseur"), QStringLiteral("fournisseur") },
            { QStringLiteral("Produit"), QStringLiteral("produit") }, { QStringLiteral("Quantité"), QStringLiteral("quantite") },
            { QStringLiteral("Prix unitaire"), QStringLiteral("prixUnitaire") } },
        QStringLiteral("dateEntree"), false, advanced);
    // The minimum and maximum stay text: currentFilter reads them back raw into the filter.
    filters->addNumberBox(kMinAmount, QStringLiteral("Montant min (FCFA)"), advanced);
    filters->addNumberBox(kMaxAmount, QStringLiteral("Montant max (FCFA)"), advanced);
    // A sort change rebuilds the listing, because the sort is part of both the selection and the
    // page loader.
    connect(filters, &FilterPanel::sortChanged, this, &StockManagement::showData);

    // Its edit and delete actions arrive in rowAction as the strings edit and delete.
    addTable(QStringLiteral("stockTable"),
        { { QStringLiteral("ID"), QStringLiteral("tag"), 1 }, { QStringLiteral("Date"), QStringLiteral("calendar_today"), 2 },
            { QStringLiteral("Fournisseur"), QStringLiteral("business"), 2 },
            { QStringLiteral("Produit"), QStringLiteral("inventory_2"), 2 },
            { QStringLiteral("Quantité"), QStringLiteral("numbers"), 1 },
            { QStringLiteral("Prix unitaire"), QStringLiteral("sell"), 2 },
            { QStringLiteral("Total"), QStringLiteral("attach_money"), 2 } },
        RowActions::editAndDelete());
    // The first empty state is for a register with no purchases, and the second is for a search or
    // filter that matches nothing.
    setEmptyStates({ QStringLiteral("shopping_cart"), QStringLiteral("Aucun achat enregistré"),
                       QStringLiteral("Ajoutez votre premier achat") },
        { QStringLiteral("shopping_cart"), QStringLiteral("Aucun achat trouvé"), {} });
}

void StockManagement::readData()
{
    // Products and suppliers are reloaded before query runs, so the filter choices and the form's
    // lists match the data the selection is read from.
    m_selection.readWithData([this] {
        m_produits = catalogue::loadProduits();
        m_fournisseurs = catalogue::loadFournisseurs();
        filterPanel()->setChoices(kFournisseurFilter, nameChoices(QStringLiteral("Tous les fournisseurs"), m_fournisseurs));
        filterPanel()->setChoices(kProduitFilter, nameChoices(QStringLiteral("Tous les produits"), m_produits));
        return query();
    });
}

// The figures and the first page are read with the same filter and sort, so the count and the rows
// agree. The first page holds kBlock rows from offset 0; later blocks come from the loader built
// in showData.
StockManagement::Selection StockManagement::query() const
{
    Selection q;
    q.filter = currentFilter();
    // The panel's sort key is mapped back to a StockSort; showData uses the same mapping when it
    // compares selections, so equal keys give equal selections.
    q.sort = catalogue::stockSortFromKey(filterPanel()->sortKey());
    q.ascending = filterPanel()->isAscending();
    q.figures = catalogue::stockRegisterFigures(q.filter);
    q.first = catalogue::stockRegisterPage(q.filter, q.sort, q.ascending, 0, PagedRows<catalogue::StockRow>::kBlock);
    return q;
}

catalogue::StockFilter StockManagement::currentFilter() const
{
    // Choice filters give their value (a name or kTous), and the search and amount fields give
    // their raw text.
    const FilterPanel* f = filterPanel();
    catalogue::StockFilter filter;
    filter.search = f->searchText();
    filter.fournisseur = f->value(kFournisseurFilter).toString();
    filter.produit = f->value(kProduitFilter).toString();
    filter.minAmount = f->text(kMinAmount);
    filter.maxAmount = f->text(kMaxAmount);
    return filter;
}

void StockManagement::showFigures()
{
    // Total and the biggest purchase are cast to double before grouping; the average is passed as
    // it is.
    figureRow()->setValue(QStringLiteral("Total"), format::groupedF(static_cast<double>(m_figures.total)));
    figureRow()->setValue(QStringLiteral("Nombre"), QString::number(m_figures.count));
    figureRow()->setValue(QStringLiteral("Moyenne"), format::groupedF(m_figures.moyenne));
    figureRow()->setValue(QStringLiteral("PlusGros"), format::groupedF(static_cast<double>(m_figures.plusGros)));
}

Stock StockManagement::shownStock(int row) const
{
    // m_rows.at may read a block from the database on first access. A failure is logged and an
    // empty Stock is returned; its empty id makes rowAction skip a delete.
    try {
        return m_rows.at(row).stock;
    } catch (const DatabaseError& e) {
        Log::error(logName(), QStringLiteral("Erreur de lecture des achats: %1").arg(e.message()));
        return {};
    }
}

void StockManagement::showData()
{
    std::optional<Selection> q;
    try {
        // A DatabaseError while reading is logged and shown as a toast, and the rows already shown
        // stay as they were.
        q = m_selection.next(
            [this](const Selection& s) {
                return s.sameAs(
                    currentFilter(), catalogue::stockSortFromKey(filterPanel()->sortKey()), filterPanel()->isAscending());
            },
            [this] { return query(); });
    } catch (const DatabaseError& e) {
        Log::error(logName(), QStringLiteral("Erreur de lecture des achats: %1").arg(e.message()));
        Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
        return;
    }
    if (!q)
        return; // the loading failed: the rows as they were
    // The filter, sort and direction are captured by value in the loader, so later blocks are read
    // with the selection the figures came from even if the panel changes meanwhile.
    const catalogue::StockFilter filter = q->filter;
    m_figures = q->figures;
    // The count from the figures sizes the table, and the first block already read by query is
    // handed over so it is not read again.
    m_rows.reset(
        m_figures.count,
        [filter, sort = q->sort, ascending = q->ascending](
            int offset, int limit) { return catalogue::stockRegisterPage(filter, sort, ascending, offset, limit); },
        std::move(q->first));
    showFigures();
    // isActive sets both the panel's active marker and the flag passed to showRows.
    const bool active = filter.isActive();
    filterPanel()->setCount(QStringLiteral("%1 achat(s) trouvé(s)").arg(m_figures.count));
    filterPanel()->setActive(active);
    showRows(m_figures.count, active, [this](int row, int column) {
        catalogue::StockRow r;
        // A failed block read leaves r default-constructed, so that row shows empty texts and #0
        // while the other cells still paint.
        try {
            r = m_rows.at(row);
        } catch (const DatabaseError& e) {
            Log::error(logName(), QStringLiteral("Erreur de lecture des achats: %1").arg(e.message()));
        }
        const Stock& s = r.stock;
        switch (column) {
        case ColId:
            return TableCell::plain(QStringLiteral("#%1").arg(s.id.value_or(0)), true);
        case ColDate:
            return TableCell::plain(r.date);
        case ColFournisseur:
            return TableCell::plain(r.fournisseur);
        case ColProduit:
            return TableCell::plain(r.produit, true);
        case ColQuantite:
            // Quantity followed by the unit; for example, 12 and kg give "12 kg".
            return TableCell::plain(QStringLiteral("%1 %2").arg(s.quantite).arg(r.unite));
        case ColPrixUnitaire:
            return TableCell::plain(format::groupedF(static_cast<double>(s.prixUnitaire)));
        case ColTotal:
            // darker(115) divides the green's brightness by 1.15, and the total is shown bold.
            return TableCell::plain(format::groupedF(static_cast<double>(s.prixTotal())), true, style::green().darker(115));
        default:
            return TableCell();
        }
    });
}

void StockManagement::rowAction(int row, const QString& action)
{
    // The row is read before the action runs; a delete on an entry without an id does nothing.
    const Stock s = shownStock(row);
    if (action == QLatin1String("edit"))
        showStockDialog(s);
    else if (action == QLatin1String("delete") && s.id)
        deleteStock(*s.id);
}

QString StockManagement::saveStock(const Stock& stock)
{
    // The returned text becomes the form's save answer, which the dialog treats as an error when
    // it is not empty.
    return write([&] { catalogue::saveStock(stock); });
}

void StockManagement::showStockDialog(const std::optional<Stock>& stock)
{
    // The form gets the lists loaded by readData, and the success text depends on whether an entry
    // was given.
    openForm(new StockFormDialog(this, stock, m_produits, m_fournisseurs, [this](const Stock& s) { return saveStock(s); }),
        stock ? QStringLiteral("Achat modifié avec succès") : QStringLiteral("Achat enregistré avec succès"));
}

void StockManagement::deleteStock(qint64 id)
{
    // The title, question and success text come first; removeStock runs only inside the callback
    // passed to deleteConfirmed.
    deleteConfirmed({ QStringLiteral("Suppression"), QStringLiteral("Voulez-vous vraiment supprimer cette entrée de stock ?"),
        QStringLiteral("Entrée de stock supprimée avec succès"), [id] { catalogue::removeStock(id); } });
}

} // namespace velmora::ui
