#pragma once

#include "catalogue/produit.h"
#include "ui/components/details_dialog.h"

namespace velmora::ui {

// The read-only card of one product: picture, base information, price and stock, system
// information and stock value. A click beside it closes it. "Modifier" and "Supprimer" close
// it and ask the screen for the action.
class ProduitDetailsDialog : public DetailsDialog {
    Q_OBJECT
public:
    ProduitDetailsDialog(QWidget* context, const Produit& produit, const QString& categorie);

Q_SIGNALS:
    void editRequested();
    void deleteRequested();
};

} // namespace velmora::ui
