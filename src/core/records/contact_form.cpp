/*
 * Checks that a contact form's name, telephone and address are not blank and fills a message for
 * each one that is. The e-mail is never checked here, so its error stays empty.
 */
#include "records/contact_form.h"

namespace velmora {

ContactFormErrors requiredContactFields(const ContactForm& form)
{
    ContactFormErrors e;
    if (form.nom.trimmed().isEmpty())
        e.nom = QStringLiteral("Le nom est requis");
    if (form.telephone.trimmed().isEmpty())
        e.telephone = QStringLiteral("Le téléphone est requis");
    if (form.adresse.trimmed().isEmpty())
        e.adresse = QStringLiteral("L'adresse est requise");
    return e;
}

} // namespace velmora
