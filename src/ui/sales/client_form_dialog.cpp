/*
 * The form for creating or editing one client. The constructor builds the personal and contact
 * sections from the given client, or empty fields for a new one, and adds a system section only
 * when a client is given. save reads the four fields, checks them with the client rules and marks
 * each field with its error. It saves only when no error is left, so an invalid form stays open
 * with its marks. Loading the record and saving it are left to RecordFormDialog, which gets one
 * settings set for creation and one for editing.
 */
#include "ui/sales/client_form_dialog.h"

#include "sales/client_rules.h"
#include "util/clock.h"
#include "util/format.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace velmora::ui {

// The creation settings take the caller's subtitle and maxWidth, so a client created from another
// form can say so and be narrower. The edit settings keep a fixed subtitle and 600 in that place.
ClientFormDialog::ClientFormDialog(
    QWidget* context, const std::optional<Client>& client, SaveFunction saveFunction, const QString& createSubtitle, int maxWidth)
    : RecordFormDialog(context, client, std::move(saveFunction),
        { QStringLiteral("person"), QStringLiteral("Nouveau client"), createSubtitle, QStringLiteral("Créer le client"), 400,
            maxWidth, 0.8 },
        { QStringLiteral("edit"), QStringLiteral("Modifier le client"), QStringLiteral("Modifiez les informations du client"),
            QStringLiteral("Modifier le client"), 400, 600, 0.8 })
{
    setObjectName(QStringLiteral("clientFormDialog"));
    setBlurRadius(4);
    QVBoxLayout* section = addSection(QStringLiteral("Informations personnelles"), QStringLiteral("person"));
    m_nom = addLineField(section, QStringLiteral("Nom complet"), QStringLiteral("nom"), client ? client->nom : QString());
    m_email = addLineField(section, QStringLiteral("Adresse email"), QStringLiteral("email"), client ? client->email : QString());
    // The hint only picks a keyboard suited to e-mail; the address itself is checked in save.
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);

    section = addSection(QStringLiteral("Informations de contact"), QStringLiteral("phone"));
    m_telephone = addLineField(
        section, QStringLiteral("Numéro de téléphone"), QStringLiteral("telephone"), client ? client->telephone : QString());
    m_telephone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_adresse = addTextField(
        section, QStringLiteral("Adresse complète"), QStringLiteral("adresse"), client ? client->adresse : QString());

    // Creation and modification dates only exist for a stored client. A client never modified has
    // no updatedAt and shows "-".
    if (client) {
        section = addSection(QStringLiteral("Informations système"), QStringLiteral("info"));
        addInfoRow(section, QStringLiteral("Créé le"), format::date(client->createdAt), QStringLiteral("createdAtValue"));
        addInfoRow(section, QStringLiteral("Modifié le"),
            client->updatedAt ? format::date(*client->updatedAt) : QStringLiteral("-"), QStringLiteral("updatedAtValue"));
    }
    body()->addStretch();
}

void ClientFormDialog::save()
{
    const sales::ClientForm form { m_nom->text(), m_email->text(), m_telephone->text(), m_adresse->toPlainText() };
    const sales::ClientFormErrors errors = sales::validateClientForm(form);
    // All four fields get their error on every attempt, not only the fields that failed, so each
    // mark follows the text as it now stands.
    setFieldError(QStringLiteral("nom"), errors.nom);
    setFieldError(QStringLiteral("email"), errors.email);
    setFieldError(QStringLiteral("telephone"), errors.telephone);
    setFieldError(QStringLiteral("adresse"), errors.adresse);
    if (!errors.isEmpty())
        return;
    // buildClient gets the record being edited, if any, and the current time, so one call serves
    // both creation and editing.
    saveRecord(sales::buildClient(form, record(), Clock::now()));
}

} // namespace velmora::ui
