#pragma once

#include "backups/local_backup.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace velmora::ui {

class CustomDialog;
class DataTable;

// "Restaurer une copie locale…": the copies of the automatic backups' folder, newest first, with
// their date, size and number of sales (read in the background); "Restaurer" (or Enter on a
// row) asks for confirmation, then restores the copy the way a server backup is restored, the
// current file kept aside.
class LocalRestorePanel : public QWidget {
    Q_OBJECT
public:
    explicit LocalRestorePanel(const QString& folder, QWidget* parent = nullptr);

    // The dialog holding a panel over the folder of the settings, opened (returns at once).
    static CustomDialog* open(QWidget* context);

    DataTable* table() const { return m_table; }
    const QList<LocalCopy>& copies() const { return m_copies; }
    bool isLoaded() const { return m_loaded; }
    bool isBusy() const { return m_busy; }
    // Asks for confirmation and restores the copy of that row.
    void restoreRow(int row);

signals:
    void loaded();
    // A restore ended: success, and the text shown.
    void restoreFinished(bool success, const QString& text);

private:
    void load();
    void showCopies();

    QString m_folder;
    QList<LocalCopy> m_copies;
    bool m_loaded = false;
    bool m_busy = false;
    QLabel* m_caption = nullptr;
    QLabel* m_progress = nullptr;
    DataTable* m_table = nullptr;
};

} // namespace velmora::ui
