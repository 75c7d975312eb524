/*
 * Converts the contact shape shared by clients and suppliers to and from a column map. One toMap
 * serves both, and one reader, fromRowBase, is reused by Client::fromRow and Fournisseur::fromRow.
 */
#include "models/contact.h"

#include "models/record_support.h"

namespace velmora {

QVariantMap Contact::toMap() const
{
    QVariantMap m;
    if (id)
        m.insert(QStringLiteral("id"), *id);
    m.insert(QStringLiteral("nom"), rec::text(nom));
    m.insert(QStringLiteral("email"), rec::text(email));
    m.insert(QStringLiteral("telephone"), rec::text(telephone));
    m.insert(QStringLiteral("adresse"), rec::text(adresse));
    m.insert(QStringLiteral("createdAt"), rec::toMs(createdAt));
    m.insert(QStringLiteral("updatedAt"), rec::nullableMs(updatedAt));
    return m;
}

// Reads the shared columns. A required date throws RecordError on NULL or a wrong type, while NULL
// texts read as empty.
Contact Contact::fromRowBase(const rec::Row& m)
{
    Contact c;
    c.id = rec::optInt(m, "id");
    c.nom = rec::textOrEmpty(m, "nom");
    c.email = rec::textOrEmpty(m, "email");
    c.telephone = rec::textOrEmpty(m, "telephone");
    c.adresse = rec::textOrEmpty(m, "adresse");
    c.createdAt = rec::reqDateTime(m, "createdAt");
    c.updatedAt = rec::optDateTime(m, "updatedAt");
    return c;
}

Client Client::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Client Client::fromRow(const rec::Row& m)
{
    Client c;
    // Fills the Contact part of the client with the shared reading, and suppliers are filled the
    // same way below.
    static_cast<Contact&>(c) = fromRowBase(m);
    return c;
}

Fournisseur Fournisseur::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Fournisseur Fournisseur::fromRow(const rec::Row& m)
{
    Fournisseur f;
    static_cast<Contact&>(f) = fromRowBase(m);
    return f;
}

} // namespace velmora
