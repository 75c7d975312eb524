/*
 * Runs the category screen. Every category is loaded from CategorieDB into a full list, and
 * applyFilter derives the shown list from it using the search text, the sort key and the
 * direction, then refreshes the count label, the empty state and the table. Successful saves and
 * deletions reload from the database instead of patching the lists locally. The row handlers read
 * m_shown by row index, so that list and the table rows must come from the same applyFilter call.
 */
#include "ui/pages/categorie_management.h"
#include "ui/pages/drop_down.h"

#include "database/database_error.h"
#include "ui/components/custom_confirm.h"
#include "ui/components/data_table.h"
#include "ui/components/icons.h"
#include "ui/components/refresh_control.h"
#include "ui/components/searchable_field.h"
#include "ui/components/section_title.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "ui/pages/catalogue_page.h"
#include "ui/pages/categorie_form_dialog.h"
#include "util/format.h"
#include "util/log.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
enum Column { ColId, ColNom, ColDescription, ColCreatedAt, ColActions };
}

CategorieManagement::CategorieManagement(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("categorieManagement"));
    // The UI must exist before loading, because loadCategories ends in applyFilter, which writes
    // to the count label and the table.
    buildUi();
    loadCategories();
}

void CategorieManagement::buildUi()
{
    m_stack = catalogue_page::screenStack(this);

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("categoriePage"));
    auto* layout = catalogue_page::contentColumn(page);

    m_refresh = new RefreshControl(this);
    connect(m_refresh, &RefreshControl::refreshRequested, this, &CategorieManagement::loadCategories);

    auto* header = new SectionTitle(QStringLiteral("RECHERCHE ET FILTRES"), QStringLiteral("search"));
    header->addTrailing(m_refresh->button());
    QPushButton* add = SectionTitle::actionButton(QStringLiteral("Ajouter une catégorie"), QStringLiteral("add"));
    add->setObjectName(QStringLiteral("addCategorieButton"));
    header->addTrailing(add);
    connect(add, &QPushButton::clicked, this, [this] { showCategoryDialog(std::nullopt); });
    layout->addWidget(header);

    m_search = new SearchableField(QStringLiteral("Rechercher une catégorie (nom, description)..."));
    // Every keystroke refilters the cached list; the database is not queried again.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_searchText = text;
        applyFilter();
    });
    layout->addWidget(m_search);

    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    m_sortCombo = new DropDown;
    m_sortCombo->setObjectName(QStringLiteral("sortCombo"));
    m_sortCombo->setMinimumHeight(36);
    m_sortCombo->setStyleSheet(
        QStringLiteral("QComboBox { background: white; border: 1px solid %1; border-radius: 8px;"
                       " padding: 4px 12px; font-size: 14px; color: #212121; } QComboBox::drop-down { subcontrol-origin: "
                       "padding; subcontrol-position: center right; width: 26px; border: none; }")
            .arg(style::css(style::border())));
    // The first item, Nom, matches the default m_sort, and the handler is connected only after the
    // items are added, so filling the combo triggers no refilter.
    m_sortCombo->addItem(QStringLiteral("Trier par Nom"), QStringLiteral("nom"));
    m_sortCombo->addItem(QStringLiteral("Trier par ID"), QStringLiteral("id"));
    m_sortCombo->addItem(QStringLiteral("Trier par Date"), QStringLiteral("createdAt"));
    connect(m_sortCombo, &QComboBox::currentIndexChanged, this, [this](int) {
        m_sort = catalogue::categorieSortFromKey(m_sortCombo->currentData().toString());
        applyFilter();
    });
    line->addWidget(m_sortCombo);
    m_orderButton = catalogue_page::sortOrderButton();
    connect(m_orderButton, &QToolButton::clicked, this, [this] {
        m_ascending = !m_ascending;
        catalogue_page::setSortOrderIcon(m_orderButton, m_ascending);
        applyFilter();
    });
    // Sets the icon once for the initial ascending order; after that only the click handler
    // updates it.
    catalogue_page::setSortOrderIcon(m_orderButton, m_ascending);
    line->addWidget(m_orderButton);
    line->addStretch(1);
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("countLabel"));
    m_count->setFont(style::font(14, QFont::DemiBold));
    m_count->setStyleSheet(QStringLiteral("color: %1;").arg(style::css(style::textMedium())));
    line->addWidget(m_count);
    layout->addLayout(line);

    // Header order must match the Column enum used by the cell callback in applyFilter.
    m_table = new DataTable(
        { { QStringLiteral("ID"), QStringLiteral("tag"), 1 }, { QStringLiteral("Nom"), QStringLiteral("category"), 3 },
            { QStringLiteral("Description"), QStringLiteral("description"), 5 },
            { QStringLiteral("Créé le"), QStringLiteral("calendar_today"), 2 },
            { QStringLiteral("Actions"), QStringLiteral("settings"), 2 } });
    m_table->setObjectName(QStringLiteral("categorieTable"));
    m_table->setScrollBarAlwaysOn(true);
    m_refresh->watch(m_table->view());
    connect(m_table, &DataTable::actionTriggered, this, [this](int row, const QString& action) {
        // Rows index into m_shown, so an out-of-range row is ignored; deletion also needs a stored
        // id, so an unsaved row is never deleted.
        if (row < 0 || row >= m_shown.size())
            return;
        // Copied by value: the delete path ends in loadCategories, which reassigns m_shown and
        // would leave a reference into it dangling.
        const Categorie c = m_shown.at(row);
        if (action == QLatin1String("edit"))
            showCategoryDialog(c);
        else if (action == QLatin1String("delete") && c.id)
            deleteCategory(*c.id);
    });
    layout->addWidget(m_table, 1);

    // The page is expected at stack index 1, the index setLoading uses for the loaded state; index
    // 0 is the one shown while loading.
    m_stack->addWidget(page);
    m_stack->setCurrentIndex(1);
}

