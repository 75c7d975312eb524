#pragma once

#include "sales/payment_register.h"
#include "ui/components/management_screen.h"

#include <optional>

namespace velmora::ui {

// "Paiements": every payment with its client, its sale and what that sale still owes; four
// figures over the listed payments, search and advanced filters, details, new payment on a
// sale with something left to pay, edit and confirmed deletion.
class PaiementManagement : public ManagementScreen {
    Q_OBJECT
public:
    explicit PaiementManagement(QWidget* parent = nullptr);

    const sales::PaymentRegister& paymentRegister() const { return m_register; }
    // Positions in paymentRegister().payments() of the listed rows, in order.
    const QList<int>& shownRows() const { return m_shown; }
    void showDetails(int row);
    // "nonSoldees": the payments of the sales that still have something to pay.
    void showView(const QString& view) override;
    static constexpr const char* kNonSoldees = "nonSoldees";

protected:
    void readData() override;
    void showData() override;
    void rowAction(int row, const QString& action) override;
    void addRequested() override { showPaymentDialog(std::nullopt); }

private:
    sales::PaymentFilter currentFilter() const;
    sales::PaymentSort sort() const;
    void setVenteFilter(const QString& value);
    void showPaymentDialog(const std::optional<Payment>& payment);
    void deletePayment(const Payment& payment);

    sales::PaymentRegister m_register;
    QList<int> m_shown;
};

} // namespace velmora::ui
