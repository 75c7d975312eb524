/*
 * Reads from the database what a till closing adds up, and stores the closings themselves. journee
 * runs up to three queries over the half-open range [fromMs, toMs): sales and payments are
 * narrowed to one cashier when userId is not 0, and expenses are read only for every cashier. Any
 * amount that cannot be read throws DatabaseError, so a closing is never built from part of a day.
 * getCloture and getAllClotures read stored closings, and createIfAbsent writes one only when none
 * exists for that day and cashier. caissiers lists the accounts to choose a cashier from.
 */
#include "sales/cloture_db.h"

#include "database/database_error.h"
#include "database/database_service.h"
#include "database/query_row.h"
#include "database/sql.h"

#include <algorithm>

namespace velmora {

namespace {

// Reads column as a double. A failed conversion or a null value both throw, so a missing amount is
// never counted as 0.
double number(const QSqlQuery& q, int column, const QString& table)
{
    bool ok = false;
    const double v = q.value(column).toDouble(&ok);
    if (!ok || q.value(column).isNull())
        throw DatabaseError(QStringLiteral("%1: montant illisible (id %2)").arg(table, q.value(0).toString()));
    return v;
}

} // namespace

sales::JourneeCaisse ClotureDB::journee(qint64 fromMs, qint64 toMs, qint64 userId) const
{
    sales::JourneeCaisse out;
    // The same filter is appended to the sales and the payments queries, and userId is bound after
    // the two times, which follows the order of the placeholders.
    const QString byUser = userId == 0 ? QString() : QStringLiteral(" AND userId = ?");
    QVariantList binds { fromMs, toMs };
    if (userId != 0)
        binds << userId;

    QSqlQuery v
        = sql::exec(QStringLiteral("SELECT id, total FROM ventes WHERE date >= ? AND date < ?") + byUser + " ORDER BY id", binds);
    while (v.next())
        out.ventes.append({ v.value(0).toLongLong(), number(v, 1, QStringLiteral("ventes")) });
    sql::throwIfFailed(v);

    QSqlQuery p = sql::exec(
        QStringLiteral("SELECT id, amount, note FROM payments WHERE createdAt >= ? AND createdAt < ?") + byUser + " ORDER BY id",
        binds);
    while (p.next())
        out.paiements.append({ p.value(0).toLongLong(), number(p, 1, QStringLiteral("payments")),
            p.value(2).isNull() ? std::nullopt : std::optional<QString>(p.value(2).toString()) });
    sql::throwIfFailed(p);

    // Expenses carry no cashier to filter on, so only the closing for every cashier (userId 0)
    // includes them.
    if (userId == 0) {
        QSqlQuery d = sql::exec(
            QStringLiteral("SELECT id, montant FROM depenses WHERE date >= ? AND date < ? ORDER BY id"), { fromMs, toMs });
        while (d.next())
            out.depenses.append(number(d, 1, QStringLiteral("depenses")));
        sql::throwIfFailed(d);
    }
    return out;
}

std::optional<Cloture> ClotureDB::getCloture(const QString& jour, qint64 userId) const
{
    // BadRows::Fail here, where getAllClotures uses Skip: a stored closing that cannot be read is
    // not reported as absent.
    const QList<Cloture> found
        = sql::selectRecords<Cloture>(QStringLiteral("SELECT * FROM clotures WHERE jour = ? AND userId = ?"), { jour, userId },
            BadRows::Fail, QStringLiteral("ClotureDB"));
    return found.isEmpty() ? std::nullopt : std::optional<Cloture>(found.first());
}

QList<Cloture> ClotureDB::getAllClotures() const
{
    return sql::selectRecords<Cloture>(
        QStringLiteral("SELECT * FROM clotures ORDER BY id"), {}, BadRows::Skip, QStringLiteral("ClotureDB"));
}

std::optional<qint64> ClotureDB::createIfAbsent(const Cloture& cloture) const
{
    // The count and the insert run in one transaction, so the check and the write apply to the
    // same state of the table.
    return DatabaseService::transaction([&]() -> std::optional<qint64> {
        if (sql::scalar(
                QStringLiteral("SELECT COUNT(*) FROM clotures WHERE jour = ? AND userId = ?"), { cloture.jour, cloture.userId })
                .toLongLong()
            > 0)
            return std::nullopt;
        Cloture c = cloture;
        // The id is cleared so that the insert assigns a new one, whatever id the caller's value
        // held.
        c.id.reset();
        return sql::insert(tableName, c.toMap());
    });
}

QList<QPair<qint64, QString>> ClotureDB::caissiers() const
{
    QSqlQuery q = sql::exec(QStringLiteral("SELECT id, nomComplet, username FROM users ORDER BY id"));
    QList<QPair<qint64, QString>> out;
    while (q.next()) {
        // A name that is blank or only spaces falls back to the login.
        const QString nom = q.value(1).toString().trimmed();
        out.append({ q.value(0).toLongLong(), nom.isEmpty() ? q.value(2).toString() : nom });
    }
    sql::throwIfFailed(q);
    // Names are compared by the locale, and equal names are ordered by id. For example, two
    // accounts named "Awa" with ids 7 and 3 come out as 3 then 7.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        const int c = QString::localeAwareCompare(a.second, b.second);
        return c != 0 ? c < 0 : a.first < b.first;
    });
    return out;
}

} // namespace velmora
