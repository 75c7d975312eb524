#pragma once

#include "reporting/period.h"
#include "sales/balance.h"

#include <QDateTime>

namespace velmora::reporting {

// The dashboard's figures: the calendar day and month of now (local time), the stock counted
// by the shared rules (products in stock and products in low stock), the table sizes, and what
// clients owe.
struct DashboardFigures {
    double ventesJour = 0;
    double depensesJour = 0;
    qint64 stockFaible = 0; // products with 10 or fewer in stock
    qint64 produitsEnStock = 0; // products with more than 0 in stock
    qint64 produits = 0;
    double ventesMois = 0;
    double depensesMois = 0;
    qint64 nouveauxClients = 0;
    qint64 categories = 0;
    qint64 clients = 0;
    qint64 fournisseurs = 0;
    sales::Creances creances;
};

// What clients owe, from the sales register's owing sales: the same figure as sales::creances
// over every sale and payment. Throws DatabaseError.
sales::Creances chargerCreances();

// The day's and month's sums from the reports' kept sums (the same as the statistics'), the
// counts by aggregate statements and what clients owe. Throws DatabaseError.
DashboardFigures readDashboardFigures(const QDateTime& now);

} // namespace velmora::reporting
