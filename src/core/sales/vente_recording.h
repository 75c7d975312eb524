#pragma once

#include "sales/payment.h"
#include "sales/vente.h"

#include <QList>

#include <optional>

namespace velmora::sales {

// A sale to write with its lines and, optionally, its first payment. The venteId of the lines
// and of the payment is set by recordVente.
struct NewVente {
    Vente vente;
    QList<VenteDetail> details;
    std::optional<Payment> payment;
    // Who recorded it (also noted on its payment) and, at the counter, the amount handed over.
    VenteCaisse caisse;
};

// Writes a new sale whole, in one transaction: VenteDB::createVente, then one
// VenteDB::createVenteDetail per line in order (each lowers its product's stock), then
// PaymentDB::create for the payment when there is one. Any error rolls everything back (sale,
// lines, stock, payment) and is thrown. Inside a caller's transaction it joins it. Returns the
// new sale's id. Shared by every place that turns a cart or a request into a sale.
qint64 recordVente(const NewVente& sale);

} // namespace velmora::sales
