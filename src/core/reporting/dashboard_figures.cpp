/*
 * Gathers the dashboard's figures from the day and month bounds of now: their sales and expense
 * sums from RegistreActiviteDB, and the month's new clients and table counts from
 * MontantsDB::tableau. The stock counts come from chargerInventaire and the debts from
 * chargerCreances. The sums and counts share one database handle, while chargerInventaire reads
 * through its own MontantsDB.
 */
#include "reporting/dashboard_figures.h"

#include "database/database_service.h"
#include "reporting/inventaire.h"
#include "reporting/montants_db.h"
#include "reporting/registre_activite_db.h"
#include "sales/sales_service.h"

namespace velmora::reporting {

sales::Creances chargerCreances() { return sales::loadCreances(); }

DashboardFigures readDashboardFigures(const QDateTime& now)
{
    const PeriodMs day(Period::day(now.date()));
    const PeriodMs month(Period::month(now.date()));
    const QSqlDatabase db = DatabaseService().database();
    // Both sums come from the kept sums rather than from an Activite built from every sale.
    const SourceActivite::Sommes jour = RegistreActiviteDB::sommes(db, day.start, day.end);
    const SourceActivite::Sommes mois = RegistreActiviteDB::sommes(db, month.start, month.end);
    const MontantsDB::Tableau t = MontantsDB(db).tableau(month.start, month.end);
    DashboardFigures f;
    f.ventesJour = jour.ventes;
    f.ventesMois = mois.ventes;
    f.depensesJour = jour.depenses;
    f.depensesMois = mois.depenses;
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
