#pragma once

#include "documents/export_service.h"
#include "expenses/depense_rules.h"
#include "ui/components/management_screen.h"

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

    int shownCount() const { return int(m_shown.size()); }
    const Depense& shownDepense(int row) const { return m_rows.at(m_shown.at(row)).depense; }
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
    void applyOrder();
    void calculateStats();
    void deleteDepense(qint64 id);
    depenses::DepenseFilter currentFilter() const;

    QList<depenses::DepenseRow> m_rows;
    QList<int> m_order; // every row, in the current sort
    QList<int> m_shown;
    depenses::DepenseFigures m_figures;
    QPushButton* m_print = nullptr;
    QPushButton* m_excel = nullptr;
    QPushButton* m_csv = nullptr;
};

} // namespace velmora::ui
