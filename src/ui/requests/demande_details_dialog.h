#pragma once

#include "catalogue/produit.h"
#include "records/contact.h"
#include "requests/demande.h"
#include "ui/components/details_dialog.h"

#include <QList>

#include <optional>

namespace velmora::ui {

// One request: client, date, type, status, total, observations, validity date and lines, with
// "Imprimer le devis" or "Imprimer la proforma" (the dialog stays open while printing).
class DemandeDetailsDialog : public DetailsDialog {
    Q_OBJECT
public:
    // client: none when the request's client was deleted (shown "Client inconnu", no printing).
    DemandeDetailsDialog(QWidget* context, const Demande& demande, const std::optional<Client>& client,
        const QList<DemandeDetail>& details, const QList<Produit>& produits);

private:
    void print();

    Demande m_demande;
    std::optional<Client> m_client;
    QList<DemandeDetail> m_details;
    QList<Produit> m_produits;
};

} // namespace velmora::ui
