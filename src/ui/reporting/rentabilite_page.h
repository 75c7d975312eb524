#pragma once

#include "reporting/rentabilite_analyse.h"
#include "ui/components/management_screen.h"

class QLabel;
class QPushButton;

namespace velmora::ui {

class BarChart;
class ColumnChart;
class PeriodSelector;

// The profitability of a chosen period: revenue, estimated purchase costs, the estimated and the
// real margins, expenses and net profit as cards and in a table, each beside its change against
// the period before it; the profit of the last twelve months and the ten most profitable
// products over all sales. Changing the period reads nothing. The analysis prints as a document
// and exports to Excel or CSV.
class RentabilitePage : public ManagementScreen {
    Q_OBJECT
public:
    explicit RentabilitePage(QWidget* parent = nullptr);

    PeriodSelector* periodSelector() const { return m_selector; }
    reporting::PeriodKind periode() const;
    const reporting::RentabiliteRapport& rapport() const { return m_rapport; }
    const reporting::RentabiliteFigures& figures() const { return m_rapport.actuel; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* excelButton() const { return m_excel; }
    QPushButton* csvButton() const { return m_csv; }

protected:
    void readData() override;
    void showData() override;

private:
    // False when the sums cannot be read (said in a toast; the figures stay as they were).
    bool calculerRentabilite();
    void showFigures();
    void showCharts();
    void imprimer();
    void exporter(bool excel);

    reporting::RentabiliteAnalyse m_analyse;
    reporting::RentabiliteRapport m_rapport;
    QLabel* m_periodeLabel = nullptr;
    QLabel* m_comparaisonLabel = nullptr;
    QLabel* m_couvertureLabel = nullptr;
    PeriodSelector* m_selector = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_excel = nullptr;
    QPushButton* m_csv = nullptr;
    ColumnChart* m_evolution = nullptr;
    BarChart* m_top = nullptr;
    DataTable* m_detail = nullptr;
};

} // namespace velmora::ui
