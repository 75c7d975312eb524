#pragma once

#include "catalogue/produit.h"
#include "records/contact.h"
#include "sales/vente.h"
#include "ui/components/overlay_dialog.h"

#include <QList>

namespace velmora::ui {

class DataTable;
class SearchableField;

// "Factures du client {nom}": the client's sales with a search over the long date form and the
// total, each with a button that prints its invoice.
class ClientInvoicesDialog : public OverlayDialog {
    Q_OBJECT
public:
    ClientInvoicesDialog(QWidget* context, const Client& client, QList<Vente> ventes, QList<Produit> produits);

    const QList<Vente>& shownVentes() const { return m_shown; }
    DataTable* table() const { return m_table; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showRows();

    Client m_client;
    QList<Vente> m_ventes;
    QList<Produit> m_produits;
    QList<Vente> m_shown;
    SearchableField* m_search = nullptr;
    DataTable* m_table = nullptr;
};

} // namespace velmora::ui
