#pragma once

#include "catalogue/produit.h"
#include "records/contact.h"
#include "sales/vente.h"
#include "ui/components/details_dialog.h"

#include <QList>

#include <optional>

namespace velmora::ui {

// "Détails de la vente #{id}": client and date, the payment situation, the lines and the
// total, the invoice print and the receipt ("Imprimer le ticket").
class VenteDetailsDialog : public DetailsDialog {
    Q_OBJECT
public:
    VenteDetailsDialog(QWidget* context, const Vente& vente, const std::optional<Client>& client, double paid,
        const QList<VenteDetail>& details, const QList<Produit>& produits);

private:
    void print();

    Vente m_vente;
    std::optional<Client> m_client;
    QList<Produit> m_produits;
};

} // namespace velmora::ui
