#pragma once

#include "reporting/period.h"

#include <QDateTime>

namespace velmora::reporting {

// A stock entry of this quantity or less counts as low stock.
inline constexpr qint64 kStockFaibleMax = 10;

// The windows of the dashboard, taken from one reading of the clock (local time).
struct DashboardWindows {
    qint64 dayStartMs = 0; // 00:00 today, inclusive
    qint64 dayEndMs = 0; // 00:00 tomorrow, exclusive
    PeriodWindow month; // from the first to the last day of the month
};
DashboardWindows dashboardWindows(const QDateTime& now);

// The dashboard's figures. Its three product cards show the one product count.
struct DashboardFigures {
    double ventesJour = 0;
    double depensesJour = 0;
    qint64 stockFaible = 0;
    qint64 produits = 0;
    double ventesMois = 0;
    double depensesMois = 0;
    qint64 nouveauxClients = 0;
    qint64 categories = 0;
    qint64 clients = 0;
    qint64 fournisseurs = 0;
};

// Every figure from one aggregate statement over the shared database (one scan per table).
// Throws DatabaseError.
DashboardFigures readDashboardFigures(const QDateTime& now);

} // namespace velmora::reporting
