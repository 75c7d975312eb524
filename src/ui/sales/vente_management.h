#pragma once

#include "catalogue/produit.h"
#include "sales/vente_register.h"
#include "ui/components/management_screen.h"

#include <optional>

namespace velmora::ui {

class Pager;

// "Ventes": the sales register. Three figure cards over all sales, the search and filters
// with their chips, the sortable table of sales with what remains to pay, paging, and per row
// the details (with the invoice print), the sale editor and the confirmed deletion.
class VenteManagement : public ManagementScreen {
    Q_OBJECT
public:
    explicit VenteManagement(QWidget* parent = nullptr);

    const sales::VenteRegister& salesRegister() const { return m_register; }
    Pager* pager() const { return m_pager; }
    // The sales on the page shown, in order (positions in salesRegister().ventes()).
    QList<int> pageRows() const;

protected:
    void readData() override;
    void showData() override;
    void rowAction(int row, const QString& action) override;
    void addRequested() override;

private:
    sales::RegisterFilter currentFilter() const;
    sales::VenteSort sort() const;
    void filtersChanged();
    void showDetails(int index);
    void showVenteDialog(std::optional<int> index);

    sales::VenteRegister m_register;
    QList<Produit> m_produits;
    QList<int> m_shown; // every sale passing the filters, sorted
    QString m_sortKey = QStringLiteral("date");
    bool m_ascending = false;
    Pager* m_pager = nullptr;
};

} // namespace velmora::ui
