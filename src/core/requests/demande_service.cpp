/*
 * Thin entry points for the requests screen, each opening its own DemandeDB or database handle per
 * call; the register functions read the derived registre_demandes table, the others read the
 * source tables.
 */
#include "requests/demande_service.h"

#include "database/database_service.h"
#include "requests/demande_db.h"
#include "requests/registre_demandes_db.h"

namespace velmora::demandes {

QList<Demande> loadDemandes() { return DemandeDB().getAllDemandes(); }
int countDemandes(const DemandeFilter& filter) { return RegistreDemandesDB::count(DatabaseService().database(), filter); }
QList<DemandeRow> demandePage(const DemandeFilter& filter, int offset, int limit)
{
    return RegistreDemandesDB::page(DatabaseService().database(), filter, offset, limit);
}
DemandeFigures demandeRegisterFigures() { return RegistreDemandesDB::figures(DatabaseService().database()); }
QList<DemandeDetail> loadDemandeDetails(qint64 demandeId) { return DemandeDB().getDetailsForDemande(demandeId); }
// Any status is written as given, with no transaction or status rule, unlike saveDemande.
void setDemandeStatut(qint64 id, const QString& statut) { DemandeDB().updateStatutDemande(id, statut); }
void deleteDemande(qint64 id) { DemandeDB().deleteDemande(id); }

} // namespace velmora::demandes
