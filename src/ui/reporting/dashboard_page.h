#pragma once

#include "reporting/dashboard_figures.h"
#include "ui/components/management_screen.h"

namespace velmora::ui {

class BackupStatsCard;
class BackupStatusLine;
class KpiCard;

// The administrator's first screen: the day's and the month's sales and expenses, counts over
// the whole shop, what clients owe (a card that opens the payments of unpaid sales), the
// automatic backups' status and the backup statistics card. It only reads.
class DashboardPage : public ManagementScreen {
    Q_OBJECT
public:
    explicit DashboardPage(QWidget* parent = nullptr);

    const reporting::DashboardFigures& figures() const { return m_figures; }
    BackupStatsCard* backupCard() const { return m_backups; }
    BackupStatusLine* backupStatus() const { return m_backupStatus; }
    KpiCard* creancesCard() const;

protected:
    void readData() override;
    void showData() override;
    void rowAction(int, const QString&) override { }
    void screenLinksChanged() override;

private:
    FigureRow* m_day = nullptr;
    FigureRow* m_month = nullptr;
    FigureRow* m_general = nullptr;
    FigureRow* m_creances = nullptr;
    BackupStatsCard* m_backups = nullptr;
    BackupStatusLine* m_backupStatus = nullptr;
    reporting::DashboardFigures m_figures;
};

} // namespace velmora::ui
