#pragma once

#include "database/bad_rows.h"
#include "requests/demande.h"

#include <QList>
#include <QSqlDatabase>

#include <optional>

namespace velmora {

// Quotes and proformas with their lines. Requests never move stock.
class DemandeDB {
public:
    const QString tableName = QStringLiteral("demandes");
    const QString detailsTableName = QStringLiteral("demande_details");

    void createTables(QSqlDatabase& db) const;
    // Lists: a row that cannot be read is left out with a warning (BadRows).
    QList<Demande> getAllDemandes() const; // newest first
    std::optional<Demande> getDemandeById(qint64 id) const;
    QList<DemandeDetail> getDetailsForDemande(qint64 demandeId, BadRows bad = BadRows::Skip) const; // in id order
    qint64 createDemande(const Demande& demande) const;
    qint64 createDemandeDetail(const DemandeDetail& detail) const;
    int updateDemande(const Demande& demande) const;
    int updateStatutDemande(qint64 id, const QString& statut) const;
    int deleteDemandeDetail(qint64 id) const;
    int deleteDemande(qint64 id) const; // lines first, then the request
};

} // namespace velmora
