#pragma once

#include "records/contact.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velmora {

// The form shared by clients and suppliers: the four texts as typed.
struct ContactForm {
    QString nom;
    QString email;
    QString telephone;
    QString adresse;
};

// A message per field; empty when the field is valid.
struct ContactFormErrors {
    QString nom;
    QString email;
    QString telephone;
    QString adresse;
    bool isEmpty() const { return nom.isEmpty() && email.isEmpty() && telephone.isEmpty() && adresse.isEmpty(); }
};

// Name, telephone and address must hold more than blanks; the e-mail is left to the caller,
// whose rule differs.
ContactFormErrors requiredContactFields(const ContactForm& form);

// The trimmed texts in a record. Edit: the same id and createdAt, updatedAt = now. New:
// createdAt = now, no updatedAt.
template <typename T> T contactFromForm(const ContactForm& form, const std::optional<T>& existing, const QDateTime& now)
{
    T c;
    c.nom = form.nom.trimmed();
    c.email = form.email.trimmed();
    c.telephone = form.telephone.trimmed();
    c.adresse = form.adresse.trimmed();
    if (existing) {
        c.id = existing->id;
        c.createdAt = existing->createdAt;
        c.updatedAt = now;
    } else {
        c.createdAt = now;
    }
    return c;
}

} // namespace velmora
