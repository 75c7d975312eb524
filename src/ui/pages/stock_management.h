/*
 * Declares the purchases page: database access objects, the loaded lists, the derived rows and
 * index lists, filter and sort state, and the widgets that show them. The public accessors expose
 * the shown entries, the current figures, the loading state and whether the advanced filters are
 * open. The index lists are positions in m_rows and are rebuilt after every load.
 */
#pragma once

#include "catalogue/stock_rules.h"
#include "database/fournisseur_db.h"
#include "database/produit_db.h"
#include "database/stock_db.h"

#include <QList>
#include <QWidget>

#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPropertyAnimation;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace velmora::ui {

class DataTable;
class KpiCard;
class RefreshControl;
class SearchableField;

// The purchases from suppliers: four figures, search, advanced filters and sorts, the entry
// table, the entry form and deletion. Saving or deleting an entry moves the product's stock.
class StockManagement : public QWidget {
    Q_OBJECT
public:
    explicit StockManagement(QWidget* parent = nullptr);

    void loadData();
    int shownCount() const { return int(m_shown.size()); }
    // row must be below shownCount(); the entry is found through m_shown into m_rows.
    const Stock& shownStock(int row) const { return m_rows.at(m_shown.at(row)).stock; }
    const catalogue::StockFigures& figures() const { return m_figures; }
    bool isLoading() const { return m_loading; }
    bool advancedFiltersShown() const { return m_advancedShown; }

    void showStockDialog(const std::optional<Stock>& stock);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    QWidget* buildFilters();
    void fillFilterCombos();
    void applyOrder();
    void applyFilter();
    void calculateStats();
    void deleteStock(qint64 id);
    void resetFilters();
    void toggleAdvancedFilters();
    QString saveStock(const Stock& stock);
    void setLoading(bool loading);
    void updateTableHeight();

    StockDB m_stockDb;
    ProduitDB m_produitDb;
    FournisseurDB m_fournisseurDb;
    QList<Stock> m_stocks;
    QList<Produit> m_produits;
    QList<Fournisseur> m_fournisseurs;
    catalogue::StockLookups m_lookups;
    // One display row per entry in m_stocks, built from m_lookups; it is replaced on each load.
    QList<catalogue::StockRow> m_rows;
    QList<int> m_order; // every row, in the current sort
    // The subset of m_order that passes m_filter, in the same order; table row n shows
    // m_rows[m_shown[n]].
    QList<int> m_shown;
    catalogue::StockFilter m_filter;
    catalogue::StockSort m_sort = catalogue::StockSort::DateEntree;
    // Together with m_sort, this sets the order that stockOrder gives to m_order; it is toggled by
    // the order button.
    bool m_ascending = false;
    bool m_advancedShown = false;
    bool m_loading = false;
    // Set on the first show, after the section titles' minimum heights have been raised once.
    bool m_polished = false;
    catalogue::StockFigures m_figures;

    QStackedWidget* m_stack = nullptr;
    QScrollArea* m_scroll = nullptr;
    SearchableField* m_search = nullptr;
    QToolButton* m_advancedButton = nullptr;
    QFrame* m_advanced = nullptr;
    QPropertyAnimation* m_advancedAnimation = nullptr;
    QComboBox* m_fournisseurFilter = nullptr;
    QComboBox* m_produitFilter = nullptr;
    QComboBox* m_sortCombo = nullptr;
    QLineEdit* m_minAmount = nullptr;
    QLineEdit* m_maxAmount = nullptr;
    QToolButton* m_orderButton = nullptr;
    QLabel* m_count = nullptr;
    QFrame* m_activeChip = nullptr;
    DataTable* m_table = nullptr;
    KpiCard* m_total = nullptr;
    KpiCard* m_nombre = nullptr;
    KpiCard* m_moyenne = nullptr;
    KpiCard* m_plusGros = nullptr;
    RefreshControl* m_refresh = nullptr;
};

} // namespace velmora::ui
