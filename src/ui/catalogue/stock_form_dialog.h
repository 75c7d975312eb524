#pragma once

#include "catalogue/produit.h"
#include "catalogue/stock.h"
#include "records/contact.h"
#include "ui/components/record_form_dialog.h"

#include <QList>

class QLabel;
class QLineEdit;

namespace velmora::ui {

class DropDown;

// Records or edits one purchase. The save function writes the entry (moving the product's
// stock) and answers an error text to show, empty on success; the dialog then closes. The
// supplier and product lists narrow as a name is typed.
class StockFormDialog : public RecordFormDialog<Stock> {
    Q_OBJECT
public:
    StockFormDialog(QWidget* context, const std::optional<Stock>& stock, const QList<Produit>& produits,
        const QList<Fournisseur>& fournisseurs, SaveFunction saveFunction);

protected:
    void save() override;

private:
    void updateTotal();

    DropDown* m_fournisseur = nullptr;
    DropDown* m_produit = nullptr;
    QLineEdit* m_quantite = nullptr;
    QLineEdit* m_prixUnitaire = nullptr;
    QLabel* m_total = nullptr;
};

} // namespace velmora::ui
