/*
 * Runs the supplier screen on top of ManagementScreen. readData loads every supplier into
 * m_fournisseurs. showData filters them by the search text into m_shown, recomputes the four
 * figures from m_shown and gives the table a callback that builds each cell from the m_shown entry
 * of its row. Row actions, the details dialog and the add button all end in three operations:
 * details, the create or edit form, and a confirmed delete. Writes go through the base class's
 * write, whose returned text is the error to show, empty on success.
 */
#include "ui/catalogue/fournisseur_management.h"

#include "catalogue/catalogue_service.h"
#include "ui/catalogue/fournisseur_details_dialog.h"
#include "ui/catalogue/fournisseur_form_dialog.h"
#include "ui/components/style.h"
#include "util/clock.h"
#include "util/format.h"

namespace velmora::ui {

namespace {
// The order must match the columns passed to addTable, because showData switches on the column
// index.
enum Column { ColId, ColNom, ColEmail, ColTelephone, ColAdresse, ColCreatedAt };
}

FournisseurManagement::FournisseurManagement(QWidget* parent)
    : ManagementScreen(
        QStringLiteral("fournisseurManagement"), QStringLiteral("FournisseurManagement"), Layout::TableFills, parent)
{
    const QColor teal = style::primaryDeep();
    // The first string of each figure is the key that calculateStats uses with setValue.
    addFigures(QStringLiteral("STATISTIQUES DES FOURNISSEURS"),
        { { QStringLiteral("Total"), QStringLiteral("Total Fournisseurs"), QStringLiteral("business"), teal },
            { QStringLiteral("Recents"), QStringLiteral("Récents (30j)"), QStringLiteral("fiber_new"), teal },
            { QStringLiteral("Actifs"), QStringLiteral("Actifs (90j)"), QStringLiteral("check_circle"), teal },
            { QStringLiteral("Inactifs"), QStringLiteral("Inactifs"), QStringLiteral("pending"), style::grey() } });

    FilterPanel::Setup setup;
    setup.addText = QStringLiteral("Enregistrer un nouveau fournisseur");
    setup.addName = QStringLiteral("addFournisseurButton");
    setup.searchHint = QStringLiteral("Rechercher un fournisseur...");
    addFilterPanel(setup);

    RowActions actions;
    // Details, edit and delete share one menu button; main and remove name two of the keys that
    // rowAction dispatches.
    actions.buttons = { RowActions::menuButton(
        { RowActions::detailsAction(QStringLiteral("Détails")), RowActions::editAction(), RowActions::deleteAction() }) };
    actions.main = QStringLiteral("details");
    actions.remove = QStringLiteral("delete");
    DataTable* table = addTable(QStringLiteral("fournisseurTable"),
        { { QStringLiteral("ID"), QStringLiteral("tag"), 1 }, { QStringLiteral("Nom"), QStringLiteral("business"), 3 },
            { QStringLiteral("Email"), QStringLiteral("email"), 3 },
            TableColumn(QStringLiteral("Téléphone"), QStringLiteral("phone"), 2).fitting(QStringLiteral("+226 00 00 00 00")),
            { QStringLiteral("Adresse"), QStringLiteral("location_on"), 3 },
            { QStringLiteral("Date création"), QStringLiteral("calendar_today"), 2 } },
        actions);
    table->setRowHeight(60);
    setEmptyStates({ QStringLiteral("business"), QStringLiteral("Aucun fournisseur enregistré"),
                       QStringLiteral("Ajoutez votre premier fournisseur") },
        { QStringLiteral("search"), QStringLiteral("Aucun fournisseur trouvé"), {} });
}

void FournisseurManagement::readData() { m_fournisseurs = catalogue::loadFournisseurs(); }

void FournisseurManagement::calculateStats()
{
    // The figures are taken from m_shown, so they follow the search rather than counting every
    // supplier.
    m_figures = catalogue::fournisseurFigures(m_shown, Clock::now());
    figureRow()->setValue(QStringLiteral("Total"), QString::number(m_figures.total));
    figureRow()->setValue(QStringLiteral("Recents"), QString::number(m_figures.recents));
    figureRow()->setValue(QStringLiteral("Actifs"), QString::number(m_figures.actifs));
    figureRow()->setValue(QStringLiteral("Inactifs"), QString::number(m_figures.inactifs));
}

void FournisseurManagement::showData()
{
    const QString search = filterPanel()->searchText();
    m_shown = catalogue::filterFournisseurs(m_fournisseurs, search);
    calculateStats();
    // The flag says whether a search text is set; the constructor gave one empty state for no
    // suppliers at all and one for a search with no match.
    showRows(int(m_shown.size()), !search.isEmpty(), [this](int row, int column) {
        const Fournisseur& f = m_shown.at(row);
        switch (column) {
        case ColId:
            return TableCell::plain(QStringLiteral("#") + format::padded(f.id.value_or(0), 3), true);
        case ColNom:
            return TableCell::plain(f.nom, true);
        case ColEmail:
            return TableCell::plain(f.email);
        case ColTelephone:
            return TableCell::plain(f.telephone);
        case ColAdresse: {
            TableCell cell = TableCell::plain(f.adresse, false, style::muted());
            // Long addresses are limited to two lines within the 60-pixel rows.
            cell.maxLines = 2;
            return cell;
        }
        case ColCreatedAt:
            return TableCell::plain(format::date(f.createdAt));
        default:
            return TableCell();
        }
    });
}

void FournisseurManagement::rowAction(int row, const QString& action)
{
    // The supplier is copied, so the actions work on a value that does not depend on m_shown while
    // they run.
    const Fournisseur f = m_shown.at(row);
    runAction(action,
        { { QLatin1String("details"), [&] { showFournisseurDetails(f); } },
            { QLatin1String("edit"), [&] { showFournisseurDialog(f); } },
            { QLatin1String("delete"), [&] { deleteFournisseur(f); } } });
}

void FournisseurManagement::showFournisseurDetails(const Fournisseur& fournisseur)
{
    auto* dialog = new FournisseurDetailsDialog(this, fournisseur);
    // The connection is queued, so the form opens only after the details dialog has finished
    // handling its button.
    connect(
        dialog, &FournisseurDetailsDialog::editRequested, this, [this, fournisseur] { showFournisseurDialog(fournisseur); },
        Qt::QueuedConnection);
    openDetails(dialog);
}

QString FournisseurManagement::saveFournisseur(const Fournisseur& fournisseur)
{
    return write([&] { catalogue::saveFournisseur(fournisseur); });
}

void FournisseurManagement::showFournisseurDialog(const std::optional<Fournisseur>& fournisseur)
{
    // The save callback goes through saveFournisseur, and the success message depends on whether a
    // supplier was given.
    openForm(new FournisseurFormDialog(this, fournisseur, [this](const Fournisseur& f) { return saveFournisseur(f); }),
        fournisseur ? QStringLiteral("Fournisseur modifié avec succès") : QStringLiteral("Fournisseur créé avec succès"));
}

void FournisseurManagement::deleteFournisseur(const Fournisseur& fournisseur)
{
    // A supplier without an id is ignored, because the removal needs the id.
    if (!fournisseur.id)
        return;
    deleteConfirmed({ QStringLiteral("Confirmer la suppression"),
        QStringLiteral("Êtes-vous sûr de vouloir supprimer le fournisseur \"%1\" ?").arg(fournisseur.nom),
        QStringLiteral("Fournisseur supprimé avec succès"), [id = *fournisseur.id] { catalogue::removeFournisseur(id); } });
}

} // namespace velmora::ui
