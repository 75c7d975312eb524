#pragma once

#include "sales/payment.h"
#include "sales/payment_register.h"
#include "ui/components/form_dialog.h"

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velmora::ui {

// "Ajouter un paiement" (on a sale chosen among those with something left to pay) or
// "Modifier le paiement". The amount is checked against what the sale still owes; for an edit
// the payment's own amount before the edit counts back.
class PaiementFormDialog : public FormDialog {
    Q_OBJECT
public:
    // save writes the payment and answers the error text (empty on success).
    using SaveFunction = std::function<QString(const Payment&)>;
    PaiementFormDialog(QWidget* context, const std::optional<Payment>& payment, SaveFunction save);

    std::optional<qint64> chosenVente() const { return m_venteId; }
    // Chooses the sale as the search dialog does.
    void chooseVente(qint64 venteId);
    // Opens the sale search dialog.
    void pickVente();

protected:
    void save() override;

private:
    PaiementFormDialog(QWidget* context, const std::optional<Payment>& payment, SaveFunction save, bool open);
    void showChosen();
    // The sale's balance as stored now (an unreadable one counts as a sale that is gone).
    static sales::SaleBalance balanceOf(qint64 venteId);

    std::optional<Payment> m_payment;
    SaveFunction m_save;
    std::optional<qint64> m_venteId;
    QPushButton* m_venteButton = nullptr;
    QLabel* m_remaining = nullptr;
    QWidget* m_remainingBox = nullptr;
    QLineEdit* m_amount = nullptr;
    QPlainTextEdit* m_note = nullptr;
};

} // namespace velmora::ui
