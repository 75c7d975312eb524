/*
 * Runs SQL through QSqlQuery with every value bound by position, and builds INSERT, UPDATE and
 * DELETE statements from maps of column names to values. Each helper goes through the
 * connection-taking exec. That exec rejects non-finite floating values before preparing, and it
 * turns any prepare or run failure into a thrown DatabaseError. The overloads without a connection
 * use the one a temporary DatabaseService returns. Table and column names are spliced into
 * statement text, so each passes through checkIdentifier first. RowInsert instead quotes the names
 * it is given and prepares its statement once, for repeated runs.
 */
#include "database/sql.h"

#include "database/database_error.h"
#include "database/database_service.h"
#include "records/record_support.h"

#include <QSqlError>
#include <QSqlRecord>

#include <cmath>

namespace velmora::sql {

namespace {
// NaN is stored as NULL and an infinity cannot be shown or summed: neither reads back as the
// number that was meant, so no statement binds one.
void checkFinite(const QVariant& v)
{
    // Only double and float variants are inspected; integers, strings and null values pass through
    // untouched.
    const int type = v.typeId();
    if (type != QMetaType::Double && type != QMetaType::Float)
        return;
    const double d = v.toDouble();
    // The message names the case: NaN when std::isnan holds, otherwise infini for either sign of
    // infinity.
    if (!std::isfinite(d))
        throw RecordError(QStringLiteral("Nombre invalide : %1 (seul un nombre fini peut être enregistré)")
                              .arg(std::isnan(d) ? QStringLiteral("NaN") : QStringLiteral("infini")));
}
} // namespace

// Accepts only ASCII letters, digits and underscores, so "users" or "vente_details" pass while "a
// b", "x;y" or an accented name throws. The same check guards table names, although the message
// says column.
void checkIdentifier(const QString& name)
{
    if (name.isEmpty())
        throw DatabaseError(QStringLiteral("Nom de colonne vide"));
    for (const QChar c : name) {
        // isLetterOrNumber alone would accept accented and other non-ASCII letters, hence the
        // extra bound on the code point.
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            throw DatabaseError(QStringLiteral("Nom de colonne invalide: %1").arg(name));
    }
}

QSqlQuery exec(const QSqlDatabase& db, const QString& statement, const QVariantList& binds)
{
    QSqlQuery query(db);
    // Forward-only mode lets the driver step through rows without caching them, so callers can
    // only move on with next(), never back.
    query.setForwardOnly(true);
    // Every value is checked before prepare, so a bad number throws before anything reaches the
    // engine.
    for (const QVariant& v : binds)
        checkFinite(v);
    if (!query.prepare(statement))
        throw DatabaseError::fromSql(query.lastError());
    // Values bind positionally in list order, matching the ? marks from left to right.
    for (const QVariant& v : binds)
        query.addBindValue(v);
    if (!query.exec())
        throw DatabaseError::fromSql(query.lastError());
    return query;
}

QSqlQuery exec(const QString& statement, const QVariantList& binds)
{
    // A temporary DatabaseService supplies the connection for each call.
    return exec(DatabaseService().database(), statement, binds);
}

QList<QVariantMap> selectMaps(const QString& statement, const QVariantList& binds)
{
    QSqlQuery query = exec(statement, binds);
    QList<QVariantMap> rows;
    // Field names are read once from the result record, so every row map is keyed by column name.
    // When two columns share a name, as with two id columns from a join, the later value
    // overwrites the earlier one in the map.
    const QSqlRecord rec = query.record();
    const int count = rec.count();
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names << rec.fieldName(i);
    while (query.next()) {
        QVariantMap row;
        for (int i = 0; i < count; ++i)
            row.insert(names.at(i), query.value(i));
        rows << row;
    }
    // An error while stepping ends the next() loop just as the end of rows does, so it is checked
    // here rather than returning a partial list.
    if (query.lastError().isValid())
        throw DatabaseError::fromSql(query.lastError());
    return rows;
}

QVariant scalar(const QString& statement, const QVariantList& binds)
{
    QSqlQuery query = exec(statement, binds);
    // An empty result and a NULL in the first column both come back as a null QVariant.
    if (!query.next())
        return {};
    return query.value(0);
}

qint64 insert(const QString& table, const QVariantMap& values)
{
    checkIdentifier(table);
    QStringList cols;
    QStringList marks;
    QVariantList binds;
    // Columns follow QVariantMap key order, which is sorted. The marks and binds are built in the
    // same loop, so each ? lines up with its value.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        checkIdentifier(it.key());
        cols << it.key();
        marks << QStringLiteral("?");
        binds << it.value();
    }
    // An empty map still inserts one row, with every column at its default.
    const QString statement = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                             : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                   .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    QSqlQuery query = exec(statement, binds);
    return query.lastInsertId().toLongLong();
}

