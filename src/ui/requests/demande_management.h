#pragma once

#include "catalogue/produit.h"
#include "records/contact.h"
#include "requests/demande.h"
#include "requests/demande_rules.h"
#include "ui/components/management_screen.h"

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

    const QList<demandes::DemandeRow>& rows() const { return m_rows; }
    const QList<int>& shown() const { return m_shown; }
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
    const Demande& shownDemande(int row) const { return m_rows.at(m_shown.at(row)).demande; }

    QList<Client> m_clients;
    QList<Produit> m_produits;
    demandes::ClientNames m_names;
    QList<demandes::DemandeRow> m_rows;
    QList<int> m_shown;
    demandes::DemandeFigures m_figures;
};

} // namespace velmora::ui
