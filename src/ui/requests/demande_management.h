#pragma once

#include "catalogue/produit.h"
#include "records/contact.h"
#include "requests/demande.h"
#include "requests/demande_rules.h"
#include "ui/components/management_screen.h"
#include "ui/components/paged_selection.h"
#include "util/paged_rows.h"

#include <QColor>
#include <QList>

#include <optional>

namespace velmora::ui {

// The quotes and proformas: four figures, search and three filters, the table with its type
// and status badges and its action menu (details, edit, approve and refuse while waiting,
// delete), the details with printing, the request form, and approval into a sale.
class DemandeManagement : public ManagementScreen {
    Q_OBJECT
public:
    explicit DemandeManagement(QWidget* parent = nullptr);

    // The listed requests: how many, and one of them (read when first asked).
    int shownCount() const { return m_rows.count(); }
    demandes::DemandeRow shownRow(int row) const;
    const demandes::DemandeFigures& figures() const { return m_figures; }

    void showDemandeDetails(const Demande& demande);
    void showDemandeDialog(const std::optional<Demande>& demande);
    void changeStatut(const Demande& demande, const QString& statut);
    void deleteDemande(const Demande& demande);

    static QColor toneColor(demandes::Tone tone);

protected:
    void readData() override;
    void showData() override;
    void rowAction(int row, const QString& action) override;
    void addRequested() override { showDemandeDialog(std::nullopt); }

private:
    demandes::DemandeFilter currentFilter() const;
    Demande shownDemande(int row) const { return shownRow(row).demande; }
    // What the screen shows for one filter: the figures, how many requests pass it, the first rows.
    struct Listed {
        demandes::DemandeFilter filter;
        demandes::DemandeFigures figures;
        int count = 0;
        QList<demandes::DemandeRow> first;
        bool sameAs(const demandes::DemandeFilter& f) const { return filter == f; }
    };
    Listed query() const;

    QList<Client> m_clients;
    QList<Produit> m_produits;
    PagedRows<demandes::DemandeRow> m_rows;
    SelectionReader<Listed> m_selection;
    demandes::DemandeFigures m_figures;
};

} // namespace velmora::ui
