/*
 * Runs the supplier screen: all suppliers are loaded from FournisseurDB, filtered by search text
 * and shown in a table under four figure cards. applyFilter is the single place that rebuilds
 * m_shown, the figures and the table together, so the cards count the filtered suppliers, not the
 * whole list. Row actions open the details dialog, the form or a delete confirmation, and
 * successful writes reload everything from the database.
 */
#include "ui/pages/fournisseur_management.h"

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
#include "ui/pages/fournisseur_details_dialog.h"
#include "ui/pages/fournisseur_form_dialog.h"
#include "util/clock.h"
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
// Indexes must follow the header order given to DataTable.
enum Column { ColId, ColNom, ColEmail, ColTelephone, ColAdresse, ColCreatedAt, ColActions };
}

FournisseurManagement::FournisseurManagement(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fournisseurManagement"));
    buildUi();
    // buildUi runs first because loading ends in applyFilter, which needs the cards and the table.
    loadFournisseurs();
}

void FournisseurManagement::buildUi()
{
    using catalogue_page::figureCard;
    m_stack = catalogue_page::screenStack(this);

    auto* page = new QWidget;
    auto* layout = catalogue_page::contentColumn(page);

    m_refresh = new RefreshControl(this);
    connect(m_refresh, &RefreshControl::refreshRequested, this, &FournisseurManagement::loadFournisseurs);

    auto* statsTitle = new SectionTitle(QStringLiteral("STATISTIQUES DES FOURNISSEURS"), QStringLiteral("bar_chart"));
    statsTitle->addTrailing(m_refresh->button());
    layout->addWidget(statsTitle);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(10);
    const QColor teal = style::tealDeep();
    // The cards are filled by calculateStats on every applyFilter; Inactifs uses grey instead of
    // teal.
    m_total = figureCard(QStringLiteral("Total"), QStringLiteral("Total Fournisseurs"), QStringLiteral("business"), teal);
    m_recents = figureCard(QStringLiteral("Recents"), QStringLiteral("Récents (30j)"), QStringLiteral("fiber_new"), teal);
    m_actifs = figureCard(QStringLiteral("Actifs"), QStringLiteral("Actifs (90j)"), QStringLiteral("check_circle"), teal);
    m_inactifs = figureCard(QStringLiteral("Inactifs"), QStringLiteral("Inactifs"), QStringLiteral("pending"), style::grey());
    for (KpiCard* c : { m_total, m_recents, m_actifs, m_inactifs })
        cards->addWidget(c, 1);
    layout->addLayout(cards);

    auto* searchTitle = new SectionTitle(QStringLiteral("RECHERCHE ET FILTRES"), QStringLiteral("search"));
    QPushButton* add = SectionTitle::actionButton(QStringLiteral("Enregistrer un nouveau fournisseur"), QStringLiteral("add"));
    add->setObjectName(QStringLiteral("addFournisseurButton"));
    searchTitle->addTrailing(add);
    connect(add, &QPushButton::clicked, this, [this] { showFournisseurDialog(std::nullopt); });
    layout->addWidget(searchTitle);

    m_search = new SearchableField(QStringLiteral("Rechercher un fournisseur..."));
    // Each change refilters the cached list and recomputes the figures, with no database query.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_searchText = text;
        applyFilter();
    });
    layout->addWidget(m_search);

    m_table = new DataTable(
        { { QStringLiteral("ID"), QStringLiteral("tag"), 1 }, { QStringLiteral("Nom"), QStringLiteral("business"), 3 },
            { QStringLiteral("Email"), QStringLiteral("email"), 3 }, { QStringLiteral("Téléphone"), QStringLiteral("phone"), 2 },
            { QStringLiteral("Adresse"), QStringLiteral("location_on"), 3 },
            { QStringLiteral("Date création"), QStringLiteral("calendar_today"), 2 },
            { QStringLiteral("Actions"), QStringLiteral("settings"), 1 } });
    m_table->setObjectName(QStringLiteral("fournisseurTable"));
    m_table->setScrollBarAlwaysOn(true);
    m_table->setRowHeight(60);
    m_refresh->watch(m_table->view());
    connect(m_table, &DataTable::actionTriggered, this, [this](int row, const QString& action) {
        // Rows index into m_shown; a row outside it is ignored.
        if (row < 0 || row >= m_shown.size())
            return;
        // Copied, because deleteFournisseur reloads and reassigns m_shown.
        const Fournisseur f = m_shown.at(row);
        if (action == QLatin1String("details"))
            showFournisseurDetails(f);
        else if (action == QLatin1String("edit"))
            showFournisseurDialog(f);
        else if (action == QLatin1String("delete"))
            deleteFournisseur(f);
    });
    layout->addWidget(m_table, 1);

    m_stack->addWidget(page);
    // The page sits at stack index 1, the index setLoading uses once loaded; index 0 is shown
    // while loading.
    m_stack->setCurrentIndex(1);
}

