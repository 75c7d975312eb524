#include "requests/demande_service.h"

#include "requests/demande_db.h"

namespace velmora::demandes {

QList<Demande> loadDemandes() { return DemandeDB().getAllDemandes(); }
QList<DemandeDetail> loadDemandeDetails(qint64 demandeId) { return DemandeDB().getDetailsForDemande(demandeId); }
void setDemandeStatut(qint64 id, const QString& statut) { DemandeDB().updateStatutDemande(id, statut); }
void deleteDemande(qint64 id) { DemandeDB().deleteDemande(id); }

} // namespace velmora::demandes
