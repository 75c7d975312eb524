/*
 * Builds the category form on top of CatalogueFormDialog; one dialog serves both creation and
 * editing, chosen by whether a Categorie is passed in. The constructor prefills the name and
 * description fields and, when editing, adds read-only creation and modification dates. save()
 * validates the two fields, builds the record, hands it to the caller's save function and closes
 * with Accepted only when that function answers an empty error text.
 */
#include "ui/pages/categorie_form_dialog.h"

#include "catalogue/categorie_rules.h"
#include "util/clock.h"
#include "util/format.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// Icon, titles and button label depend on the mode; the size limits are the same in both modes.
CatalogueFormDialog::Frame frameFor(bool edit)
{
    CatalogueFormDialog::Frame f;
    f.icon = edit ? QStringLiteral("edit") : QStringLiteral("category");
    f.title = edit ? QStringLiteral("Modifier la catégorie") : QStringLiteral("Nouvelle catégorie");
    f.subtitle
        = edit ? QStringLiteral("Modifiez les informations de la catégorie") : QStringLiteral("Créez une nouvelle catégorie");
    f.saveLabel = edit ? QStringLiteral("Modifier la catégorie") : QStringLiteral("Créer la catégorie");
    f.minWidth = 400;
    f.maxWidth = 500;
    f.maxHeightFraction = 0.7;
    return f;
}
} // namespace

CategorieFormDialog::CategorieFormDialog(QWidget* context, const std::optional<Categorie>& categorie, SaveFunction saveFunction)
    : CatalogueFormDialog(context, frameFor(categorie.has_value()))
    , m_categorie(categorie)
    , m_saveFunction(std::move(saveFunction))
{
    setObjectName(QStringLiteral("categorieFormDialog"));
    QVBoxLayout* base = addSection(QStringLiteral("Informations de base"), QStringLiteral("info"));
    m_nom = addLineField(
        base, QStringLiteral("Nom de la catégorie"), QStringLiteral("nomField"), categorie ? categorie->nom : QString());
    m_nomError = addErrorLabel(base, QStringLiteral("nom"));
    m_description = addTextField(
        base, QStringLiteral("Description"), QStringLiteral("descriptionField"), categorie ? categorie->description : QString());
    m_descriptionError = addErrorLabel(base, QStringLiteral("description"));

    // Only an existing category has dates to show, and a missing updatedAt prints "-" instead of a
    // date.
    if (categorie) {
        QVBoxLayout* system = addSection(QStringLiteral("Informations système"), QStringLiteral("schedule"));
        addInfoRow(system, QStringLiteral("Créé le"), format::date(categorie->createdAt), QStringLiteral("createdAtValue"));
        addInfoRow(system, QStringLiteral("Modifié le"),
            categorie->updatedAt ? format::date(*categorie->updatedAt) : QStringLiteral("-"), QStringLiteral("updatedAtValue"));
    }
    body()->addStretch();
    m_nom->setFocus();
}

void CategorieFormDialog::save()
{
    // Both fields get their error label set on every attempt, before the early return, so messages
    // from an earlier attempt are replaced.
    const auto errors = catalogue::validateCategorieForm(m_nom->text(), m_description->toPlainText());
    setError(m_nomError, errors.nom);
    setError(m_descriptionError, errors.description);
    if (!errors.isEmpty())
        return;
    const Categorie record = catalogue::buildCategorie(m_nom->text(), m_description->toPlainText(), m_categorie, Clock::now());
    // A missing save function counts as success. A non-empty answer is shown in the dialog, which
    // stays open for another try.
    const QString error = m_saveFunction ? m_saveFunction(record) : QString();
    if (!error.isEmpty()) {
        showError(error);
        return;
    }
    done(QDialog::Accepted);
}

} // namespace velmora::ui
