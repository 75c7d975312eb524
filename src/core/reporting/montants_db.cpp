/*
 * Reads the narrow columns the reports need (sale amounts, sold lines, stock entries, expenses and
 * product names) plus a few aggregate counts, all through the QSqlDatabase held by the instance.
 * List reads join a fixed SELECT, an optional WHERE fragment with its binds and an ORDER BY id.
 * Most pass each row through readAll, which logs and skips rows the rec readers reject. readIds
 * chooses between an IN list and a range read for id filters, and the counts return zero when no
 * row comes back.
 */
#include "reporting/montants_db.h"

#include "database/database_service.h"
#include "database/query_row.h"
#include "database/read_model.h"
#include "database/sql.h"

#include <QSet>

#include <algorithm>

namespace velmora {

namespace {

// Name given to sql::logSkippedRow for each row left out.
const QString kLogName = QStringLiteral("MontantsDB");

// Runs the statement and appends read(row) for each row; a row that cannot be read is left
// out with a warning, as the lists leave it out.
template <typename T, typename Read>
std::vector<T> readAll(const QSqlDatabase& db, const QString& statement, const QVariantList& binds, Read read)
{
    QSqlQuery query = sql::exec(db, statement, binds);
    // row reads whatever row query is on, so it is built once and follows query.next().
    const sql::QueryRow row(query);
    std::vector<T> out;
    while (query.next()) {
        try {
            out.push_back(read(row));
        } catch (const RecordError& e) {
            sql::logSkippedRow(kLogName, row, e);
        }
    }
    // Checked after the loop, since next() returning false can mean an error as well as the end.
    sql::throwIfFailed(query);
    return out;
}

} // namespace

MontantsDB::MontantsDB()
    : m_db(DatabaseService().database())
{
}

MontantsDB::MontantsDB(const QSqlDatabase& db)
    : m_db(db)
{
}

std::vector<MontantsDB::VenteMontant> MontantsDB::readVentes(const QString& where, const QVariantList& binds) const
{
    return readAll<VenteMontant>(m_db,
        QStringLiteral("SELECT id, clientId, date, total FROM ventes") + where + QStringLiteral(" ORDER BY id"), binds,
        [](const rec::Row& r) {
            // A NULL clientId reads as 0, while a NULL date or total skips the sale.
            return VenteMontant { rec::reqInt(r, "id"), rec::optInt(r, "clientId").value_or(0), rec::reqInt(r, "date"),
                rec::reqNumber(r, "total") };
        });
}

std::vector<MontantsDB::LigneVendue> MontantsDB::readLignes(const QString& where, const QVariantList& binds) const
{
    // The largest read of the reports (several lines per sale): the columns are read by position
    // and checked as the records check them.
    QSqlQuery query = sql::exec(m_db,
        QStringLiteral("SELECT venteId, produitId, quantite, prixUnitaire, total FROM vente_details") + where
            + QStringLiteral(" ORDER BY id"),
        binds);
    std::vector<LigneVendue> out;
    // Only LongLong and Int pass, so a NULL or a text column throws.
    const auto integer = [&query](int column, const char* name) {
        const QVariant v = query.value(column);
        if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Int)
            throw RecordError(QStringLiteral("vente_details.%1 : entier attendu").arg(QLatin1String(name)));
        return v.toLongLong();
    };
    const auto number = [&query](int column, const char* name) {
        const QVariant v = query.value(column);
        const int type = v.typeId();
        if (type != QMetaType::Double && type != QMetaType::LongLong && type != QMetaType::Int)
            throw RecordError(QStringLiteral("vente_details.%1 : nombre attendu").arg(QLatin1String(name)));
        return v.toDouble();
    };
    // Unlike in readAll, a bad row is not skipped: its RecordError leaves this read.
    while (query.next())
        out.push_back({ integer(0, "venteId"), integer(1, "produitId"), integer(2, "quantite"), number(3, "prixUnitaire"),
            number(4, "total") });
    sql::throwIfFailed(query);
    return out;
}

std::vector<MontantsDB::EntreeStock> MontantsDB::readEntrees(const QString& where, const QVariantList& binds) const
{
    return readAll<EntreeStock>(m_db,
        QStringLiteral("SELECT produitId, quantite, prixUnitaire, dateEntree FROM stocks") + where
            + QStringLiteral(" ORDER BY id"),
        binds, [](const rec::Row& r) {
            // The unit price must be stored as an integer. A NULL date becomes a null QString,
            // which jourEntree does not read, so that entry prices nothing.
            return EntreeStock { rec::reqInt(r, "produitId"), rec::reqInt(r, "quantite"), rec::reqInt(r, "prixUnitaire"),
                rec::optText(r, "dateEntree").value_or(QString()) };
        });
}

// An empty where fragment reads the whole table.
std::vector<MontantsDB::VenteMontant> MontantsDB::ventes() const { return readVentes({}, {}); }
std::vector<MontantsDB::LigneVendue> MontantsDB::lignesVendues() const { return readLignes({}, {}); }
std::vector<MontantsDB::EntreeStock> MontantsDB::entreesStock() const { return readEntrees({}, {}); }

