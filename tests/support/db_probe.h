#pragma once

#include <QString>
#include <QStringList>

namespace velmora::test {

// Every row of the given tables (ordered by id), as text: equal snapshots mean nothing changed.
QString snapshot(const QStringList& tables
    = { QStringLiteral("produits"), QStringLiteral("ventes"), QStringLiteral("vente_details"), QStringLiteral("payments") });

qint64 rowCount(const QString& table);
qint64 stockOf(qint64 produitId);

// Makes every statement matching "event" (e.g. "BEFORE INSERT ON vente_details") fail with
// the message "boom" until dropFailure().
void injectFailure(const QString& event);
void dropFailure();

} // namespace velmora::test
