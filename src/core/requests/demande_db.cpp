/*
 * Reads and writes the demandes and demande_details tables through the shared sql helpers;
 * deleteDemande removes a request's lines and the request in one transaction, while every other
 * write runs on its own.
 */
#include "requests/demande_db.h"

#include "database/database_service.h"
#include "database/query_row.h"
#include "database/schema.h"
#include "database/sql.h"
#include "util/clock.h"

namespace velmora {

void DemandeDB::createTables(QSqlDatabase& db) const
{
    sql::exec(db, schema::demandes());
    sql::exec(db, schema::demandeDetails());
}

QList<Demande> DemandeDB::getAllDemandes() const
{
    return sql::selectRecords<Demande>(
        QStringLiteral("SELECT * FROM demandes ORDER BY date DESC"), {}, BadRows::Skip, QStringLiteral("DemandeDB"));
}

std::optional<Demande> DemandeDB::getDemandeById(qint64 id) const
{
    // Keyed by id, so the first row is the request.
    const auto rows = sql::selectRecords<Demande>(QStringLiteral("SELECT * FROM demandes WHERE id = ?"), { id });
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QList<DemandeDetail> DemandeDB::getDetailsForDemande(qint64 demandeId, BadRows bad) const
{
    return sql::selectRecords<DemandeDetail>(QStringLiteral("SELECT * FROM demande_details WHERE demandeId = ? ORDER BY id"),
        { demandeId }, bad, QStringLiteral("DemandeDB"));
}

qint64 DemandeDB::createDemande(const Demande& demande) const { return sql::insert(tableName, demande.toMap()); }

qint64 DemandeDB::createDemandeDetail(const DemandeDetail& detail) const { return sql::insert(detailsTableName, detail.toMap()); }

int DemandeDB::updateDemande(const Demande& demande) const
{
    // A request without an id binds a null QVariant instead of failing here.
    return sql::updateById(tableName, demande.toMap(), demande.id ? QVariant(*demande.id) : QVariant());
}

int DemandeDB::updateStatutDemande(qint64 id, const QString& statut) const
{
    QSqlQuery q
        = sql::exec(QStringLiteral("UPDATE demandes SET statut = ?, updatedAt = ? WHERE id = ?"), { statut, Clock::nowMs(), id });
    // 0 when no request has this id; callers decide whether that is an error.
    return q.numRowsAffected();
}

int DemandeDB::deleteDemandeDetail(qint64 id) const { return sql::deleteById(detailsTableName, id); }

int DemandeDB::deleteDemande(qint64 id) const
{
    return DatabaseService::transaction([&] {
        // Lines go first so the request is never removed while lines still point to it; the
        // transaction keeps both deletes or neither.
        sql::exec(QStringLiteral("DELETE FROM demande_details WHERE demandeId = ?"), { id });
        return sql::deleteById(tableName, id);
    });
}

} // namespace velmora
