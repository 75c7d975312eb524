/*
 * Supplier store: a ContactDB of Fournisseur records, with named wrappers over its generic getAll
 * and getById.
 */
#pragma once

#include "database/contact_db.h"

namespace velmora {

class FournisseurDB : public ContactDB<Fournisseur> {
public:
    FournisseurDB();
    QList<Fournisseur> getAllFournisseurs() const { return getAll(); }
    std::optional<Fournisseur> getFournisseurById(qint64 id) const { return getById(id); }
};

} // namespace velmora
