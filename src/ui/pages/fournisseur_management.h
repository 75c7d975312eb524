/*
 * Declares the supplier page widget, which keeps a database handle, the full supplier list, a
 * separately held filtered list of records, the search text, a loading flag and the computed
 * figures. It also holds pointers to its stack, search field, table, four figure cards and refresh
 * control. The public accessors give read-only access to the filtered list, the figures and the
 * loading flag.
 */
#pragma once

#include "catalogue/fournisseur_rules.h"
#include "database/fournisseur_db.h"

#include <QList>
#include <QWidget>

#include <optional>

class QStackedWidget;

namespace velmora::ui {

class DataTable;
class KpiCard;
class RefreshControl;
class SearchableField;

// The suppliers: four figures, search, the table with its action menu, details, form and deletion.
class FournisseurManagement : public QWidget {
    Q_OBJECT
public:
    explicit FournisseurManagement(QWidget* parent = nullptr);

    void loadFournisseurs();
    // Returns a reference to the member, so a caller that keeps it sees the list change each time
    // the filter is applied again.
    const QList<Fournisseur>& filteredFournisseurs() const { return m_shown; }
    const catalogue::FournisseurFigures& figures() const { return m_figures; }
    bool isLoading() const { return m_loading; }

    void showFournisseurDetails(const Fournisseur& fournisseur);
    void showFournisseurDialog(const std::optional<Fournisseur>& fournisseur);

private:
    void buildUi();
    void applyFilter();
    void calculateStats();
    void deleteFournisseur(const Fournisseur& fournisseur);
    void resetFilters();
    QString saveFournisseur(const Fournisseur& fournisseur);
    void setLoading(bool loading);

    FournisseurDB m_db;
    QList<Fournisseur> m_fournisseurs;
    QList<Fournisseur> m_shown;
    QString m_searchText;
    bool m_loading = false;
    catalogue::FournisseurFigures m_figures;

    QStackedWidget* m_stack = nullptr;
    SearchableField* m_search = nullptr;
    DataTable* m_table = nullptr;
    KpiCard* m_total = nullptr;
    KpiCard* m_recents = nullptr;
    KpiCard* m_actifs = nullptr;
    KpiCard* m_inactifs = nullptr;
    RefreshControl* m_refresh = nullptr;
};

} // namespace velmora::ui
