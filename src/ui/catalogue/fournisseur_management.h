/*
 * Declares the supplier screen: ManagementScreen's hooks for reading, showing and row actions,
 * public entry points for the details and the form, and the loaded list, its search result and the
 * figures computed from that result.
 */
#pragma once

#include "catalogue/fournisseur_rules.h"
#include "ui/components/management_screen.h"

#include <QList>

#include <optional>

namespace velmora::ui {

// The suppliers: four figures, search, the table with its action menu, details, form and deletion.
class FournisseurManagement : public ManagementScreen {
    Q_OBJECT
public:
    explicit FournisseurManagement(QWidget* parent = nullptr);

    void loadFournisseurs() { loadData(); }
    // The suppliers that passed the last search, in table row order.
    const QList<Fournisseur>& filteredFournisseurs() const { return m_shown; }
    const catalogue::FournisseurFigures& figures() const { return m_figures; }

    void showFournisseurDetails(const Fournisseur& fournisseur);
    void showFournisseurDialog(const std::optional<Fournisseur>& fournisseur);

protected:
    void readData() override;
    void showData() override;
    void rowAction(int row, const QString& action) override;
    // An empty optional opens the form in creation mode.
    void addRequested() override { showFournisseurDialog(std::nullopt); }

private:
    void calculateStats();
    void deleteFournisseur(const Fournisseur& fournisseur);
    QString saveFournisseur(const Fournisseur& fournisseur);

    QList<Fournisseur> m_fournisseurs;
    QList<Fournisseur> m_shown;
    catalogue::FournisseurFigures m_figures;
};

} // namespace velmora::ui
