/*
 * Thin entry points for the sales screens: each call builds a fresh per-table accessor (VenteDB,
 * PaymentDB, ClientDB, ClotureDB) or hands the connection from DatabaseService to the register
 * readers, so no state is kept between calls. Register reads use the readers' default upToDate, so
 * queued sales are brought up to date before each count, page or figure set. The day's closing is
 * the one place with logic: it picks between a recorded closing and figures computed from that
 * day's records.
 */
#include "sales/sales_service.h"

#include "database/database_service.h"
#include "database/save_record.h"
#include "reporting/period.h"
#include "sales/client_db.h"
#include "sales/cloture_db.h"
#include "sales/payment_db.h"
#include "sales/registre_ventes_db.h"
#include "sales/vente_db.h"

namespace velmora::sales {

QList<Vente> loadVentes() { return VenteDB().getAllVentes(); }
QList<Vente> loadVentesOfClient(qint64 clientId) { return VenteDB().getVentesByClientId(clientId); }
QList<VenteDetail> loadVenteDetails(qint64 venteId) { return VenteDB().getDetailsForVente(venteId); }
PaidAmounts loadPaidAmounts() { return PaymentDB().getPaidAmountsByVente(); }
void deleteVente(qint64 id) { VenteDB().deleteVente(id); }

int countRegister(const RegisterFilter& filter)
{
    // The number of rows depends only on the filter, so a fixed sort (date, descending) is passed
    // and never affects the result.
    return RegistreVentesDB::count(DatabaseService().database(), { filter, VenteSort::Date, false });
}

QList<RegisterRow> registerPage(const RegisterFilter& filter, VenteSort sort, bool ascending, int offset, int limit)
{
    // The default upToDate applies, so the sales queued by triggers are brought up to date before
    // the page is read.
    return RegistreVentesDB::page(DatabaseService().database(), { filter, sort, ascending }, offset, limit);
}

RegisterFigures registerFigures(const QDateTime& now) { return RegistreVentesDB::figures(DatabaseService().database(), now); }

int countPayments(const PaymentFilter& filter)
{
    return RegistrePaiementsDB::count(DatabaseService().database(), { filter, PaymentSort::CreatedAt, false });
}

QList<PaymentRow> paymentPage(const PaymentFilter& filter, PaymentSort sort, bool ascending, int offset, int limit)
{
    return RegistrePaiementsDB::page(DatabaseService().database(), { filter, sort, ascending }, offset, limit);
}

PaymentFigures paymentFigures(const PaymentFilter& filter, PaymentSort sort, bool ascending, int* pending)
{
    // Sort and direction are passed because the total is added in the order listed, so the sort
    // can change the last digits of a floating sum.
    return RegistrePaiementsDB::figures(DatabaseService().database(), { filter, sort, ascending }, pending);
}

Creances loadCreances() { return RegistrePaiementsDB::creances(DatabaseService().database()); }
SaleBalance loadSaleBalance(qint64 venteId) { return RegistrePaiementsDB::saleBalance(DatabaseService().database(), venteId); }
int countOpenSales(const QString& query) { return RegistrePaiementsDB::countOpenSales(DatabaseService().database(), query); }

QList<SaleBalance> loadOpenSales(const QString& query, int offset, int limit)
{
    return RegistrePaiementsDB::openSales(DatabaseService().database(), query, offset, limit);
}

QList<Payment> loadPayments() { return PaymentDB().getAllPayments(); }
void savePayment(const Payment& payment, std::optional<qint64> userId)
{
    // With an id the payment is updated through saveRecord and userId is not used; userId is only
    // recorded when the payment is created.
    if (payment.id)
        saveRecord<PaymentDB>(payment);
    else
        PaymentDB().create(payment, userId);
}
void removePayment(qint64 id) { PaymentDB().remove(id); }

QList<Client> loadClients() { return ClientDB().getAllClients(); }
std::optional<Client> loadClient(qint64 id) { return ClientDB().getClientById(id); }
void saveClient(const Client& client) { saveRecord<ClientDB>(client); }
qint64 createClient(const Client& client) { return ClientDB().create(client); }
void removeClient(qint64 id) { ClientDB().remove(id); }

EtatCloture loadCloture(const QDate& jour, qint64 userId)
{
    const ClotureDB db;
    EtatCloture out;
    // The day is looked up by its ISO date text (yyyy-MM-dd), with userId 0 meaning every cashier.
    out.cloture = db.getCloture(jour.toString(Qt::ISODate), userId);
    if (out.cloture) {
        // Once a closing is recorded, its figures come from that stored closing rather than from
        // the day's records.
        out.figures = figuresDe(*out.cloture);
    } else {
        // With no closing yet, the figures are computed from the records between the start and end
        // milliseconds of that calendar day.
        const reporting::Period day = reporting::Period::day(jour);
        out.figures = calculerCloture(db.journee(day.startMs(), day.endMs(), userId));
    }
    return out;
}

// createIfAbsent yields nothing when the day is already closed for that cashier, which becomes
// false here.
bool saveCloture(const Cloture& cloture) { return ClotureDB().createIfAbsent(cloture).has_value(); }

QList<QPair<qint64, QString>> loadCaissiers() { return ClotureDB().caissiers(); }

} // namespace velmora::sales
