/*
 * Form for one category, built on RecordFormDialog with one set of titles for creating and one for
 * editing, chosen by whether a record is given. save() validates both fields and shows each
 * field's error. Only when there are no errors does it build the category from the text, the
 * existing record and the current time, and hand it to saveRecord.
 */
#include "ui/catalogue/categorie_form_dialog.h"

#include "catalogue/categorie_rules.h"
#include "util/clock.h"
#include "util/format.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace velmora::ui {

CategorieFormDialog::CategorieFormDialog(QWidget* context, const std::optional<Categorie>& categorie, SaveFunction saveFunction)
    : RecordFormDialog(context, categorie, std::move(saveFunction),
        { QStringLiteral("category"), QStringLiteral("Nouvelle catégorie"), QStringLiteral("Créez une nouvelle catégorie"),
            QStringLiteral("Créer la catégorie"), 400, 500, 0.7 },
        { QStringLiteral("edit"), QStringLiteral("Modifier la catégorie"),
            QStringLiteral("Modifiez les informations de la catégorie"), QStringLiteral("Modifier la catégorie"), 400, 500, 0.7 })
{
    setObjectName(QStringLiteral("categorieFormDialog"));
    QVBoxLayout* base = addSection(QStringLiteral("Informations de base"), QStringLiteral("info"));
    m_nom = addLineField(
        base, QStringLiteral("Nom de la catégorie"), QStringLiteral("nom"), categorie ? categorie->nom : QString());
    m_description = addTextField(
        base, QStringLiteral("Description"), QStringLiteral("description"), categorie ? categorie->description : QString());

    // The system section appears only when editing; a missing update date shows "-".
    if (categorie) {
        QVBoxLayout* system = addSection(QStringLiteral("Informations système"), QStringLiteral("schedule"));
        addInfoRow(system, QStringLiteral("Créé le"), format::date(categorie->createdAt), QStringLiteral("createdAtValue"));
        addInfoRow(system, QStringLiteral("Modifié le"),
            categorie->updatedAt ? format::date(*categorie->updatedAt) : QStringLiteral("-"), QStringLiteral("updatedAtValue"));
    }
    body()->addStretch();
}

void CategorieFormDialog::save()
{
    // Both field errors are set on every attempt, so a field fixed since the last try gets its old
    // message replaced by the new (possibly empty) one.
    const auto errors = catalogue::validateCategorieForm(m_nom->text(), m_description->toPlainText());
    setFieldError(QStringLiteral("nom"), errors.nom);
    setFieldError(QStringLiteral("description"), errors.description);
    if (!errors.isEmpty())
        return;
    // record() supplies the category being edited, or nothing when creating, together with the
    // current time for buildCategorie.
    saveRecord(catalogue::buildCategorie(m_nom->text(), m_description->toPlainText(), record(), Clock::now()));
}

} // namespace velmora::ui
