#pragma once

#include "sales/payment_register.h"
#include "sales/register_reader.h"
#include "ui/components/management_screen.h"
#include "util/paged_rows.h"

#include <memory>
#include <optional>

namespace velmora::ui {

// "Paiements": every payment with its client, its sale and what that sale still owes; four
// figures over the listed payments, search and advanced filters, details, new payment on a
// sale with something left to pay, edit and confirmed deletion. The figures and the count are
// read as aggregates (with the first rows on a thread of their own in a large shop); the other
// rows a block at a time as the table shows them.
class PaiementManagement : public ManagementScreen {
    Q_OBJECT
public:
    explicit PaiementManagement(QWidget* parent = nullptr);

    // The listed payments: how many, and one of them (read when first asked).
    int shownCount() const { return m_rows.count(); }
    sales::PaymentRow shownRow(int row) const;
    void showDetails(int row);
    // "nonSoldees": the payments of the sales that still have something to pay.
    void showView(const QString& view) override;
    static constexpr const char* kNonSoldees = "nonSoldees";
    // A read on the background thread has not come back yet.
    bool isReading() const { return m_reading; }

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
    void readFinished(const sales::RegisterReader::PaymentResult& result);
    void showPayments(const sales::PaymentFigures& figures, int pending, std::optional<QList<sales::PaymentRow>> first,
        const std::optional<sales::Creances>& owed);

    PagedRows<sales::PaymentRow> m_rows;
    std::unique_ptr<sales::RegisterReader> m_reader; // from RegisterReader::threshold() sales on
    sales::RegisterReader::PaymentRequest m_requested;
    bool m_reading = false;
};

} // namespace velmora::ui
