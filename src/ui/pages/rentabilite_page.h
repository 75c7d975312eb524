#pragma once

#include "reporting/rentabilite_analyse.h"
#include "ui/components/management_screen.h"

class QLabel;

namespace velmora::ui {

class BarChart;
class DropDown;

// The profitability of a chosen period (day, week, month, year): revenue, estimated purchase
// costs, margins, expenses and net profit as cards and in a table, with the profit by month
// and the ten most profitable products over all sales. Changing the period reads nothing.
class RentabilitePage : public ManagementScreen {
    Q_OBJECT
public:
    explicit RentabilitePage(QWidget* parent = nullptr);

    const QString& periode() const { return m_periode; }
    const reporting::PeriodBounds& bounds() const { return m_bounds; }
    const reporting::RentabiliteFigures& figures() const { return m_figures; }
    void changerPeriode(const QString& periode);

protected:
    void readData() override;
    void showData() override;

private:
    void calculerRentabilite();
    void showFigures();
    void showCharts();

    reporting::RentabiliteAnalyse m_analyse;
    QString m_periode = reporting::kMois;
    reporting::PeriodBounds m_bounds;
    reporting::RentabiliteFigures m_figures;
    QLabel* m_periodeLabel = nullptr;
    DropDown* m_selector = nullptr;
    BarChart* m_evolution = nullptr;
    BarChart* m_top = nullptr;
    DataTable* m_detail = nullptr;
};

} // namespace velmora::ui
