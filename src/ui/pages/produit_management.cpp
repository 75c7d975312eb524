/*
 * Runs the product page. A stacked widget switches between the loading screen at index 0 and the
 * content at index 1. loadData reads the products and categories, prepares the rows and clears the
 * thumbnail cache. applyFilter then turns the search text into m_shown, a list of indexes into
 * m_rows, recomputes the four figures and feeds the table a callback that builds each cell on
 * demand. From the details dialog, edit and delete requests arrive as queued signals. The form
 * dialog writes through saveProduit, and both a successful save and a successful delete reload
 * everything.
 */
#include "ui/pages/produit_management.h"

#include "database/database_error.h"
#include "ui/components/custom_confirm.h"
#include "ui/components/data_table.h"
#include "ui/components/kpi_card.h"
#include "ui/components/refresh_control.h"
#include "ui/components/searchable_field.h"
#include "ui/components/section_title.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "ui/pages/catalogue_page.h"
#include "ui/pages/produit_details_dialog.h"
#include "ui/pages/produit_form_dialog.h"
#include "util/format.h"
#include "util/log.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// The order of this enum must match the column list given to DataTable in buildUi, since the cell
// callback switches on the column number.
enum Column { ColId, ColImage, ColNom, ColPrix, ColStock, ColCategorie, ColActions };

// Faible and any value not listed above fall through to orange.
QColor statusColor(catalogue::StockStatus s)
{
    switch (s) {
    case catalogue::StockStatus::Epuise:
        return style::red();
    case catalogue::StockStatus::EnStock:
        return style::teal();
    case catalogue::StockStatus::Faible:
        break;
    }
    return style::orange();
}

// Gives each stock status the icon shown in its stock badge, with Faible and any unlisted value
// falling through to the warning icon.
QString statusIcon(catalogue::StockStatus s)
{
    switch (s) {
    case catalogue::StockStatus::Epuise:
        return QStringLiteral("remove_shopping_cart");
    case catalogue::StockStatus::EnStock:
        return QStringLiteral("check_circle");
    case catalogue::StockStatus::Faible:
        break;
    }
    return QStringLiteral("warning");
}
} // namespace

ProduitManagement::ProduitManagement(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("produitManagement"));
    buildUi();
    loadData();
}

void ProduitManagement::buildUi()
{
    using catalogue_page::figureCard;
    // The content page is added after whatever screenStack already holds, and setLoading relies on
    // index 0 being the loading screen and index 1 this page.
    m_stack = catalogue_page::screenStack(this);

    auto* page = new QWidget;
    auto* layout = catalogue_page::contentColumn(page);

    m_refresh = new RefreshControl(this);
    connect(m_refresh, &RefreshControl::refreshRequested, this, &ProduitManagement::loadData);

    auto* statsTitle = new SectionTitle(QStringLiteral("STATISTIQUES DES PRODUITS"), QStringLiteral("bar_chart"));
    statsTitle->addTrailing(m_refresh->button());
    layout->addWidget(statsTitle);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(10);
    const QColor dark = catalogue_page::darkTeal();
    m_total = figureCard(QStringLiteral("Total"), QStringLiteral("Total Produits"), QStringLiteral("inventory"), dark);
    m_valeur
        = figureCard(QStringLiteral("Valeur"), QStringLiteral("Valeur Stock"), QStringLiteral("account_balance_wallet"), dark);
    m_faible = figureCard(QStringLiteral("Faible"), QStringLiteral("Stock Faible"), QStringLiteral("warning"), style::orange());
    m_epuise = figureCard(
        QStringLiteral("Epuise"), QStringLiteral("Stock Épuisé"), QStringLiteral("remove_shopping_cart"), style::red());
    for (KpiCard* c : { m_total, m_valeur, m_faible, m_epuise })
        cards->addWidget(c, 1);
    layout->addLayout(cards);

    auto* searchTitle = new SectionTitle(QStringLiteral("RECHERCHE ET FILTRES"), QStringLiteral("search"));
    QPushButton* add = SectionTitle::actionButton(QStringLiteral("Enregistrer un nouveau produit"), QStringLiteral("add"));
    add->setObjectName(QStringLiteral("addProduitButton"));
    searchTitle->addTrailing(add);
    connect(add, &QPushButton::clicked, this, [this] { showProduitDialog(std::nullopt); });
    layout->addWidget(searchTitle);

    m_search = new SearchableField(QStringLiteral("Rechercher un produit, nom, description, prix..."));
    // Every keystroke refilters the rows and recomputes the figures.
    connect(m_search, &QLineEdit::textChanged, this, &ProduitManagement::setSearchText);
    layout->addWidget(m_search);

    // The third value of each column entry is the weight passed to DataTable for that column, here
    // ranging from 1 for ID and Actions to 3 for Nom.
    m_table = new DataTable({ { QStringLiteral("ID"), QStringLiteral("tag"), 1 },
        { QStringLiteral("Image"), QStringLiteral("image"), 2 }, { QStringLiteral("Nom"), QStringLiteral("inventory_2"), 3 },
        { QStringLiteral("Prix"), QStringLiteral("attach_money"), 2 },
        { QStringLiteral("Stock"), QStringLiteral("warehouse"), 2 },
        { QStringLiteral("Catégorie"), QStringLiteral("category"), 2 },
        { QStringLiteral("Actions"), QStringLiteral("settings"), 1 } });
    m_table->setObjectName(QStringLiteral("produitTable"));
    m_table->setRowHeight(64);
    m_refresh->watch(m_table->view());
    connect(m_table, &DataTable::actionTriggered, this, [this](int row, const QString& action) {
        // Rows outside the shown list and any action other than details are ignored.
        if (row >= 0 && row < m_shown.size() && action == QLatin1String("details"))
            showProduitDetails(shownProduit(row));
    });
    layout->addWidget(m_table, 1);

    m_stack->addWidget(page);
    m_stack->setCurrentIndex(1);
}

