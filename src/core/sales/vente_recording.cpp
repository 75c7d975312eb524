/*
 * Writes a new sale, its lines and its optional payment in one transaction, stamping each line and
 * the payment with the sale's new id.
 */
#include "sales/vente_recording.h"

#include "database/database_service.h"
#include "sales/payment_db.h"
#include "sales/vente_db.h"

namespace velmora::sales {

qint64 recordVente(const NewVente& sale)
{
    return DatabaseService::transaction([&] {
        const VenteDB ventes;
        Vente vente = sale.vente;
        // The ids of the sale, its lines and its payment are reset, so each record is created new
        // whatever ids the caller filled in.
        vente.id.reset();
        const qint64 id = ventes.createVente(vente, sale.caisse);
        for (VenteDetail line : sale.details) {
            line.id.reset();
            line.venteId = id;
            ventes.createVenteDetail(line);
        }
        if (sale.payment) {
            Payment payment = *sale.payment;
            payment.id.reset();
            payment.venteId = id;
            PaymentDB().create(payment, sale.caisse.userId);
        }
        return id;
    });
}

} // namespace velmora::sales
