/*
 * Builds a text dump of tables read through a given connection, so two dumps compare equal only
 * when the rows, the type of each value and, when asked for, the schema match.
 */
#include "support/db_snapshot.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace velmora::test {

QString tableSnapshot(QSqlDatabase db, const QStringList& tables, bool withSchema)
{
    QStringList out;
    for (const QString& table : tables) {
        QSqlQuery q(db);
        // LIMIT 0 fetches no rows but still yields the column names; a missing table gives an
        // empty record and is reported as absente.
        q.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table));
        const QSqlRecord rec = q.record();
        QStringList columns;
        for (int i = 0; i < rec.count(); ++i)
            columns << QStringLiteral("quote(%1)").arg(rec.fieldName(i));
        if (columns.isEmpty()) {
            out << table + QStringLiteral(": absente");
            continue;
        }
        QSqlQuery rows(db);
        rows.setForwardOnly(true);
        // Each column is wrapped in quote(), e.g. SELECT quote(id),quote(nom) FROM produits, so
        // text keeps its quotes and NULL prints as NULL.
        rows.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(columns.join(QLatin1Char(',')), table));
        while (rows.next()) {
            QStringList values;
            for (int i = 0; i < columns.size(); ++i)
                values << rows.value(i).toString();
            out << table + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    }
    if (withSchema) {
        QSqlQuery schema(db);
        // Ordering by name keeps the schema lines in a stable order from one dump to the next.
        schema.exec(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name"));
        while (schema.next())
            out << schema.value(0).toString();
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace velmora::test
