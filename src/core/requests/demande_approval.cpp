/*
 * Turns a waiting request into a sale inside one transaction, checking the stored status and the
 * stored lines before changing anything, then recording a sale built from the stored request
 * rather than from any form.
 */
#include "requests/demande_approval.h"

#include "database/database_error.h"
#include "database/database_service.h"
#include "requests/demande_db.h"
#include "requests/demande_form.h"
#include "requests/demande_rules.h"
#include "sales/vente_recording.h"
#include "util/log.h"

namespace velmora::demandes {

namespace {
const QString kLog = QStringLiteral("DemandeManagement");

// The sale has no id, the request's client, and is dated and stamped now; each line keeps its
// product, quantity, unit price and total, with sale id 0 since no sale exists yet.
sales::NewVente saleOf(const Demande& demande, const QList<DemandeDetail>& details, const QDateTime& now)
{
    sales::NewVente sale;
    // The request's stored total, not a sum of its lines.
    sale.vente = Vente { std::nullopt, demande.clientId, now, demande.total, now.toMSecsSinceEpoch(), std::nullopt };
    sale.details.reserve(details.size());
    for (const DemandeDetail& d : details)
        sale.details << VenteDetail { std::nullopt, 0, d.produitId, d.quantite, d.prixUnitaire, d.total };
    return sale;
}
} // namespace

qint64 approveDemande(qint64 demandeId, const QDateTime& now)
{
    const DemandeDB db;
    return DatabaseService::transaction([&] {
        const std::optional<Demande> stored = db.getDemandeById(demandeId);
        // A missing request and a request in another status give the same refusal.
        if (!stored || stored->statut != kEnAttente)
            throw DatabaseError(QStringLiteral("la demande n'est plus en attente"));
        // BadRows::Fail makes an unreadable line throw instead of being dropped, so the sale never
        // leaves out a line the request holds.
        const QList<DemandeDetail> details = db.getDetailsForDemande(demandeId, BadRows::Fail);
        const QString refusal = checkStoredLines(details);
        if (!refusal.isEmpty())
            throw DatabaseError(refusal);
        // The status is written before the sale; when recordVente throws, the rethrow leaves the
        // transaction by an exception, so the status change is not kept either.
        db.updateStatutDemande(demandeId, kApprouve);
        try {
            const qint64 venteId = sales::recordVente(saleOf(*stored, details, now));
            Log::success(kLog, QStringLiteral("Vente créée avec succès à partir de la demande #%1").arg(demandeId));
            return venteId;
        } catch (const DatabaseError& e) {
            Log::error(kLog, QStringLiteral("Erreur lors de la création de la vente: %1").arg(e.message()));
            // The original error code is kept so callers can still tell the kind of failure.
            throw DatabaseError(QStringLiteral("Erreur lors de la création de la vente: %1").arg(e.message()), e.code());
        }
    });
}

} // namespace velmora::demandes
