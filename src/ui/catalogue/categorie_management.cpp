/*
 * Category screen built on ManagementScreen. readData() loads every category into m_categories.
 * showData() filters and sorts them into m_shown and fills the table from that list. Row actions
 * index m_shown, so a row number only holds against the most recent showData(). Creating and
 * editing go through CategorieFormDialog, whose save function wraps catalogue::saveCategorie in
 * write(); deleting goes through deleteConfirmed().
 */
#include "ui/catalogue/categorie_management.h"

#include "catalogue/catalogue_service.h"
#include "ui/catalogue/categorie_form_dialog.h"
#include "ui/components/style.h"
#include "util/format.h"

namespace velmora::ui {

namespace {
// The order must match the columns passed to addTable(), since showData() switches on these
// values.
enum Column { ColId, ColNom, ColDescription, ColCreatedAt };
}

CategorieManagement::CategorieManagement(QWidget* parent)
    : ManagementScreen(QStringLiteral("categorieManagement"), QStringLiteral("CategorieManagement"), Layout::TableFills, parent)
{
    FilterPanel::Setup setup;
    setup.addText = QStringLiteral("Ajouter une catégorie");
    setup.addName = QStringLiteral("addCategorieButton");
    setup.searchHint = QStringLiteral("Rechercher une catégorie (nom, description)...");
    FilterPanel* filters = addFilterPanel(setup);
    // The list starts sorted by name, ascending, and the sort control sits in the status area.
    filters->addSort(
        { { QStringLiteral("Trier par Nom"), QStringLiteral("nom") }, { QStringLiteral("Trier par ID"), QStringLiteral("id") },
            { QStringLiteral("Trier par Date"), QStringLiteral("createdAt") } },
        QStringLiteral("nom"), true, FilterPanel::Place::Status);
    filters->setCountAtRight(true);
    // A sort change only redisplays m_categories; it does not read the store again.
    connect(filters, &FilterPanel::sortChanged, this, &CategorieManagement::showData);

    addTable(QStringLiteral("categorieTable"),
        { { QStringLiteral("ID"), QStringLiteral("tag"), 1 }, { QStringLiteral("Nom"), QStringLiteral("category"), 3 },
            { QStringLiteral("Description"), QStringLiteral("description"), 5 },
            { QStringLiteral("Créé le"), QStringLiteral("calendar_today"), 2 } },
        RowActions::editAndDelete(2));
    setEmptyStates({ QStringLiteral("category"), QStringLiteral("Aucune catégorie enregistrée"), {} },
        { QStringLiteral("category"), QStringLiteral("Aucune catégorie ne correspond à votre recherche"), {} },
        QStringLiteral("Réinitialiser la recherche"));
}

void CategorieManagement::readData() { m_categories = catalogue::loadCategories(); }

void CategorieManagement::showData()
{
    const FilterPanel* filters = filterPanel();
    const QString search = filters->searchText();
    m_shown = catalogue::filterCategories(
        m_categories, search, catalogue::categorieSortFromKey(filters->sortKey()), filters->isAscending());
    // The count is that of the filtered list, not of every category.
    filterPanel()->setCount(QStringLiteral("%1 catégorie(s)").arg(m_shown.size()));
    // The second argument tells showRows whether a search is active, which separates the two empty
    // states given in the constructor.
    showRows(int(m_shown.size()), !search.isEmpty(), [this](int row, int column) {
        const Categorie& c = m_shown.at(row);
        switch (column) {
        case ColId:
            // A category without an id shows "#0".
            return TableCell::plain(QStringLiteral("#%1").arg(c.id.value_or(0)), true);
        case ColNom:
            return TableCell::plain(c.nom, true);
        case ColDescription:
            return TableCell::plain(c.description, false, style::muted());
        case ColCreatedAt:
            return TableCell::plain(format::date(c.createdAt));
        default:
            return TableCell();
        }
    });
}

void CategorieManagement::rowAction(int row, const QString& action)
{
    // Delete needs an id; a delete action on a category without one does nothing.
    const Categorie c = m_shown.at(row);
    if (action == QLatin1String("edit"))
        showCategoryDialog(c);
    else if (action == QLatin1String("delete") && c.id)
        deleteCategory(*c.id);
}

QString CategorieManagement::saveCategory(const Categorie& categorie)
{
    // write() runs the save and returns an error text that is empty on success, which is the
    // answer CategorieFormDialog expects from its save function.
    return write([&] { catalogue::saveCategorie(categorie); },
        categorie.id ? QStringLiteral("Erreur lors de la modification de la catégorie: %1")
                     : QStringLiteral("Erreur lors de la création de la catégorie"));
}

void CategorieManagement::showCategoryDialog(const std::optional<Categorie>& categorie)
{
    // The success message is chosen by whether an existing category was passed, the same test the
    // form uses for its titles.
    openForm(new CategorieFormDialog(this, categorie, [this](const Categorie& c) { return saveCategory(c); }),
        categorie ? QStringLiteral("Catégorie modifiée avec succès") : QStringLiteral("Catégorie créée avec succès"));
}

void CategorieManagement::deleteCategory(qint64 id)
{
    deleteConfirmed({ QStringLiteral("Suppression"), QStringLiteral("Voulez-vous vraiment supprimer cette catégorie ?"),
        QStringLiteral("Catégorie supprimée avec succès"), [id] { catalogue::removeCategorie(id); } });
}

} // namespace velmora::ui
