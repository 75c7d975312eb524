#pragma once

#include "catalogue/produit.h"
#include "catalogue/stock.h"
#include "catalogue/stock_rules.h"
#include "records/contact.h"
#include "ui/components/management_screen.h"
#include "ui/components/paged_selection.h"
#include "util/paged_rows.h"

#include <QList>

#include <optional>

namespace velmora::ui {

// The purchases from suppliers: four figures, search, advanced filters and sorts, the entry
// table, the entry form and deletion. Saving or deleting an entry moves the product's stock. The
// figures are read as aggregates, the rows a block at a time as the table shows them.
class StockManagement : public ManagementScreen {
    Q_OBJECT
public:
    explicit StockManagement(QWidget* parent = nullptr);

    // The listed entries: how many, and one of them (read when first asked).
    int shownCount() const { return m_rows.count(); }
    Stock shownStock(int row) const;
    const catalogue::StockFigures& figures() const { return m_figures; }
    bool advancedFiltersShown() const { return filterPanel()->advancedShown(); }

    void showStockDialog(const std::optional<Stock>& stock);

protected:
    void readData() override;
    void showData() override;
    void rowAction(int row, const QString& action) override;
    void addRequested() override { showStockDialog(std::nullopt); }

private:
    void showFigures();
    using Selection = PagedSelection<catalogue::StockFilter, catalogue::StockSort, catalogue::StockFigures, catalogue::StockRow>;
    // The figures and first rows of the selection the filters ask for; throws DatabaseError.
    Selection query() const;
    void deleteStock(qint64 id);
    QString saveStock(const Stock& stock);
    catalogue::StockFilter currentFilter() const;

    QList<Produit> m_produits;
    QList<Fournisseur> m_fournisseurs;
    PagedRows<catalogue::StockRow> m_rows;
    SelectionReader<Selection> m_selection;
    catalogue::StockFigures m_figures;
};

} // namespace velmora::ui
