#pragma once

#include "backups/backup.h"
#include "backups/backup_service.h"
#include "ui/components/management_screen.h"

#include <optional>

class QLabel;
class QToolButton;

namespace velmora::ui {

// The backups kept on the backup server: a login first (when no session token is held), then
// the list with its statistics; create, restore and delete, and signing out. A tab of the main
// layout, or a page pushed above it (with a back button) from the dashboard's card.
class BackupManagementPage : public ManagementScreen {
    Q_OBJECT
public:
    enum class Mode { Tab, Pushed };
    explicit BackupManagementPage(QWidget* parent = nullptr, Mode mode = Mode::Tab);

    bool isSignedIn() const { return m_signedIn; }
    // An operation (create, restore, delete, sign-out) is running.
    bool isBusy() const { return m_busy; }
    const QList<Backup>& backups() const { return m_backups; }
    const std::optional<BackupStats>& stats() const { return m_stats; }
    QString errorText() const { return m_error; }

Q_SIGNALS:
    // An operation ended (its message is on screen).
    void operationFinished();

protected:
    void readData() override;
    void showData() override;
    void rowAction(int row, const QString& action) override;
    void addRequested() override { createBackup(); }

private:
    void checkAuthentication();
    void showLoginDialog();
    void loadStats();
    void createBackup();
    void restoreBackup(const Backup& backup);
    void deleteBackup(const Backup& backup);
    void signOut();
    void setSignedIn(bool signedIn);
    void beginOperation(const QString& message);
    void reportProgress(const BackupProgress& progress);
    void endOperation();

    bool m_signedIn = false;
    bool m_busy = false;
    int m_pendingReads = 0;
    int m_generation = 0;
    QList<Backup> m_backups;
    std::optional<BackupStats> m_stats;
    QString m_error;
    QToolButton* m_logout = nullptr;
    QLabel* m_safetyNote = nullptr;
};

} // namespace velmora::ui