int updateById(const QString& table, const QVariantMap& values, const QVariant& id)
{
    checkIdentifier(table);
    QStringList sets;
    QVariantList binds;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        checkIdentifier(it.key());
        sets << it.key() + QStringLiteral(" = ?");
        binds << it.value();
    }
    // With nothing to set, no statement runs and 0 is returned, even when a row with that id
    // exists.
    if (sets.isEmpty())
        return 0;
    // The id is bound last because its ? follows all the SET marks.
    binds << id;
    QSqlQuery query = exec(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(table, sets.join(QStringLiteral(", "))), binds);
    return query.numRowsAffected();
}

int deleteById(const QString& table, const QVariant& id)
{
    checkIdentifier(table);
    QSqlQuery query = exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), { id });
    return query.numRowsAffected();
}

bool tableExists(const QSqlDatabase& db, const QString& table)
{
    // Both the type and the name are bound, so no identifier check is needed here. A view or an
    // index with that name does not count as a table.
    QSqlQuery query = exec(
        db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name = ?"), { QStringLiteral("table"), table });
    return query.next();
}

QStringList columnNames(const QSqlDatabase& db, const QString& table)
{
    checkIdentifier(table);
    QSqlQuery query = exec(db, QStringLiteral("PRAGMA table_info(%1)").arg(table));
    QStringList names;
    while (query.next())
        names << query.value(1).toString();
    return names;
}

RowInsert::RowInsert(const QSqlDatabase& db, const QString& table, const QStringList& columns, qsizetype rows)
    : m_query(db)
{
    QString text;
    if (columns.isEmpty()) {
        // Without columns the rows count is not used, and each run inserts a single row.
        text = QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(table);
    } else {
        QStringList quoted;
        for (const QString& c : columns)
            quoted << QLatin1Char('"') + c + QLatin1Char('"');
        const QString marks
            = QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        // For rows = 3 and columns a and b the text reads INSERT INTO "t" ("a","b") VALUES
        // (?,?),(?,?),(?,?), so a caller binds six values, row by row, at indexes 0 to 5.
        text = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES %3")
                   .arg(table, quoted.join(QLatin1Char(',')), QStringList(rows, marks).join(QLatin1Char(',')));
    }
    // Preparing once in the constructor lets exec and insert reuse the same compiled statement.
    if (!m_query.prepare(text))
        throw DatabaseError::fromSql(m_query.lastError());
}

bool RowInsert::exec(QString* error)
{
    // Reports failure through the out-parameter instead of throwing, so a bulk loop can record the
    // message and carry on.
    if (m_query.exec())
        return true;
    *error = DatabaseError::fromSql(m_query.lastError()).message();
    return false;
}

qint64 RowInsert::insert(std::initializer_list<QVariant> values)
{
    // Values bind by index from 0 in list order, so they must follow the column order given to the
    // constructor.
    int i = 0;
    for (const QVariant& v : values)
        m_query.bindValue(i++, v);
    if (!m_query.exec())
        throw DatabaseError::fromSql(m_query.lastError());
    return m_query.lastInsertId().toLongLong();
}

} // namespace velmora::sql
