#pragma once

#include "backups/auto_backup.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;

namespace velmora::ui {

class BackupStatusLine;

// "Sauvegardes automatiques" in "Paramètres": the folder of the local copies (chosen with the
// folder dialog), how many to keep, when to make them (at closing, daily at a time, or both),
// whether to send a server backup too, the status of the last copy, "Sauvegarder maintenant"
// and "Restaurer une copie locale…". Enter saves, Escape puts the saved values back.
class AutoBackupSection : public QWidget {
    Q_OBJECT
public:
    explicit AutoBackupSection(QWidget* parent = nullptr);

    // The settings as the form shows them.
    AutoBackupSettings formSettings() const;
    // Checks and saves the form; false (with the message shown) when it cannot be saved.
    bool save();
    // Saves, then makes a copy now; false when nothing started.
    bool backupNow();
    void openRestore();
    // Shows the saved settings again.
    void reload();

    BackupStatusLine* statusLine() const { return m_status; }

signals:
    void saved();
    void backupFinished(const velmora::AutoBackup::Outcome& outcome);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chooseFolder();
    void updateEnabled();
    AutoBackup* runner();

    QLineEdit* m_folder = nullptr;
    QSpinBox* m_keep = nullptr;
    QCheckBox* m_atClosing = nullptr;
    QCheckBox* m_daily = nullptr;
    QTimeEdit* m_time = nullptr;
    QCheckBox* m_toServer = nullptr;
    QLabel* m_serverNote = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_now = nullptr;
    BackupStatusLine* m_status = nullptr;
    AutoBackup* m_ownRunner = nullptr;
};

} // namespace velmora::ui
