#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace velmora::test {

// Every row of the given tables ordered by id, one line per row, each value shown by SQLite's
// quote() so that 5 and 5.0 or '5' differ; with withSchema, the statements of the schema too.
QString tableSnapshot(QSqlDatabase db, const QStringList& tables, bool withSchema = false);

} // namespace velmora::test
