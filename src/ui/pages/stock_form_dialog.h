#pragma once

#include "models/contact.h"
#include "models/produit.h"
#include "models/stock.h"
#include "ui/pages/catalogue_form_dialog.h"

#include <QList>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace velmora::ui {

// Records or edits one purchase. The save function writes the entry (moving the product's
// stock) and answers an error text to show, empty on success; the dialog then closes.
class StockFormDialog : public CatalogueFormDialog {
    Q_OBJECT
public:
    using SaveFunction = std::function<QString(const Stock&)>;

    StockFormDialog(QWidget* context, const std::optional<Stock>& stock, const QList<Produit>& produits,
        const QList<Fournisseur>& fournisseurs, SaveFunction saveFunction);

protected:
    void save() override;

private:
    void updateTotal();

    std::optional<Stock> m_stock;
    SaveFunction m_saveFunction;
    QComboBox* m_fournisseur = nullptr;
    QComboBox* m_produit = nullptr;
    QLineEdit* m_quantite = nullptr;
    QLineEdit* m_prixUnitaire = nullptr;
    QLabel* m_total = nullptr;
};

} // namespace velmora::ui