void CategorieManagement::setLoading(bool loading)
{
    m_loading = loading;
    m_stack->setCurrentIndex(loading ? 0 : 1);
}

void CategorieManagement::loadCategories()
{
    setLoading(true);
    // On a database error m_categories keeps its previous content, so after the error toast the
    // table is refiltered from the last successful load, which is empty on the first load.
    try {
        m_categories = m_db.getAllCategories();
    } catch (const DatabaseError& e) {
        Log::error(QStringLiteral("CategorieManagement"), QStringLiteral("Erreur de chargement: %1").arg(e.message()));
        Toast::error(this, QStringLiteral("Erreur lors du chargement des données: %1").arg(e.message()));
    }
    setLoading(false);
    applyFilter();
}

void CategorieManagement::applyFilter()
{
    m_shown = catalogue::filterCategories(m_categories, m_searchText, m_sort, m_ascending);
    m_count->setText(QStringLiteral("%1 catégorie(s)").arg(m_shown.size()));
    // Two empty states: with no search the list is simply empty; with a search, the message comes
    // with a button that calls resetSearch.
    if (m_searchText.isEmpty())
        m_table->setEmptyState(QStringLiteral("category"), QStringLiteral("Aucune catégorie enregistrée"));
    else
        m_table->setEmptyState(QStringLiteral("category"), QStringLiteral("Aucune catégorie ne correspond à votre recherche"), {},
            QStringLiteral("Réinitialiser la recherche"), [this] { resetSearch(); });
    // The callback reads m_shown when a cell is requested, so the row count passed here must be
    // m_shown's size.
    m_table->setRows(int(m_shown.size()), [this](int row, int column) {
        const Categorie& c = m_shown.at(row);
        TableCell cell;
        switch (column) {
        case ColId:
            // A category without an id shows as #0; id 42 shows as #42.
            cell.text = QStringLiteral("#%1").arg(c.id.value_or(0));
            cell.bold = true;
            break;
        case ColNom:
            cell.text = c.nom;
            cell.bold = true;
            break;
        case ColDescription:
            cell.text = c.description;
            cell.color = style::textMedium();
            break;
        case ColCreatedAt:
            cell.text = format::date(c.createdAt);
            break;
        case ColActions:
            // The names "edit" and "delete" are the strings matched by the actionTriggered handler
            // in buildUi.
            cell.actions = { { QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Modifier"), style::blue(), {} },
                { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Supprimer"), style::red(), {} } };
            break;
        default:
            break;
        }
        return cell;
    });
}

// m_search->clear() fires textChanged when the field held text, which refilters once; the explicit
// reset then filters a second time with the same empty text.
void CategorieManagement::resetSearch()
{
    m_search->clear();
    m_searchText.clear();
    applyFilter();
}

// Save callback for the form dialog: an id means the record is already stored and is updated,
// otherwise it is created. The empty string means success; on failure the dialog shows the
// returned message and stays open.
QString CategorieManagement::saveCategory(const Categorie& categorie)
{
    try {
        if (categorie.id)
            m_db.update(categorie);
        else
            m_db.create(categorie);
    } catch (const DatabaseError& e) {
        Log::error(QStringLiteral("CategorieManagement"), QStringLiteral("Erreur d'enregistrement: %1").arg(e.message()));
        if (categorie.id)
            return QStringLiteral("Erreur lors de la modification de la catégorie: %1").arg(e.message());
        return QStringLiteral("Erreur lors de la création de la catégorie");
    }
    return {};
}

// open() returns at once and WA_DeleteOnClose frees the dialog when it closes. The write happens
// inside the dialog through saveCategory, and accepted fires only after it succeeded, so the
// reload and toast follow a completed write.
void CategorieManagement::showCategoryDialog(const std::optional<Categorie>& categorie)
{
    auto* dialog = new CategorieFormDialog(this, categorie, [this](const Categorie& c) { return saveCategory(c); });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Computed now and captured by value, because the lambda does not keep the categorie
    // reference.
    const bool edit = categorie.has_value();
    connect(dialog, &QDialog::accepted, this, [this, edit] {
        loadCategories();
        Toast::success(
            this, edit ? QStringLiteral("Catégorie modifiée avec succès") : QStringLiteral("Catégorie créée avec succès"));
    });
    dialog->open();
}

void CategorieManagement::deleteCategory(qint64 id)
{
    if (!customConfirm(this, QStringLiteral("Suppression"), QStringLiteral("Voulez-vous vraiment supprimer cette catégorie ?"),
            QStringLiteral("Supprimer"), style::red()))
        return;
    try {
        m_db.remove(id);
    } catch (const DatabaseError& e) {
        Log::error(QStringLiteral("CategorieManagement"), QStringLiteral("Erreur de suppression: %1").arg(e.message()));
        Toast::error(this, QStringLiteral("Erreur lors de la suppression: %1").arg(e.message()));
        // On failure the list is not reloaded and no success toast appears.
        return;
    }
    loadCategories();
    Toast::success(this, QStringLiteral("Catégorie supprimée avec succès"), 4000);
}

} // namespace velmora::ui
