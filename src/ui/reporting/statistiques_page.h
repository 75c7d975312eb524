#pragma once

#include "documents/statistiques_data.h"
#include "reporting/statistiques.h"
#include "ui/components/management_screen.h"

#include <QHash>

class QLabel;
class QToolButton;

namespace velmora::ui {

class KpiCard;
class PeriodSelector;
class ProgressCard;
class ValueCard;

// The statistics: sales, expenses, estimated profits and margins and the real margin of a chosen
// period (today when the screen opens), of this month and of this year, each beside its change
// against the period before it; the stock, the customer and supplier counts and what clients owe
// (a card that opens the payments of unpaid sales); the all-time summary; and their printed
// report. Read once when the screen opens: a period chosen afterwards reads nothing.
class StatistiquesPage : public ManagementScreen {
    Q_OBJECT
public:
    explicit StatistiquesPage(QWidget* parent = nullptr);

    const StatistiquesData& statistics() const { return m_stats; }
    QToolButton* printButton() const { return m_print; }
    PeriodSelector* periodSelector() const { return m_selector; }
    KpiCard* creancesCard() const { return m_creances; }

protected:
    void readData() override;
    void showData() override;
    void screenLinksChanged() override;

private:
    // The widgets of one period: its two section titles, its two figure cards and four value cards.
    struct Block {
        QWidget* host = nullptr;
        SectionTitle* chiffres = nullptr;
        SectionTitle* benefices = nullptr;
        FigureRow* row = nullptr;
        QString suffix;
    };
    Block addPeriodBlock(const QString& suffix);
    void showBlock(const Block& block, const StatistiquesPeriode& periode);
    void imprimerStatistiques();

    reporting::StatistiquesSource m_source;
    StatistiquesData m_stats;
    QToolButton* m_print = nullptr;
    PeriodSelector* m_selector = nullptr;
    QLabel* m_periodLabel = nullptr;
    QList<Block> m_blocks; // the chosen period, the month, the year
    QList<FigureRow*> m_kpiRows;
    QHash<QString, ValueCard*> m_values;
    ProgressCard* m_enStock = nullptr;
    ProgressCard* m_faible = nullptr;
    KpiCard* m_creances = nullptr;
    FigureRow* m_network = nullptr;
};

} // namespace velmora::ui