void ProduitManagement::setLoading(bool loading)
{
    m_loading = loading;
    m_stack->setCurrentIndex(loading ? 0 : 1);
}

void ProduitManagement::loadData()
{
    setLoading(true);
    try {
        // Both lists are read into locals first, so an exception from either call leaves the
        // previous products, categories and rows untouched.
        QList<Produit> produits = m_produitDb.getAllProduits();
        QList<Categorie> categories = m_categorieDb.getAllCategories();
        m_produits = std::move(produits);
        m_categories = std::move(categories);
        m_rows = catalogue::prepareProduits(m_produits, m_categories);
        // The cache is emptied on each reload so that images replaced at an unchanged path are
        // read again.
        m_thumbnails.clear();
    } catch (const DatabaseError& e) {
        Log::error(QStringLiteral("ProduitManagement"), QStringLiteral("Erreur de chargement: %1").arg(e.message()));
        // On failure, loading is switched off without refiltering, so the table keeps showing the
        // previous rows.
        setLoading(false);
        Toast::error(this, QStringLiteral("Erreur lors du chargement des données: %1").arg(e.message()));
        return;
    }
    setLoading(false);
    applyFilter();
}

void ProduitManagement::setSearchText(const QString& text)
{
    m_searchText = text;
    applyFilter();
}

void ProduitManagement::calculateStats()
{
    // The figures are computed from both the full row set and the shown indexes.
    m_figures = catalogue::produitFigures(m_rows, m_shown);
    m_total->setValue(QString::number(m_figures.total));
    m_valeur->setValue(format::amountF(m_figures.valeur));
    m_faible->setValue(QString::number(m_figures.faible));
    m_epuise->setValue(QString::number(m_figures.epuise));
}

