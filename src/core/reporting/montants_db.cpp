#include "reporting/montants_db.h"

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
    return readAll<VenteMontant>(
        QStringLiteral("SELECT id, clientId, date, total FROM ventes ORDER BY id"), [](const rec::Row& r) {
            return VenteMontant { rec::reqInt(r, "id"), rec::optInt(r, "clientId").value_or(0), rec::reqInt(r, "date"),
                rec::reqNumber(r, "total") };
        });
}

std::vector<MontantsDB::LigneVendue> MontantsDB::lignesVendues() const
{
    // The largest read of the reports (several lines per sale): the columns are read by position
    // and checked as the records check them.
    QSqlQuery query
        = sql::exec(QStringLiteral("SELECT venteId, produitId, quantite, prixUnitaire, total FROM vente_details ORDER BY id"));
    std::vector<LigneVendue> out;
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
    while (query.next())
        out.push_back({ integer(0, "venteId"), integer(1, "produitId"), integer(2, "quantite"), number(3, "prixUnitaire"),
            number(4, "total") });
    sql::throwIfFailed(query);
    return out;
}

std::vector<MontantsDB::EntreeStock> MontantsDB::entreesStock() const
{
    return readAll<EntreeStock>(
        QStringLiteral("SELECT produitId, quantite, prixUnitaire, dateEntree FROM stocks ORDER BY id"), [](const rec::Row& r) {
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

std::vector<MontantsDB::VenteDue> MontantsDB::ventesDues() const
{
    // One pass over the sales in id order, each joined to its payments through their index.
    static const QString statement = QStringLiteral(
        "SELECT v.id, v.clientId, v.total, SUM(p.amount) AS paye, COALESCE(MAX(p.amount <> ROUND(p.amount)), 0) AS fraction "
        "FROM ventes v LEFT JOIN payments p ON p.venteId = v.id GROUP BY v.id "
        "HAVING fraction = 1 OR v.total - COALESCE(paye, 0) > 0 ORDER BY v.id");
    QSqlQuery query = sql::exec(statement);
    std::vector<VenteDue> out;
    QHash<qint64, size_t> exact; // sales whose payments are added here
    while (query.next()) {
        VenteDue v { query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toDouble(), std::nullopt };
        if (!query.value(3).isNull())
            v.paye = query.value(3).toDouble();
        if (query.value(4).toLongLong() != 0) {
            exact.insert(v.id, out.size());
            v.paye = 0.0;
        }
        out.push_back(v);
    }
    sql::throwIfFailed(query);
    if (exact.isEmpty())
        return out;
    QSqlQuery payments = sql::exec(
        QStringLiteral("SELECT venteId, amount FROM payments WHERE venteId IN (SELECT venteId FROM payments GROUP BY venteId "
                       "HAVING MAX(amount <> ROUND(amount)) = 1) ORDER BY venteId, id"));
    while (payments.next()) {
        const auto it = exact.constFind(payments.value(0).toLongLong());
        if (it != exact.constEnd())
            *out[*it].paye += payments.value(1).toDouble();
    }
    sql::throwIfFailed(payments);
    return out;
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

MontantsDB::Stocks MontantsDB::stocks(qint64 stockFaibleMax) const
{
    QSqlQuery query = sql::exec(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(quantiteEnStock > 0), 0), "
                                               "COALESCE(SUM(quantiteEnStock <= ?), 0) FROM produits"),
        { stockFaibleMax });
    Stocks s;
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
    static const QString statement
        = QStringLiteral("SELECT v.jour, v.mois, d.jour, d.mois, c.nouveaux, c.total, "
                         "(SELECT COUNT(*) FROM categories), (SELECT COUNT(*) FROM fournisseurs) FROM "
                         "(SELECT TOTAL(CASE WHEN date >= ? AND date < ? THEN total END) AS jour, "
                         "TOTAL(CASE WHEN date >= ? AND date < ? THEN total END) AS mois FROM ventes) AS v, "
                         "(SELECT TOTAL(CASE WHEN date >= ? AND date < ? THEN montant END) AS jour, "
                         "TOTAL(CASE WHEN date >= ? AND date < ? THEN montant END) AS mois FROM depenses) AS d, "
                         "(SELECT COUNT(CASE WHEN createdAt >= ? AND createdAt < ? THEN 1 END) AS nouveaux, "
                         "COUNT(*) AS total FROM clients) AS c");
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
    sql::checkIdentifier(table);
    return sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

} // namespace velmora
