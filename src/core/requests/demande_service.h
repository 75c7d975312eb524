#pragma once

#include "requests/demande.h"
#include "requests/demande_rules.h"

#include <QList>

namespace velmora::demandes {

// What the requests screen reads and writes besides a saved form (saveDemande) and an approval
// (approveDemande). Lists leave out a row they cannot read (with a warning); every failure
// throws DatabaseError.
QList<Demande> loadDemandes(); // newest first
// The requests register read from the database (see RegistreDemandesDB): how many requests pass
// the filter, one slice of them newest first, the four figures over every request.
int countDemandes(const DemandeFilter& filter);
QList<DemandeRow> demandePage(const DemandeFilter& filter, int offset, int limit);
DemandeFigures demandeRegisterFigures();
QList<DemandeDetail> loadDemandeDetails(qint64 demandeId); // in id order
void setDemandeStatut(qint64 id, const QString& statut);
// The request's lines first, then the request.
void deleteDemande(qint64 id);

} // namespace velmora::demandes
