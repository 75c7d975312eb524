#pragma once

#include <QPushButton>

#include <functional>

namespace velmora::ui {

class Spinner;

// "Backup rapide" in the header: one click sends a backup named by the date, described
// "Backup automatique", without asking anything (with the session token when one is held).
// While it runs the button is disabled and reads "Création..." beside a spinner.
class QuickBackupButton : public QPushButton {
    Q_OBJECT
public:
    // onBackupCreated runs after a successful backup.
    explicit QuickBackupButton(std::function<void()> onBackupCreated, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void finished(bool success);

private:
    void createQuickBackup();
    void setBusy(bool busy);

    std::function<void()> m_onBackupCreated;
    Spinner* m_spinner = nullptr;
    bool m_busy = false;
};

} // namespace velmora::ui
