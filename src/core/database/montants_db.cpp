#include "database/montants_db.h"

#include "database/query_row.h"
#include "database/sql.h"

namespace velmora {

namespace {

const QString kLogName = QStringLiteral("MontantsDB");

// Runs the statement and appends read(row) for each row; a row that cannot be read is left
// out with a warning, as the lists leave it out.
template <typename T, typename Read> std::vector<T> readAll(const QString& statement, Read read)
{
    QSqlQuery query = sql::exec(statement);
    const sql::QueryRow row(query);
    std::vector<T> out;
    while (query.next()) {
        try {
            out.push_back(read(row));
        } catch (const RecordError& e) {
            sql::logSkippedRow(kLogName, row, e);
        }
    }
    sql::throwIfFailed(query);
    return out;
}

} // namespace

std::vector<MontantsDB::VenteMontant> MontantsDB::ventes() const
{
    return readAll<VenteMontant>(QStringLiteral("SELECT id, date, total FROM ventes ORDER BY id"), [](const rec::Row& r) {
        return VenteMontant { rec::reqInt(r, "id"), rec::reqInt(r, "date"), rec::reqNumber(r, "total") };
    });
}

std::vector<MontantsDB::LigneVendue> MontantsDB::lignesVendues() const
{
    return readAll<LigneVendue>(
        QStringLiteral("SELECT venteId, produitId, quantite, prixUnitaire FROM vente_details ORDER BY id"),
        [](const rec::Row& r) {
            return LigneVendue { rec::reqInt(r, "venteId"), rec::reqInt(r, "produitId"), rec::reqInt(r, "quantite"),
                rec::reqNumber(r, "prixUnitaire") };
        });
}

std::vector<MontantsDB::DepenseMontant> MontantsDB::depenses() const
{
    return readAll<DepenseMontant>(QStringLiteral("SELECT date, montant FROM depenses ORDER BY id"), [](const rec::Row& r) {
        return DepenseMontant { rec::reqInt(r, "date"), rec::reqNumber(r, "montant") };
    });
}

QHash<qint64, QString> MontantsDB::nomsProduits() const
{
    QSqlQuery query = sql::exec(QStringLiteral("SELECT id, nom FROM produits"));
    const sql::QueryRow row(query);
    QHash<qint64, QString> out;
    while (query.next()) {
        try {
            out.insert(rec::reqInt(row, "id"), rec::textOrEmpty(row, "nom"));
        } catch (const RecordError& e) {
            sql::logSkippedRow(kLogName, row, e);
        }
    }
    sql::throwIfFailed(query);
    return out;
}

MontantsDB::Stocks MontantsDB::stocks() const
{
    QSqlQuery query = sql::exec(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(quantiteEnStock > 0), 0), "
                                               "COALESCE(SUM(quantiteEnStock < 10), 0) FROM produits"));
    Stocks s;
    if (query.next()) {
        s.produits = query.value(0).toLongLong();
        s.enStock = query.value(1).toLongLong();
        s.stockFaible = query.value(2).toLongLong();
    }
    sql::throwIfFailed(query);
    return s;
}

qint64 MontantsDB::count(const QString& table) const
{
    sql::checkIdentifier(table);
    return sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

} // namespace velmora
