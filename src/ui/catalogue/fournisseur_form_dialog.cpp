/*
 * Builds the supplier form, with its four fields filled from the given supplier or left empty for
 * a new one. In save() the texts are gathered into a FournisseurForm and validated, and each field
 * is shown its error text. Only a form without errors is turned into a record and passed to
 * saveRecord.
 */
#include "ui/catalogue/fournisseur_form_dialog.h"

#include "catalogue/fournisseur_rules.h"
#include "util/clock.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace velmora::ui {

FournisseurFormDialog::FournisseurFormDialog(
    QWidget* context, const std::optional<Fournisseur>& fournisseur, SaveFunction saveFunction)
    : RecordFormDialog(context, fournisseur, std::move(saveFunction),
        { QStringLiteral("business"), QStringLiteral("Nouveau fournisseur"), QStringLiteral("Créez un nouveau fournisseur"),
            QStringLiteral("Créer"), 400, 600, 0.8 },
        { QStringLiteral("edit"), QStringLiteral("Modifier le fournisseur"),
            QStringLiteral("Modifiez les informations du fournisseur"), QStringLiteral("Modifier"), 400, 600, 0.8 })
{
    setObjectName(QStringLiteral("fournisseurFormDialog"));
    QVBoxLayout* section = addSection(QStringLiteral("Informations de l'entreprise"), QStringLiteral("business"));
    m_nom = addLineField(
        section, QStringLiteral("Nom de l'entreprise"), QStringLiteral("nom"), fournisseur ? fournisseur->nom : QString());
    m_email
        = addLineField(section, QStringLiteral("Email"), QStringLiteral("email"), fournisseur ? fournisseur->email : QString());
    // Input method hints only guide on-screen keyboards and do not stop other characters from
    // being typed, so the text still goes through validation.
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_telephone = addLineField(
        section, QStringLiteral("Téléphone"), QStringLiteral("telephone"), fournisseur ? fournisseur->telephone : QString());
    m_telephone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_adresse = addTextField(
        section, QStringLiteral("Adresse"), QStringLiteral("adresse"), fournisseur ? fournisseur->adresse : QString());
    body()->addStretch();
}

void FournisseurFormDialog::save()
{
    const catalogue::FournisseurForm form { m_nom->text(), m_email->text(), m_telephone->text(), m_adresse->toPlainText() };
    const auto errors = catalogue::validateFournisseurForm(form);
    setFieldError(QStringLiteral("nom"), errors.nom);
    setFieldError(QStringLiteral("email"), errors.email);
    setFieldError(QStringLiteral("telephone"), errors.telephone);
    setFieldError(QStringLiteral("adresse"), errors.adresse);
    // Returning here leaves the dialog open with the errors shown.
    if (!errors.isEmpty())
        return;
    // record() is the supplier the dialog was opened with, or empty when creating; it is passed to
    // the builder along with the form and the current time.
    saveRecord(catalogue::buildFournisseur(form, record(), Clock::now()));
}

} // namespace velmora::ui
