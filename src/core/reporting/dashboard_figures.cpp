#include "reporting/dashboard_figures.h"

#include "database/database_error.h"
#include "database/sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velmora::reporting {

DashboardWindows dashboardWindows(const QDateTime& now)
{
    const QDate today = now.date();
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate monthLastDay(today.year(), today.month(), today.daysInMonth());
    DashboardWindows w;
    w.dayStartMs = today.startOfDay().toMSecsSinceEpoch();
    w.dayEndMs = today.addDays(1).startOfDay().toMSecsSinceEpoch();
    w.month = PeriodWindow::around(monthStart.startOfDay(), monthLastDay.startOfDay());
    return w;
}

DashboardFigures readDashboardFigures(const QDateTime& now)
{
    const DashboardWindows w = dashboardWindows(now);
    // A date truncated to its day equals today exactly when it lies in [today, tomorrow).
    static const QString statement
        = QStringLiteral("SELECT v.jour, v.mois, d.jour, d.mois, c.nouveaux, c.total, "
                         "(SELECT COUNT(*) FROM stocks WHERE quantite <= ?), (SELECT COUNT(*) FROM produits), "
                         "(SELECT COUNT(*) FROM categories), (SELECT COUNT(*) FROM fournisseurs) FROM "
                         "(SELECT TOTAL(CASE WHEN date >= ? AND date < ? THEN total END) AS jour, "
                         "TOTAL(CASE WHEN date > ? AND date < ? THEN total END) AS mois FROM ventes) AS v, "
                         "(SELECT TOTAL(CASE WHEN date >= ? AND date < ? THEN montant END) AS jour, "
                         "TOTAL(CASE WHEN date > ? AND date < ? THEN montant END) AS mois FROM depenses) AS d, "
                         "(SELECT COUNT(CASE WHEN createdAt > ? AND createdAt < ? THEN 1 END) AS nouveaux, COUNT(*) AS total "
                         "FROM clients) AS c");
    const QVariantList binds { kStockFaibleMax, w.dayStartMs, w.dayEndMs, w.month.afterMs, w.month.beforeMs, w.dayStartMs,
        w.dayEndMs, w.month.afterMs, w.month.beforeMs, w.month.afterMs, w.month.beforeMs };
    QSqlQuery query = sql::exec(statement, binds);
    DashboardFigures f;
    if (!query.next())
        throw DatabaseError(query.lastError().text());
    f.ventesJour = query.value(0).toDouble();
    f.ventesMois = query.value(1).toDouble();
    f.depensesJour = query.value(2).toDouble();
    f.depensesMois = query.value(3).toDouble();
    f.nouveauxClients = query.value(4).toLongLong();
    f.clients = query.value(5).toLongLong();
    f.stockFaible = query.value(6).toLongLong();
    f.produits = query.value(7).toLongLong();
    f.categories = query.value(8).toLongLong();
    f.fournisseurs = query.value(9).toLongLong();
    return f;
}

} // namespace velmora::reporting
