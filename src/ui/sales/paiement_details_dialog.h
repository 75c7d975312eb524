#pragma once

#include "sales/payment.h"
#include "sales/payment_register.h"
#include "ui/components/details_dialog.h"

#include <functional>

namespace velmora::ui {

// "Paiement #{id}": the payment against its sale (total, paid, remaining), its note and dates;
// "Modifier" and "Supprimer" close it and run what the screen gives.
class PaiementDetailsDialog : public DetailsDialog {
    Q_OBJECT
public:
    // sale: the payment's sale as stored now.
    PaiementDetailsDialog(QWidget* context, const Payment& payment, const sales::SaleBalance& sale, std::function<void()> onEdit,
        std::function<void()> onDelete);
};

} // namespace velmora::ui
