/*
 * Runs the product screen on top of ManagementScreen. readData loads products and categories and
 * turns them into m_rows, each product paired with its category name. showData keeps the indices
 * of the rows that match the search in m_shown, computes the figures from both lists and builds
 * cells through m_rows.at(m_shown.at(row)). Row actions, the details dialog's buttons and the add
 * button lead to details, the create or edit form and a confirmed delete. The Étiquettes button
 * opens the label dialog for the products currently shown.
 */
#include "ui/catalogue/produit_management.h"

#include "catalogue/catalogue_service.h"
#include "documents/etiquettes.h"
#include "ui/catalogue/etiquettes_dialog.h"
#include "ui/catalogue/produit_details_dialog.h"
#include "ui/catalogue/produit_form_dialog.h"
#include "ui/components/section_title.h"
#include "ui/components/style.h"
#include "util/format.h"

namespace velmora::ui {

namespace {
// The order must match the columns given to addTable, because showData switches on the index.
enum Column { ColId, ColImage, ColNom, ColPrix, ColStock, ColCategorie };

QColor statusColor(catalogue::StockStatus s)
{
    switch (s) {
    case catalogue::StockStatus::Epuise:
        return style::red();
    case catalogue::StockStatus::EnStock:
        return style::primary();
    case catalogue::StockStatus::Faible:
        // Faible, like any value outside the enum, falls out of the switch to orange.
        break;
    }
    return style::orange();
}

QString statusIcon(catalogue::StockStatus s)
{
    switch (s) {
    case catalogue::StockStatus::Epuise:
        return QStringLiteral("remove_shopping_cart");
    case catalogue::StockStatus::EnStock:
        return QStringLiteral("check_circle");
    case catalogue::StockStatus::Faible:
        // Faible and any other value fall through to the warning icon.
        break;
    }
    return QStringLiteral("warning");
}
} // namespace

ProduitManagement::ProduitManagement(QWidget* parent)
    : ManagementScreen(QStringLiteral("produitManagement"), QStringLiteral("ProduitManagement"), Layout::TableFills, parent)
{
    const QColor dark = style::chrome();
    addFigures(QStringLiteral("STATISTIQUES DES PRODUITS"),
        { { QStringLiteral("Total"), QStringLiteral("Total Produits"), QStringLiteral("inventory"), dark },
            { QStringLiteral("Valeur"), QStringLiteral("Valeur Stock"), QStringLiteral("account_balance_wallet"), dark },
            { QStringLiteral("Faible"), QStringLiteral("Stock Faible"), QStringLiteral("warning"), style::orange() },
            { QStringLiteral("Epuise"), QStringLiteral("Stock Épuisé"), QStringLiteral("remove_shopping_cart"), style::red() } });

    FilterPanel::Setup setup;
    setup.addText = QStringLiteral("Enregistrer un nouveau produit");
    setup.addName = QStringLiteral("addProduitButton");
    setup.searchHint = QStringLiteral("Rechercher un produit, nom, description, prix...");
    FilterPanel* filters = addFilterPanel(setup);
    auto* etiquettes = SectionTitle::actionButton(QStringLiteral("Étiquettes"), QStringLiteral("qr_code"), style::primaryDeep());
    etiquettes->setObjectName(QStringLiteral("etiquettesButton"));
    etiquettes->setToolTip(QStringLiteral("Imprimer les étiquettes des produits affichés sans code-barres du fabricant"));
    // Inserted at the front of the trailing widgets in the filter panel's title bar.
    filters->titleBar()->insertTrailing(0, etiquettes);
    connect(etiquettes, &QPushButton::clicked, this, &ProduitManagement::showEtiquettesDialog);

    // Deleting goes through the details as on screen; from the keyboard the row's menu and the
    // Delete key also reach the edit form and the confirmed deletion.
    RowActions actions;
    actions.buttons = { RowActions::detailsAction() };
    // Edit and delete exist only in the row menu, not as buttons.
    actions.menuOnly = { RowActions::editAction(), RowActions::deleteAction() };
    actions.main = QStringLiteral("details");
    actions.remove = QStringLiteral("delete");
    // A stock badge holds a four-digit quantity and a unit of ten letters.
    DataTable* table = addTable(QStringLiteral("produitTable"),
        { { QStringLiteral("ID"), QStringLiteral("tag"), 1 }, { QStringLiteral("Image"), QStringLiteral("image"), 2 },
            { QStringLiteral("Nom"), QStringLiteral("inventory_2"), 3 },
            { QStringLiteral("Prix"), QStringLiteral("attach_money"), 2 },
            TableColumn(QStringLiteral("Stock"), QStringLiteral("warehouse"), 2)
                .fitting(QStringLiteral("-8888 bouteilles"), true),
            { QStringLiteral("Catégorie"), QStringLiteral("category"), 2 } },
        actions);
    table->setRowHeight(64);
    setEmptyStates({ QStringLiteral("inventory_2"), QStringLiteral("Aucun produit enregistré"),
                       QStringLiteral("Ajoutez votre premier produit") },
        { QStringLiteral("search"), QStringLiteral("Aucun produit trouvé"), {} });
}

void ProduitManagement::readData()
{
    // Both lists are loaded before any member changes, so if a load throws, the screen keeps its
    // previous data.
    QList<Produit> produits = catalogue::loadProduits();
    QList<Categorie> categories = catalogue::loadCategories();
    m_produits = std::move(produits);
    m_categories = std::move(categories);
    m_rows = catalogue::prepareProduits(m_produits, m_categories);
    // Cleared on every read, so a replaced image file is read again instead of being served from
    // the cache.
    m_thumbnails.clear();
}

void ProduitManagement::calculateStats()
{
    // The figures use all rows plus the shown indices; produitFigures decides which counts follow
    // the search.
    m_figures = catalogue::produitFigures(m_rows, m_shown);
    figureRow()->setValue(QStringLiteral("Total"), QString::number(m_figures.total));
    figureRow()->setValue(QStringLiteral("Valeur"), format::amountF(m_figures.valeur));
    figureRow()->setValue(QStringLiteral("Faible"), QString::number(m_figures.faible));
    figureRow()->setValue(QStringLiteral("Epuise"), QString::number(m_figures.epuise));
}

void ProduitManagement::showData()
{
    const QString search = filterPanel()->searchText();
    m_shown = catalogue::filterProduits(m_rows, search);
    calculateStats();
    showRows(int(m_shown.size()), !search.isEmpty(), [this](int row, int column) {
        // m_shown holds indices into m_rows, not products.
        const catalogue::ProduitRow& r = m_rows.at(m_shown.at(row));
        const Produit& p = r.produit;
        TableCell cell;
        switch (column) {
        case ColId:
            return TableCell::plain(QStringLiteral("#%1").arg(p.id.value_or(0)), true);
        case ColImage:
            // Without an image path, the cell gets a null pixmap and the image placeholder icon.
            cell.image = p.imagePath ? m_thumbnails.get(*p.imagePath) : QPixmap();
            cell.placeholderIcon = QStringLiteral("image");
            break;
        case ColNom:
            return TableCell::plain(p.nom, true);
        case ColPrix:
            return TableCell::plain(format::amountF(p.prix), true, style::green().darker(115));
        case ColStock: {
            const auto status = catalogue::stockStatus(p.quantiteEnStock);
            // e.g. 12 in stock with the unit kg reads "12 kg", in a badge coloured by stock
            // status.
            cell.text = QStringLiteral("%1 %2").arg(p.quantiteEnStock).arg(catalogue::uniteOrDefault(p.unite));
            cell.badge = statusColor(status);
            cell.icon = statusIcon(status);
            break;
        }
        case ColCategorie:
            return TableCell::plain(r.categorie);
        default:
            break;
        }
        return cell;
    });
}

void ProduitManagement::rowAction(int row, const QString& action)
{
    // p is a copy, so the chosen action does not rely on m_rows staying as it is.
    const Produit p = shownProduit(row);
    if (action == QLatin1String("details"))
        showProduitDetails(p);
    else if (action == QLatin1String("edit"))
        showProduitDialog(p);
    else if (action == QLatin1String("delete") && p.id)
        deleteProduit(*p.id);
}

void ProduitManagement::showProduitDetails(const Produit& produit)
{
    // The category name is looked up from the loaded categories by the product's categorieId.
    const QString categorie = catalogue::categoryName(catalogue::categoryNames(m_categories), produit.categorieId);
    auto* dialog = new ProduitDetailsDialog(this, produit, categorie);
    // Both requests are queued, so they run after the details dialog has finished handling its
    // button.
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
    openDetails(dialog);
}

void ProduitManagement::showEtiquettesDialog()
{
    QList<Produit> shown;
    shown.reserve(m_shown.size());
    // std::as_const avoids a detaching copy of the shared QList during iteration.
    for (int i : std::as_const(m_shown))
        shown << m_rows.at(i).produit;
    // documents::etiquettesPossibles chooses, from the shown products, those that are given to the
    // dialog.
    auto* dialog = new EtiquettesDialog(this, documents::etiquettesPossibles(shown));
    // The dialog deletes itself on close; open() shows it window-modal and returns at once.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

QString ProduitManagement::saveProduit(const Produit& produit)
{
    return write([&] { catalogue::saveProduit(produit); });
}

void ProduitManagement::showProduitDialog(const std::optional<Produit>& produit)
{
    // The form receives the categories from the last read; saving goes through saveProduit and
    // write.
    openForm(new ProduitFormDialog(this, produit, m_categories, [this](const Produit& p) { return saveProduit(p); }),
        produit ? QStringLiteral("Produit modifié avec succès") : QStringLiteral("Produit créé avec succès"));
}

void ProduitManagement::deleteProduit(qint64 id)
{
    // Only the id is captured, and removal runs after deleteConfirmed's confirmation.
    deleteConfirmed({ QStringLiteral("Suppression"), QStringLiteral("Voulez-vous vraiment supprimer ce produit ?"),
        QStringLiteral("Produit supprimé avec succès"), [id] { catalogue::removeProduit(id); } });
}

} // namespace velmora::ui
