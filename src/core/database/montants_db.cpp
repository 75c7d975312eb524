/*
 * Gives the report code narrow read-only results: row lists for sales, sold lines, stock entries
 * and expenses, a product id-to-name map, and single-row totals worked out by SQLite. Each read
 * runs on the shared connection through sql::exec and builds plain structs from named columns with
 * the rec helpers. After reading, each method except count calls sql::throwIfFailed, so an error
 * that shows up while stepping through the rows is not taken for an empty result.
 */
#include "database/montants_db.h"

#include "database/query_row.h"
#include "database/sql.h"

namespace velmora {

namespace {

// Runs the statement and appends read(row) for each row.
template <typename T, typename Read> std::vector<T> readAll(const QString& statement, Read read)
{
    // The QueryRow is built once over the query and read again after each next(), so read() always
    // sees the current row.
    QSqlQuery query = sql::exec(statement);
    const sql::QueryRow row(query);
    std::vector<T> out;
    while (query.next())
        out.push_back(read(row));
    // Checked after the loop so that an error partway through the rows surfaces instead of a short
    // list.
    sql::throwIfFailed(query);
    return out;
}

} // namespace

std::vector<MontantsDB::VenteMontant> MontantsDB::ventes() const
{
    return readAll<VenteMontant>(
        QStringLiteral("SELECT id, clientId, date, total FROM ventes ORDER BY id"), [](const rec::Row& r) {
            // A sale without a client gets clientId 0 here rather than being left out.
            return VenteMontant { rec::reqInt(r, "id"), rec::optInt(r, "clientId").value_or(0), rec::reqInt(r, "date"),
                rec::reqNumber(r, "total") };
        });
}

std::vector<MontantsDB::LigneVendue> MontantsDB::lignesVendues() const
{
    return readAll<LigneVendue>(
        QStringLiteral("SELECT venteId, produitId, quantite, prixUnitaire, total FROM vente_details ORDER BY id"),
        [](const rec::Row& r) {
            return LigneVendue { rec::reqInt(r, "venteId"), rec::reqInt(r, "produitId"), rec::reqInt(r, "quantite"),
                rec::reqNumber(r, "prixUnitaire"), rec::reqNumber(r, "total") };
        });
}

std::vector<MontantsDB::EntreeStock> MontantsDB::entreesStock() const
{
    return readAll<EntreeStock>(
        QStringLiteral("SELECT produitId, quantite, prixUnitaire, dateEntree FROM stocks ORDER BY id"), [](const rec::Row& r) {
            // A stock entry without a dateEntree gets an empty string.
            return EntreeStock { rec::reqInt(r, "produitId"), rec::reqInt(r, "quantite"), rec::reqInt(r, "prixUnitaire"),
                rec::optText(r, "dateEntree").value_or(QString()) };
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
    // Duplicate ids would keep only the last name read, since insert replaces an existing key.
    while (query.next())
        out.insert(rec::reqInt(row, "id"), rec::reqText(row, "nom"));
    sql::throwIfFailed(query);
    return out;
}

MontantsDB::Stocks MontantsDB::stocks(qint64 stockFaibleMax) const
{
    // A comparison in SQLite yields 0 or 1, so SUM of it counts the matching rows; COALESCE gives
    // 0 instead of NULL when produits is empty. Example: quantities 0, 5 and 12 with
    // stockFaibleMax 10 give produits 3, enStock 2 and stockFaible 2.
    QSqlQuery query = sql::exec(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(quantiteEnStock > 0), 0), "
                                               "COALESCE(SUM(quantiteEnStock <= ?), 0) FROM produits"),
        { stockFaibleMax });
    Stocks s;
    // Without a row the struct keeps its zero defaults.
    if (query.next()) {
        s.produits = query.value(0).toLongLong();
        s.enStock = query.value(1).toLongLong();
        s.stockFaible = query.value(2).toLongLong();
    }
    sql::throwIfFailed(query);
    return s;
}

MontantsDB::Tableau MontantsDB::tableau(qint64 dayStart, qint64 dayEnd, qint64 monthStart, qint64 monthEnd) const
{
    // Three one-row subqueries joined together return all the figures in a single row. TOTAL
    // yields 0.0 instead of NULL when no row matches, and each range is half-open: start included,
    // end excluded.
    static const QString statement
        = QStringLiteral("SELECT v.jour, v.mois, d.jour, d.mois, c.nouveaux, c.total, "
                         "(SELECT COUNT(*) FROM categories), (SELECT COUNT(*) FROM fournisseurs) FROM "
                         "(SELECT TOTAL(CASE WHEN date >= ? AND date < ? THEN total END) AS jour, "
                         "TOTAL(CASE WHEN date >= ? AND date < ? THEN total END) AS mois FROM ventes) AS v, "
                         "(SELECT TOTAL(CASE WHEN date >= ? AND date < ? THEN montant END) AS jour, "
                         "TOTAL(CASE WHEN date >= ? AND date < ? THEN montant END) AS mois FROM depenses) AS d, "
                         "(SELECT COUNT(CASE WHEN createdAt >= ? AND createdAt < ? THEN 1 END) AS nouveaux, "
                         "COUNT(*) AS total FROM clients) AS c");
    // The ten binds follow the placeholders in order: sales day and month, expenses day and month,
    // then the month range alone for new clients.
    QSqlQuery query = sql::exec(
        statement, { dayStart, dayEnd, monthStart, monthEnd, dayStart, dayEnd, monthStart, monthEnd, monthStart, monthEnd });
    Tableau t;
    if (query.next()) {
        t.ventesJour = query.value(0).toDouble();
        t.ventesMois = query.value(1).toDouble();
        t.depensesJour = query.value(2).toDouble();
        t.depensesMois = query.value(3).toDouble();
        t.nouveauxClients = query.value(4).toLongLong();
        t.clients = query.value(5).toLongLong();
        t.categories = query.value(6).toLongLong();
        t.fournisseurs = query.value(7).toLongLong();
    }
    sql::throwIfFailed(query);
    return t;
}

qint64 MontantsDB::count(const QString& table) const
{
    // A table name cannot be a bound parameter, so the name is checked before it is pasted into
    // the statement.
    sql::checkIdentifier(table);
    return sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

} // namespace velmora
