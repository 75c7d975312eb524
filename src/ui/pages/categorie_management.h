/*
 * Declares the category screen widget. It keeps two lists: every category read from the database,
 * and the subset currently shown, filtered by the search text and ordered by the sort key and
 * direction stored alongside them.
 */
#pragma once

#include "catalogue/categorie_rules.h"
#include "database/categorie_db.h"

#include <QList>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QStackedWidget;
class QToolButton;

namespace velmora::ui {

class DataTable;
class RefreshControl;
class SearchableField;

// The categories: search, sort, create, edit and delete.
class CategorieManagement : public QWidget {
    Q_OBJECT
public:
    explicit CategorieManagement(QWidget* parent = nullptr);

    // Also connected to the refresh control's refreshRequested signal.
    void loadCategories();
    // The categories listed, in table order.
    const QList<Categorie>& filteredCategories() const { return m_shown; }
    bool isLoading() const { return m_loading; }

private:
    void buildUi();
    void applyFilter();
    void showCategoryDialog(const std::optional<Categorie>& categorie);
    void deleteCategory(qint64 id);
    void resetSearch();
    QString saveCategory(const Categorie& categorie);
    void setLoading(bool loading);

    CategorieDB m_db;
    QList<Categorie> m_categories;
    // Filtered and sorted copy of m_categories; table rows and action row numbers index into it.
    QList<Categorie> m_shown;
    QString m_searchText;
    catalogue::CategorieSort m_sort = catalogue::CategorieSort::Nom;
    bool m_ascending = true;
    bool m_loading = false;

    QStackedWidget* m_stack = nullptr;
    SearchableField* m_search = nullptr;
    QComboBox* m_sortCombo = nullptr;
    QToolButton* m_orderButton = nullptr;
    QLabel* m_count = nullptr;
    DataTable* m_table = nullptr;
    RefreshControl* m_refresh = nullptr;
};

} // namespace velmora::ui
