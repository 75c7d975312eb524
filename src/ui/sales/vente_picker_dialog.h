#pragma once

#include "sales/payment_register.h"
#include "ui/components/overlay_dialog.h"

#include <QList>

#include <optional>

class QLabel;

namespace velmora::ui {

class DataTable;
class SearchableField;

// "Sélectionner une vente": the sales still open to a payment, searched by sale id or client
// name; a click (or Enter) on a row chooses that sale and closes.
class VentePickerDialog : public OverlayDialog {
    Q_OBJECT
public:
    VentePickerDialog(QWidget* context, const sales::PaymentRegister& data, std::optional<qint64> chosen);

    std::optional<qint64> chosenVente() const { return m_chosen; }
    DataTable* table() const { return m_table; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showRows();
    void choose(int row);

    const sales::PaymentRegister& m_data;
    std::optional<qint64> m_chosen;
    QList<int> m_shown;
    SearchableField* m_search = nullptr;
    QLabel* m_count = nullptr;
    DataTable* m_table = nullptr;
};

} // namespace velmora::ui