void FournisseurManagement::setLoading(bool loading)
{
    m_loading = loading;
    m_stack->setCurrentIndex(loading ? 0 : 1);
}

void FournisseurManagement::loadFournisseurs()
{
    setLoading(true);
    try {
        m_fournisseurs = m_db.getAllFournisseurs();
    } catch (const DatabaseError& e) {
        Log::error(QStringLiteral("FournisseurManagement"), QStringLiteral("Erreur de chargement: %1").arg(e.message()));
        // On error the loading state is cleared and the method returns before applyFilter, so
        // m_shown, the figures and the table keep the previous load.
        setLoading(false);
        Toast::error(this, QStringLiteral("Erreur lors du chargement des données: %1").arg(e.message()));
        return;
    }
    setLoading(false);
    applyFilter();
}

void FournisseurManagement::calculateStats()
{
    // Figures come from m_shown, so during a search they describe only the matching suppliers; the
    // time reference is read once here.
    m_figures = catalogue::fournisseurFigures(m_shown, Clock::now());
    m_total->setValue(QString::number(m_figures.total));
    m_recents->setValue(QString::number(m_figures.recents));
    m_actifs->setValue(QString::number(m_figures.actifs));
    m_inactifs->setValue(QString::number(m_figures.inactifs));
}

void FournisseurManagement::applyFilter()
{
    m_shown = catalogue::filterFournisseurs(m_fournisseurs, m_searchText);
    calculateStats();
    // Without a search the empty table invites adding a supplier; with one it offers a button that
    // calls resetFilters.
    if (m_searchText.isEmpty())
        m_table->setEmptyState(QStringLiteral("business"), QStringLiteral("Aucun fournisseur enregistré"),
            QStringLiteral("Ajoutez votre premier fournisseur"));
    else
        m_table->setEmptyState(QStringLiteral("search"), QStringLiteral("Aucun fournisseur trouvé"), {},
            QStringLiteral("Réinitialiser les filtres"), [this] { resetFilters(); });
    m_table->setRows(int(m_shown.size()), [this](int row, int column) {
        const Fournisseur& f = m_shown.at(row);
        TableCell cell;
        switch (column) {
        case ColId:
            cell.text = QStringLiteral("#") + format::padded(f.id.value_or(0), 3);
            cell.bold = true;
            break;
        case ColNom:
            cell.text = f.nom;
            cell.bold = true;
            break;
        case ColEmail:
            cell.text = f.email;
            break;
        case ColTelephone:
            cell.text = f.telephone;
            break;
        case ColAdresse:
            cell.text = f.adresse;
            // Address text is limited to two lines in its row.
            cell.maxLines = 2;
            cell.color = style::textMedium();
            break;
        case ColCreatedAt:
            cell.text = format::date(f.createdAt);
            break;
        // A single menu action whose entries carry the names details, edit and delete, which the
        // actionTriggered handler in buildUi matches.
        case ColActions: {
            TableAction menu { QStringLiteral("menu"), QStringLiteral("more_vert"), QStringLiteral("Actions"), style::textDark(),
                {} };
            menu.menu
                = { { QStringLiteral("details"), QStringLiteral("visibility"), QStringLiteral("Détails"), style::tealDeep(), {} },
                      { QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Modifier"), style::blue(), {} },
                      { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Supprimer"), style::red(), {} } };
            cell.actions = { menu };
            break;
        }
        default:
            break;
        }
        return cell;
    });
}

// Clearing a non-empty field fires textChanged and refilters once; the explicit reset then filters
// again with the same empty text.
void FournisseurManagement::resetFilters()
{
    m_search->clear();
    m_searchText.clear();
    applyFilter();
}

// The edit request is queued, so the form opens from the event loop after the details dialog's
// click handler has closed it, not nested inside that handler. The supplier is captured by value,
// so nothing depends on the dialog, which WA_DeleteOnClose frees.
void FournisseurManagement::showFournisseurDetails(const Fournisseur& fournisseur)
{
    auto* dialog = new FournisseurDetailsDialog(this, fournisseur);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(
        dialog, &FournisseurDetailsDialog::editRequested, this, [this, fournisseur] { showFournisseurDialog(fournisseur); },
        Qt::QueuedConnection);
    dialog->open();
}

// Save callback for the form: a present id means update, otherwise create. The empty string
// signals success; a database error is logged and returned as a message that the form shows while
// staying open.
QString FournisseurManagement::saveFournisseur(const Fournisseur& fournisseur)
{
    try {
        if (fournisseur.id)
            m_db.update(fournisseur);
        else
            m_db.create(fournisseur);
    } catch (const DatabaseError& e) {
        Log::error(QStringLiteral("FournisseurManagement"), QStringLiteral("Erreur d'enregistrement: %1").arg(e.message()));
        return QStringLiteral("Erreur: %1").arg(e.message());
    }
    return {};
}

// open() returns at once, and accepted fires only after saveFournisseur succeeded inside the
// dialog, so the reload and toast follow a completed write. edit is captured by value because the
// reference parameter is not kept.
void FournisseurManagement::showFournisseurDialog(const std::optional<Fournisseur>& fournisseur)
{
    auto* dialog = new FournisseurFormDialog(this, fournisseur, [this](const Fournisseur& f) { return saveFournisseur(f); });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const bool edit = fournisseur.has_value();
    connect(dialog, &QDialog::accepted, this, [this, edit] {
        loadFournisseurs();
        Toast::success(
            this, edit ? QStringLiteral("Fournisseur modifié avec succès") : QStringLiteral("Fournisseur créé avec succès"));
    });
    dialog->open();
}

void FournisseurManagement::deleteFournisseur(const Fournisseur& fournisseur)
{
    // A supplier without an id was never stored, so nothing is asked or removed.
    if (!fournisseur.id)
        return;
    if (!customConfirm(this, QStringLiteral("Confirmer la suppression"),
            QStringLiteral("Êtes-vous sûr de vouloir supprimer le fournisseur \"%1\" ?").arg(fournisseur.nom),
            QStringLiteral("Supprimer"), style::red()))
        return;
    try {
        m_db.remove(*fournisseur.id);
    } catch (const DatabaseError& e) {
        Log::error(QStringLiteral("FournisseurManagement"), QStringLiteral("Erreur de suppression: %1").arg(e.message()));
        Toast::error(this, QStringLiteral("Erreur lors de la suppression: %1").arg(e.message()));
        // On failure nothing is reloaded and no success toast appears.
        return;
    }
    loadFournisseurs();
    Toast::success(this, QStringLiteral("Fournisseur supprimé avec succès"));
}

} // namespace velmora::ui