namespace {

// Many ids (a model built in slices of neighbouring ids) are read as their range, which SQLite
// binds at once, and kept by id; a few as a list.
constexpr qsizetype kRangeFrom = 500;

template <typename T, typename Read>
std::vector<T> readIds(const QList<qint64>& ids, const QString& column, qint64 T::*id, Read read)
{
    // No ids means no statement at all.
    if (ids.isEmpty())
        return {};
    // Below 500 ids, each id gets its own placeholder in an IN list.
    if (ids.size() < kRangeFrom)
        return read(
            QStringLiteral(" WHERE %1 IN (%2)").arg(column, readmodel::placeholders(ids.size())), readmodel::variants(ids));
    // From 500 ids on, one BETWEEN over the smallest and largest id reads the range, and rows not
    // asked for are removed. Ids spread from 1000 to 1999 with gaps need one statement with two
    // binds.
    const auto [low, high] = std::minmax_element(ids.begin(), ids.end());
    std::vector<T> all = read(QStringLiteral(" WHERE %1 BETWEEN ? AND ?").arg(column), QVariantList { *low, *high });
    const QSet<qint64> wanted(ids.begin(), ids.end());
    // id points at the member holding the row's id, so the same filter serves sales by id and
    // lines by venteId; the read's order is kept.
    std::erase_if(all, [&](const T& row) { return !wanted.contains(row.*id); });
    return all;
}

} // namespace

std::vector<MontantsDB::VenteMontant> MontantsDB::ventes(const QList<qint64>& ids) const
{
    return readIds<VenteMontant>(ids, QStringLiteral("id"), &VenteMontant::id,
        [this](const QString& where, const QVariantList& binds) { return readVentes(where, binds); });
}

std::vector<MontantsDB::LigneVendue> MontantsDB::lignesVendues(const QList<qint64>& venteIds) const
{
    return readIds<LigneVendue>(venteIds, QStringLiteral("venteId"), &LigneVendue::venteId,
        [this](const QString& where, const QVariantList& binds) { return readLignes(where, binds); });
}

std::vector<MontantsDB::EntreeStock> MontantsDB::entreesStock(const QList<qint64>& produitIds) const
{
    if (produitIds.isEmpty())
        return {};
    // Product ids always go as an IN list with one placeholder each, however many there are.
    return readEntrees(QStringLiteral(" WHERE produitId IN (%1)").arg(readmodel::placeholders(produitIds.size())),
        readmodel::variants(produitIds));
}

std::vector<MontantsDB::DepenseMontant> MontantsDB::depenses() const
{
    return readAll<DepenseMontant>(
        m_db, QStringLiteral("SELECT date, montant FROM depenses ORDER BY id"), {}, [](const rec::Row& r) {
            return DepenseMontant { rec::reqInt(r, "date"), rec::reqNumber(r, "montant") };
        });
}

QHash<qint64, QString> MontantsDB::nomsProduits() const
{
    QSqlQuery query = sql::exec(m_db, QStringLiteral("SELECT id, nom FROM produits"));
    const sql::QueryRow row(query);
    QHash<qint64, QString> out;
    while (query.next()) {
        try {
            // A NULL name reads as an empty text, while a missing or non-integer id skips the
            // product.
            out.insert(rec::reqInt(row, "id"), rec::textOrEmpty(row, "nom"));
        } catch (const RecordError& e) {
            sql::logSkippedRow(kLogName, row, e);
        }
    }
    sql::throwIfFailed(query);
    return out;
}

MontantsDB::Stocks MontantsDB::stocks(qint64 stockFaibleMax) const
{
    QSqlQuery query = sql::exec(m_db,
        QStringLiteral("SELECT COUNT(*), COALESCE(SUM(quantiteEnStock > 0), 0), "
                       "COALESCE(SUM(quantiteEnStock <= ?), 0) FROM produits"),
        { stockFaibleMax });
    Stocks s;
    // No row leaves every count at 0.
    if (query.next()) {
        s.produits = query.value(0).toLongLong();
        s.enStock = query.value(1).toLongLong();
        s.stockFaible = query.value(2).toLongLong();
    }
    sql::throwIfFailed(query);
    return s;
}

MontantsDB::Tableau MontantsDB::tableau(qint64 monthStart, qint64 monthEnd) const
{
    static const QString statement = QStringLiteral(
        "SELECT COUNT(CASE WHEN createdAt >= ? AND createdAt < ? THEN 1 END), COUNT(*), (SELECT COUNT(*) FROM categories), "
        "(SELECT COUNT(*) FROM fournisseurs) FROM clients");
    QSqlQuery query = sql::exec(m_db, statement, { monthStart, monthEnd });
    Tableau t;
    if (query.next()) {
        t.nouveauxClients = query.value(0).toLongLong();
        t.clients = query.value(1).toLongLong();
        t.categories = query.value(2).toLongLong();
        t.fournisseurs = query.value(3).toLongLong();
    }
    sql::throwIfFailed(query);
    return t;
}

qint64 MontantsDB::count(const QString& table) const
{
    // Table names cannot be bound, so the name is checked before it is put into the statement
    // text.
    sql::checkIdentifier(table);
    QSqlQuery query = sql::exec(m_db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    const qint64 n = query.next() ? query.value(0).toLongLong() : 0;
    sql::throwIfFailed(query);
    return n;
}

} // namespace velmora
