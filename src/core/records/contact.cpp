/*
 * Gives clients and suppliers one field table, from which toMap writes and fromRow reads both
 * kinds of contact.
 */
#include "records/contact.h"

#include "records/record_fields.h"

namespace velmora {

namespace {
// There is no id entry because the table writes and reads id itself. Kinds follow member types, so
// texts read NULL as empty and dates go through milliseconds.
constexpr rec::Fields kFields {
    rec::field("nom", &Contact::nom),
    rec::field("email", &Contact::email),
    rec::field("telephone", &Contact::telephone),
    rec::field("adresse", &Contact::adresse),
    rec::field("createdAt", &Contact::createdAt),
    rec::field("updatedAt", &Contact::updatedAt),
};
} // namespace

QVariantMap Contact::toMap() const { return kFields.toMap(*this); }

Client Client::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Client Client::fromRow(const rec::Row& row) { return kFields.read<Client>(row); }

Fournisseur Fournisseur::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Fournisseur Fournisseur::fromRow(const rec::Row& row) { return kFields.read<Fournisseur>(row); }

} // namespace velmora
