/*
 * Reads and alters the database behind the sql helpers for tests: text dumps of tables, row
 * counts, one product's stock, and a trigger that makes chosen statements abort.
 */
#include "support/db_probe.h"

#include "database/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace velmora::test {

QString snapshot(const QStringList& tables)
{
    QStringList out;
    for (const QString& table : tables) {
        // Table names are pasted into the statement text, since SQL placeholders cannot stand for
        // identifiers, so each name passes checkIdentifier first.
        sql::checkIdentifier(table);
        QSqlQuery q = sql::exec(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out << table + QLatin1Char(':') + cells.join(QLatin1Char(','));
        }
    }
    return out.join(QLatin1Char('\n'));
}

qint64 rowCount(const QString& table)
{
    sql::checkIdentifier(table);
    return sql::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

qint64 stockOf(qint64 produitId)
{
    return sql::scalar(QStringLiteral("SELECT quantiteEnStock FROM produits WHERE id = ?"), { produitId }).toLongLong();
}

void injectFailure(const QString& event)
{
    // The trigger's name is fixed, which is how dropFailure finds it; event is inserted into the
    // statement as given.
    sql::exec(QStringLiteral("CREATE TRIGGER test_failure %1 BEGIN SELECT RAISE(ABORT, 'boom'); END").arg(event));
}

void dropFailure() { sql::exec(QStringLiteral("DROP TRIGGER IF EXISTS test_failure")); }

} // namespace velmora::test
