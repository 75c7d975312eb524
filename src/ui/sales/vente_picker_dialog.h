#pragma once

#include "sales/payment_register.h"
#include "ui/components/overlay_dialog.h"
#include "util/paged_rows.h"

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
    VentePickerDialog(QWidget* context, std::optional<qint64> chosen);

    std::optional<qint64> chosenVente() const { return m_chosen; }
    DataTable* table() const { return m_table; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showRows();
    void choose(int row);

    std::optional<qint64> m_chosen;
    PagedRows<sales::SaleBalance> m_rows; // read a block at a time as the table shows them
    SearchableField* m_search = nullptr;
    QLabel* m_count = nullptr;
    DataTable* m_table = nullptr;
};

} // namespace velmora::ui
