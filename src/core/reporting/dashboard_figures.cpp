#include "reporting/dashboard_figures.h"

#include "database/montants_db.h"
#include "database/payment_db.h"
#include "reporting/inventaire.h"

namespace velmora::reporting {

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
    QList<sales::VenteDue> dues;
    for (const MontantsDB::VenteMontant& v : db.ventes())
        dues.append({ v.id, v.clientId, v.total });
    f.creances = sales::creances(dues, PaymentDB().getPaidAmountsByVente());
    return f;
}

} // namespace velmora::reporting
