#pragma once

#include <QDateTime>

namespace velmora::demandes {

// Approves a waiting request and writes its sale, all in one transaction: the stored status
// must still be "en_attente" (checked inside the transaction, so a request is never approved
// twice), then the status becomes "approuve" (updatedAt = now), then the sale is written
// through sales::recordVente: the request's client and stored total, dated now, no payment,
// one line per request line in id order, each lowering its product's stock.
//
// The stored status is what tells that the sale was written: nothing links a sale to its
// request, and a request that has left "en_attente" never goes back to it (saveDemande).
//
// Throws DatabaseError and writes nothing when the request is no longer waiting ("la demande
// n'est plus en attente"), when a line cannot become a sale line (checkStoredLines: "Ligne {n}
// : ..."), or when any write fails ("Erreur lors de la création de la vente: {error}" for a
// failure of the sale). Returns the new sale's id.
qint64 approveDemande(qint64 demandeId, const QDateTime& now);

} // namespace velmora::demandes
