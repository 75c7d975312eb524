#include "reporting/dashboard_figures.h"

#include "reporting/inventaire.h"
#include "reporting/montants_db.h"

namespace velmora::reporting {

sales::Creances chargerCreances()
{
    QList<sales::VenteDue> dues;
    sales::PaidAmounts paid;
    for (const MontantsDB::VenteDue& v : MontantsDB().ventesDues()) {
        dues.append({ v.id, v.clientId, v.total });
        if (v.paye)
            paid.insert(v.id, *v.paye);
    }
    return sales::creances(dues, paid);
}

DashboardFigures readDashboardFigures(const QDateTime& now)
{
    const PeriodMs day(Period::day(now.date()));
    const PeriodMs month(Period::month(now.date()));
    const MontantsDB db;
    const MontantsDB::Tableau t = db.tableau(day.start, day.end, month.start, month.end);
    DashboardFigures f;
    f.ventesJour = t.ventesJour;
    f.ventesMois = t.ventesMois;
    f.depensesJour = t.depensesJour;
    f.depensesMois = t.depensesMois;
    f.nouveauxClients = t.nouveauxClients;
    f.clients = t.clients;
    f.categories = t.categories;
    f.fournisseurs = t.fournisseurs;
    const Inventaire stock = chargerInventaire();
    f.produits = stock.produits;
    f.produitsEnStock = stock.enStock;
    f.stockFaible = stock.stockFaible;
    f.creances = chargerCreances();
    return f;
}

} // namespace velmora::reporting