void ProduitManagement::applyFilter()
{
    m_shown = catalogue::filterProduits(m_rows, m_searchText);
    calculateStats();
    // The empty state depends on whether a search is active: the search variant offers a reset
    // button, the other invites adding a first product.
    if (m_searchText.isEmpty())
        m_table->setEmptyState(QStringLiteral("inventory_2"), QStringLiteral("Aucun produit enregistré"),
            QStringLiteral("Ajoutez votre premier produit"));
    else
        m_table->setEmptyState(QStringLiteral("search"), QStringLiteral("Aucun produit trouvé"), {},
            QStringLiteral("Réinitialiser les filtres"), [this] { resetFilters(); });
    // The callback reads through m_shown into m_rows, so it stays valid only until the next reload
    // replaces those lists and the table is given rows again.
    m_table->setRows(int(m_shown.size()), [this](int row, int column) {
        const catalogue::ProduitRow& r = m_rows.at(m_shown.at(row));
        const Produit& p = r.produit;
        TableCell cell;
        switch (column) {
        case ColId:
            // A product without an id is shown as #0.
            cell.text = QStringLiteral("#%1").arg(p.id.value_or(0));
            cell.bold = true;
            break;
        case ColImage:
            // Thumbnails come from the cache at 50 by 50, and a product without a path gets a null
            // pixmap so the placeholder icon shows.
            cell.image = p.imagePath ? m_thumbnails.get(*p.imagePath) : QPixmap();
            cell.placeholderIcon = QStringLiteral("image");
            break;
        case ColNom:
            cell.text = p.nom;
            cell.bold = true;
            break;
        case ColPrix:
            cell.text = format::amountF(p.prix);
            cell.color = style::green().darker(115);
            cell.bold = true;
            break;
        case ColStock: {
            const auto status = catalogue::stockStatus(p.quantiteEnStock);
            cell.text = QStringLiteral("%1 %2").arg(p.quantiteEnStock).arg(catalogue::uniteOrDefault(p.unite));
            cell.badge = statusColor(status);
            cell.icon = statusIcon(status);
            break;
        }
        case ColCategorie:
            cell.text = r.categorie;
            break;
        case ColActions:
            cell.actions = { { QStringLiteral("details"), QStringLiteral("visibility"), QStringLiteral("Voir les détails"),
                style::tealDeep(), {} } };
            break;
        default:
            break;
        }
        return cell;
    });
}

// Clears both the search field and the stored text before refiltering, so the full list returns.
void ProduitManagement::resetFilters()
{
    m_search->clear();
    m_searchText.clear();
    applyFilter();
}

void ProduitManagement::showProduitDetails(const Produit& produit)
{
    // The category name is looked up from the currently loaded categories rather than taken from
    // the prepared row.
    const QString categorie = catalogue::categoryName(catalogue::categoryNames(m_categories), produit.categorieId);
    auto* dialog = new ProduitDetailsDialog(this, produit, categorie);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The queued connection runs the slot after the details dialog has finished closing; the
    // lambda holds its own copy of the product.
    connect(
        dialog, &ProduitDetailsDialog::editRequested, this, [this, produit] { showProduitDialog(produit); },
        Qt::QueuedConnection);
    connect(
        dialog, &ProduitDetailsDialog::deleteRequested, this,
        [this, id = produit.id] {
            if (id)
                deleteProduit(*id);
        },
        Qt::QueuedConnection);
    dialog->open();
}

QString ProduitManagement::saveProduit(const Produit& produit)
{
    try {
        // Whether the product has an id decides between updating and creating a record.
        if (produit.id)
            m_produitDb.update(produit);
        else
            m_produitDb.create(produit);
    } catch (const DatabaseError& e) {
        Log::error(QStringLiteral("ProduitManagement"), QStringLiteral("Erreur d'enregistrement: %1").arg(e.message()));
        // The returned text is shown by the form dialog, which stays open; an empty string lets it
        // close as accepted.
        return QStringLiteral("Erreur: %1").arg(e.message());
    }
    return {};
}

void ProduitManagement::showProduitDialog(const std::optional<Produit>& produit)
{
    // The form gets a copy of the categories as they are when it opens.
    auto* dialog = new ProduitFormDialog(this, produit, m_categories, [this](const Produit& p) { return saveProduit(p); });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const bool edit = produit.has_value();
    // accepted fires only after the save function returned no error, so the reload and the success
    // toast follow a successful write.
    connect(dialog, &QDialog::accepted, this, [this, edit] {
        loadData();
        Toast::success(this, edit ? QStringLiteral("Produit modifié avec succès") : QStringLiteral("Produit créé avec succès"));
    });
    dialog->open();
}

void ProduitManagement::deleteProduit(qint64 id)
{
    // Nothing is removed unless the user confirms.
    if (!customConfirm(this, QStringLiteral("Suppression"), QStringLiteral("Voulez-vous vraiment supprimer ce produit ?"),
            QStringLiteral("Supprimer"), style::red()))
        return;
    try {
        m_produitDb.remove(id);
    } catch (const DatabaseError& e) {
        Log::error(QStringLiteral("ProduitManagement"), QStringLiteral("Erreur de suppression: %1").arg(e.message()));
        Toast::error(this, QStringLiteral("Erreur lors de la suppression: %1").arg(e.message()));
        return;
    }
    // The reload happens only after a successful removal; a database error shows a toast and
    // leaves the list as it was.
    loadData();
    Toast::success(this, QStringLiteral("Produit supprimé avec succès"));
}

} // namespace velmora::ui
