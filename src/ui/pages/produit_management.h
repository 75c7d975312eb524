/*
 * Declares the product catalogue page. It keeps the products and categories read through two
 * database objects and builds rows from them. `m_shown` holds the positions in `m_rows` of the
 * rows the table lists, so a table row number indexes `m_shown` first and never `m_rows` directly.
 * The four figure cards show the totals kept in `m_figures`.
 */
#pragma once

#include "catalogue/produit_rules.h"
#include "database/categorie_db.h"
#include "database/produit_db.h"
#include "ui/pages/produit_image.h"

#include <QList>
#include <QWidget>

#include <optional>

class QStackedWidget;

namespace velmora::ui {

class DataTable;
class KpiCard;
class RefreshControl;
class SearchableField;

// The product catalogue: four figures, search, the product table, details, form and deletion.
class ProduitManagement : public QWidget {
    Q_OBJECT
public:
    explicit ProduitManagement(QWidget* parent = nullptr);

    void loadData();
    // Rows listed, in table order.
    int shownCount() const { return int(m_shown.size()); }
    // Maps a table row through `m_shown` to its entry in `m_rows`. `row` must be below
    // `shownCount()`, and each stored index must be below `m_rows.size()`.
    const Produit& shownProduit(int row) const { return m_rows.at(m_shown.at(row)).produit; }
    const catalogue::ProduitFigures& figures() const { return m_figures; }
    bool isLoading() const { return m_loading; }

    void showProduitDetails(const Produit& produit);
    void showProduitDialog(const std::optional<Produit>& produit);

private:
    void buildUi();
    void setSearchText(const QString& text);
    void applyFilter();
    void calculateStats();
    void deleteProduit(qint64 id);
    void resetFilters();
    QString saveProduit(const Produit& produit);
    void setLoading(bool loading);

    ProduitDB m_produitDb;
    CategorieDB m_categorieDb;
    QList<Produit> m_produits;
    QList<Categorie> m_categories;
    QList<catalogue::ProduitRow> m_rows; // sorted by name
    // Indices into `m_rows`, one per listed row, in display order. Rebuilding `m_rows` without
    // rebuilding this list leaves stale positions.
    QList<int> m_shown;
    QString m_searchText;
    bool m_loading = false;
    catalogue::ProduitFigures m_figures;
    // Cached product thumbnails, kept with the page so they are not rebuilt for every table
    // refresh.
    ThumbnailCache m_thumbnails;

    QStackedWidget* m_stack = nullptr;
    SearchableField* m_search = nullptr;
    DataTable* m_table = nullptr;
    KpiCard* m_total = nullptr;
    KpiCard* m_valeur = nullptr;
    KpiCard* m_faible = nullptr;
    KpiCard* m_epuise = nullptr;
    RefreshControl* m_refresh = nullptr;
};

} // namespace velmora::ui
