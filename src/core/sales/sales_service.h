#pragma once

#include "records/contact.h"
#include "sales/balance.h"
#include "sales/cloture.h"
#include "sales/payment.h"
#include "sales/payment_register.h"
#include "sales/vente.h"
#include "sales/vente_register.h"

#include <QList>

#include <optional>

namespace velmora::sales {

// What the sales screens read and write besides a new sale (recordVente) and a sale's edit
// (saveVenteEdit): sales, their lines, payments and clients. Lists leave out a row they cannot
// read (with a warning); every failure throws DatabaseError.

QList<Vente> loadVentes();
QList<Vente> loadVentesOfClient(qint64 clientId);
QList<VenteDetail> loadVenteDetails(qint64 venteId);
// The paid amount of every sale that has payments, from one query (see balance.h).
PaidAmounts loadPaidAmounts();
// Deletes the sale and its lines and gives their stock back, in one transaction; its payments stay.
void deleteVente(qint64 id);

// The sales register read page by page from the database (see RegistreVentesDB): the number of
// sales passing the filter, one page of them in the sort order, and the three cards.
int countRegister(const RegisterFilter& filter);
QList<RegisterRow> registerPage(const RegisterFilter& filter, VenteSort sort, bool ascending, int offset, int limit);
RegisterFigures registerFigures(const QDateTime& now);

// The payments register read from the database (see RegistrePaiementsDB): count, one slice of
// the rows in the sort order, the four figures (pending: payments of sales that still owe), what
// clients owe, one sale's balance, the sales still open to a payment.
int countPayments(const PaymentFilter& filter);
QList<PaymentRow> paymentPage(const PaymentFilter& filter, PaymentSort sort, bool ascending, int offset, int limit);
PaymentFigures paymentFigures(const PaymentFilter& filter, PaymentSort sort, bool ascending, int* pending);
Creances loadCreances();
SaleBalance loadSaleBalance(qint64 venteId);
int countOpenSales(const QString& query);
QList<SaleBalance> loadOpenSales(const QString& query, int offset, int limit);

QList<Payment> loadPayments();
// Creates the payment when it has no id (received by userId when known), otherwise updates it.
void savePayment(const Payment& payment, std::optional<qint64> userId = std::nullopt);
void removePayment(qint64 id);

QList<Client> loadClients();
std::optional<Client> loadClient(qint64 id);
// Creates the client when it has no id, otherwise updates it.
void saveClient(const Client& client);
// Creates the client and returns its new id.
qint64 createClient(const Client& client);
void removeClient(qint64 id);

// The day's closing ("Clôture de caisse") for one cashier (userId) or every one (0): the figures
// read from that day's records, and the closing already recorded for them, if any.
struct EtatCloture {
    ClotureFigures figures;
    std::optional<Cloture> cloture;
};
EtatCloture loadCloture(const QDate& jour, qint64 userId);
// Records the closing; false (nothing written) when the day is already closed for that cashier.
bool saveCloture(const Cloture& cloture);
// Every account that may have sold: id and name, by name.
QList<QPair<qint64, QString>> loadCaissiers();

} // namespace velmora::sales
