/*
 * Builds the supplier form on CatalogueFormDialog, creating when no Fournisseur is given and
 * editing otherwise. The constructor lays out name, email, phone and address with an error label
 * under each. save() packs the four texts into one FournisseurForm, validates it, builds the
 * record and passes it to the caller's save function, closing with Accepted only on an empty
 * answer.
 */
#include "ui/pages/fournisseur_form_dialog.h"

#include "catalogue/fournisseur_rules.h"
#include "util/clock.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// Same layout in both modes except icon, titles and button label; this form allows a wider maximum
// (600) and a larger height fraction (0.8) than the category form.
CatalogueFormDialog::Frame frameFor(bool edit)
{
    CatalogueFormDialog::Frame f;
    f.icon = edit ? QStringLiteral("edit") : QStringLiteral("business");
    f.title = edit ? QStringLiteral("Modifier le fournisseur") : QStringLiteral("Nouveau fournisseur");
    f.subtitle
        = edit ? QStringLiteral("Modifiez les informations du fournisseur") : QStringLiteral("Créez un nouveau fournisseur");
    f.saveLabel = edit ? QStringLiteral("Modifier") : QStringLiteral("Créer");
    f.minWidth = 400;
    f.maxWidth = 600;
    f.maxHeightFraction = 0.8;
    return f;
}
} // namespace

FournisseurFormDialog::FournisseurFormDialog(
    QWidget* context, const std::optional<Fournisseur>& fournisseur, SaveFunction saveFunction)
    : CatalogueFormDialog(context, frameFor(fournisseur.has_value()))
    , m_fournisseur(fournisseur)
    , m_saveFunction(std::move(saveFunction))
{
    setObjectName(QStringLiteral("fournisseurFormDialog"));
    QVBoxLayout* section = addSection(QStringLiteral("Informations de l'entreprise"), QStringLiteral("business"));
    m_nom = addLineField(
        section, QStringLiteral("Nom de l'entreprise"), QStringLiteral("nomField"), fournisseur ? fournisseur->nom : QString());
    m_nomError = addErrorLabel(section, QStringLiteral("nom"));
    m_email = addLineField(
        section, QStringLiteral("Email"), QStringLiteral("emailField"), fournisseur ? fournisseur->email : QString());
    // Input-method hints only shape virtual keyboards and similar input; they reject no
    // characters, so checking stays in validateFournisseurForm.
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_emailError = addErrorLabel(section, QStringLiteral("email"));
    m_telephone = addLineField(
        section, QStringLiteral("Téléphone"), QStringLiteral("telephoneField"), fournisseur ? fournisseur->telephone : QString());
    m_telephone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_telephoneError = addErrorLabel(section, QStringLiteral("telephone"));
    m_adresse = addTextField(
        section, QStringLiteral("Adresse"), QStringLiteral("adresseField"), fournisseur ? fournisseur->adresse : QString());
    m_adresseError = addErrorLabel(section, QStringLiteral("adresse"));
    body()->addStretch();
    m_nom->setFocus();
}

void FournisseurFormDialog::save()
{
    // One snapshot of the fields serves both validation and building, so the saved record holds
    // exactly the validated text.
    const catalogue::FournisseurForm form { m_nom->text(), m_email->text(), m_telephone->text(), m_adresse->toPlainText() };
    const auto errors = catalogue::validateFournisseurForm(form);
    setError(m_nomError, errors.nom);
    setError(m_emailError, errors.email);
    setError(m_telephoneError, errors.telephone);
    setError(m_adresseError, errors.adresse);
    // All four error labels are updated before this early return.
    if (!errors.isEmpty())
        return;
    const Fournisseur record = catalogue::buildFournisseur(form, m_fournisseur, Clock::now());
    // A missing save function counts as success; an error text keeps the dialog open with the
    // message shown.
    const QString error = m_saveFunction ? m_saveFunction(record) : QString();
    if (!error.isEmpty()) {
        showError(error);
        return;
    }
    done(QDialog::Accepted);
}

} // namespace velmora::ui
