#pragma once

#include "documents/statistiques_data.h"
#include "ui/components/management_screen.h"

#include <QHash>

class QToolButton;

namespace velmora::ui {

class KpiCard;
class ProgressCard;
class ValueCard;

// The statistics: sales and expenses of the day, month, year and all time, the estimated
// profits and margins, the stock and the customer and supplier counts, and their printed
// report. Read once when the screen opens.
class StatistiquesPage : public ManagementScreen {
    Q_OBJECT
public:
    explicit StatistiquesPage(QWidget* parent = nullptr);

    const StatistiquesData& statistics() const { return m_stats; }
    QToolButton* printButton() const { return m_print; }

protected:
    void readData() override;
    void showData() override;

private:
    void imprimerStatistiques();
    void addKpiRow(const QString& section, const QString& icon, const QList<FigureInfo>& cards);
    void addBeneficeRow(const QString& section, const QString& suffix, const QStringList& labels);
    void setBenefices(const QString& suffix, double benefices, double marge, double taux);

    StatistiquesData m_stats;
    QToolButton* m_print = nullptr;
    QList<FigureRow*> m_kpiRows;
    QHash<QString, ValueCard*> m_values;
    ProgressCard* m_enStock = nullptr;
    ProgressCard* m_faible = nullptr;
};

} // namespace velmora::ui
