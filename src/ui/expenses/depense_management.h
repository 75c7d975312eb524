#pragma once

#include "documents/export_service.h"
#include "expenses/depense_rules.h"
#include "ui/components/management_screen.h"
#include "ui/components/paged_selection.h"
#include "util/paged_rows.h"

#include <QList>

#include <optional>

namespace velmora::ui {

// The shop's expenses: four figures over the listed expenses, search, advanced filters (sort,
// date range, amount range), the table, the expense form and deletion; the listed expenses
// print as a document and export to Excel or CSV.
class DepenseManagement : public ManagementScreen {
    Q_OBJECT
public:
    explicit DepenseManagement(QWidget* parent = nullptr);

    // The listed expenses: how many, and one of them (read when first asked).
    int shownCount() const { return m_rows.count(); }
    Depense shownDepense(int row) const;
    const depenses::DepenseFigures& figures() const { return m_figures; }

    void showDepenseDialog(const std::optional<Depense>& depense);
    // The list as filtered and sorted on screen, printed or exported.
    void imprimer();
    void exporter(ExportService::Format format);

protected:
    void readData() override;
    void showData() override;
    void rowAction(int row, const QString& action) override;
    void addRequested() override { showDepenseDialog(std::nullopt); }

private:
    void showFigures();
    using Selection
        = PagedSelection<depenses::DepenseFilter, depenses::DepenseSort, depenses::DepenseFigures, depenses::DepenseRow>;
    // The figures and first rows of the selection the filters ask for; throws DatabaseError.
    Selection query() const;
    // Every listed expense, for the document and the export.
    QList<depenses::DepenseRow> listed() const;
    void deleteDepense(qint64 id);
    depenses::DepenseFilter currentFilter() const;

    PagedRows<depenses::DepenseRow> m_rows;
    SelectionReader<Selection> m_selection;
    depenses::DepenseFilter m_filter; // of the rows listed
    depenses::DepenseSort m_sort = depenses::DepenseSort::CreatedAt;
    bool m_ascending = false;
    depenses::DepenseFigures m_figures;
    QPushButton* m_print = nullptr;
    QPushButton* m_excel = nullptr;
    QPushButton* m_csv = nullptr;
};

} // namespace velmora::ui
