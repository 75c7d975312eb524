#pragma once

#include <QString>

// Creation statements of the thirteen tables, as a new database has them.
namespace velmora::schema {

QString categories();
QString produits();
QString clients();
QString fournisseurs();
QString ventes();
QString venteDetails();
QString demandes();
QString demandeDetails();
QString depenses();
QString boutique();
QString users(bool ifNotExists = true);
QString stocks();
QString payments();

} // namespace velmora::schema
