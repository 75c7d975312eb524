/*
 * Product storage on the produits table: whole-table reads, lookups by lists of ids, a
 * maker's-code check and single-row writes. The id lookups share forIds, which splits the list
 * into chunks of bound placeholders and hands each result row to a callback; an empty list runs no
 * query at all. Query failures are raised by sql::throwIfFailed once the rows have been read.
 */
#include "catalogue/produit_db.h"

#include "database/query_row.h"
#include "database/schema.h"
#include "database/sql.h"

#include <functional>

namespace velmora {

void ProduitDB::createTable(QSqlDatabase& db) const { sql::exec(db, schema::produits()); }

QList<Produit> ProduitDB::getAllProduits() const
{
    // Rows that cannot be read as a Produit are skipped rather than failing the whole list.
    return sql::selectRecords<Produit>(QStringLiteral("SELECT * FROM produits"), {}, BadRows::Skip, QStringLiteral("ProduitDB"));
}

namespace {

// Runs "SELECT {columns} FROM produits WHERE id IN (…)" over ids in chunks, each row to take.
void forIds(const QList<qint64>& ids, const QString& columns, const std::function<void(const QSqlQuery&)>& take)
{
    constexpr int kChunk = 500; // well under SQLite's limit on bound values
    for (qsizetype start = 0; start < ids.size(); start += kChunk) {
        // The last chunk may be shorter: 1,203 ids give chunks of 500, 500 and 203, each with its
        // own query.
        const QList<qint64> chunk = ids.mid(start, kChunk);
        QVariantList binds;
        binds.reserve(chunk.size());
        for (qint64 id : chunk)
            binds << id;
        // One "?" per id in the chunk, joined as "?,?,?" to match the bound values one for one.
        QStringList marks(chunk.size(), QStringLiteral("?"));
        QSqlQuery q = sql::exec(
            QStringLiteral("SELECT %1 FROM produits WHERE id IN (%2)").arg(columns, marks.join(QLatin1Char(','))), binds);
        while (q.next())
            take(q);
        sql::throwIfFailed(q);
    }
}

} // namespace

QSet<qint64> ProduitDB::existingIds(const QList<qint64>& ids) const
{
    QSet<qint64> out;
    forIds(ids, QStringLiteral("id"), [&out](const QSqlQuery& q) { out.insert(q.value(0).toLongLong()); });
    return out;
}

QHash<qint64, QString> ProduitDB::noms(const QList<qint64>& ids) const
{
    QHash<qint64, QString> out;
    forIds(ids, QStringLiteral("id, nom"),
        [&out](const QSqlQuery& q) { out.insert(q.value(0).toLongLong(), q.value(1).toString()); });
    return out;
}

std::optional<QString> ProduitDB::nomParCodeBarres(const QString& code, std::optional<qint64> except) const
{
    // IS NOT compares NULL as a value: with no except the bound NULL makes the test true for every
    // row, so any product holding the code is found; with except, that product is left out.
    QSqlQuery q = sql::exec(QStringLiteral("SELECT nom FROM produits WHERE codeBarres = ? AND id IS NOT ? LIMIT 1"),
        { code, except ? QVariant(*except) : QVariant() });
    std::optional<QString> nom;
    if (q.next())
        nom = q.value(0).toString();
    sql::throwIfFailed(q);
    return nom;
}

qint64 ProduitDB::create(const Produit& produit) const { return sql::insert(tableName, produit.toMap()); }

int ProduitDB::update(const Produit& produit) const
{
    // A product without an id binds NULL as the key.
    return sql::updateById(tableName, produit.toMap(), produit.id ? QVariant(*produit.id) : QVariant());
}

int ProduitDB::remove(qint64 id) const { return sql::deleteById(tableName, id); }

} // namespace velmora
