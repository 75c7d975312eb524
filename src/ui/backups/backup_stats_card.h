#pragma once

#include "backups/backup.h"

#include <QFrame>

#include <optional>

class QLabel;
class QStackedWidget;

namespace velmora::ui {

// The backup statistics of the dashboard: number of backups, total size, records. It loads
// them once when created. A click anywhere on it (or Enter or Space when it has the focus)
// opens the backup screen: pushed above the main layout when the card is inside it, and
// announced by managementRequested() in every case.
class BackupStatsCard : public QFrame {
    Q_OBJECT
public:
    explicit BackupStatsCard(QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    const std::optional<BackupStats>& stats() const { return m_stats; }
    QString errorText() const { return m_error; }
    // Reads the statistics again.
    void loadStats();

Q_SIGNALS:
    void loaded();
    void managementRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void navigateToBackupManagement();
    QWidget* buildStatItem(const QString& title, const QString& name);
    void showStats(const std::optional<BackupStats>& stats);

    bool m_loading = true;
    std::optional<BackupStats> m_stats;
    QString m_error;
    QStackedWidget* m_body = nullptr;
    QLabel* m_errorLabel = nullptr;
};

} // namespace velmora::ui
