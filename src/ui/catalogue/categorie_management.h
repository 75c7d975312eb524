/*
 * Declares the category screen, which fills ManagementScreen's hooks: readData loads, showData
 * filters into the list that filteredCategories exposes, and rowAction and addRequested open the
 * form or delete.
 */
#pragma once

#include "catalogue/categorie_rules.h"
#include "ui/components/management_screen.h"

#include <QList>

#include <optional>

namespace velmora::ui {

// The categories: search, sort, create, edit and delete.
class CategorieManagement : public ManagementScreen {
    Q_OBJECT
public:
    explicit CategorieManagement(QWidget* parent = nullptr);

    void loadCategories() { loadData(); }
    // The categories listed, in table order.
    const QList<Categorie>& filteredCategories() const { return m_shown; }

protected:
    void readData() override;
    void showData() override;
    void rowAction(int row, const QString& action) override;
    // Passing no category opens the form in creation mode.
    void addRequested() override { showCategoryDialog(std::nullopt); }

private:
    void showCategoryDialog(const std::optional<Categorie>& categorie);
    void deleteCategory(qint64 id);
    QString saveCategory(const Categorie& categorie);

    QList<Categorie> m_categories;
    // The filtered, sorted list; row numbers from the table index it, not m_categories.
    QList<Categorie> m_shown;
};

} // namespace velmora::ui
