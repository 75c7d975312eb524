#pragma once

#include "catalogue/produit.h"
#include "catalogue/stock.h"
#include "catalogue/stock_rules.h"
#include "records/contact.h"
#include "ui/components/management_screen.h"

#include <QList>

#include <optional>

namespace velmora::ui {

// The purchases from suppliers: four figures, search, advanced filters and sorts, the entry
// table, the entry form and deletion. Saving or deleting an entry moves the product's stock.
class StockManagement : public ManagementScreen {
    Q_OBJECT
public:
    explicit StockManagement(QWidget* parent = nullptr);

    int shownCount() const { return int(m_shown.size()); }
    const Stock& shownStock(int row) const { return m_rows.at(m_shown.at(row)).stock; }
    const catalogue::StockFigures& figures() const { return m_figures; }
    bool advancedFiltersShown() const { return filterPanel()->advancedShown(); }

    void showStockDialog(const std::optional<Stock>& stock);

protected:
    void readData() override;
    void showData() override;
    void rowAction(int row, const QString& action) override;
    void addRequested() override { showStockDialog(std::nullopt); }

private:
    void applyOrder();
    void calculateStats();
    void deleteStock(qint64 id);
    QString saveStock(const Stock& stock);
    catalogue::StockFilter currentFilter() const;

    QList<Produit> m_produits;
    QList<Fournisseur> m_fournisseurs;
    QList<catalogue::StockRow> m_rows;
    QList<int> m_order; // every row, in the current sort
    QList<int> m_shown;
    catalogue::StockFigures m_figures;
};

} // namespace velmora::ui
