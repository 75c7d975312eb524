#pragma once

#include "documents/export_service.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace velmora {
class ExportJob;
}

namespace velmora::ui {

class DataTable;
class DropDown;

// The tab "Exportation des données": pick a model, see its first rows, save it as CSV or
// Excel. The records are read on the window's thread; the file is written by an ExportJob on
// a worker thread, with its progress shown and the window kept responsive. Leaving the screen
// during an export stops it (the chosen file is then left as it was).
class SettingsExportTab : public QWidget {
    Q_OBJECT
public:
    explicit SettingsExportTab(QWidget* parent = nullptr);
    ~SettingsExportTab() override;

    const QString& selectedKey() const { return m_key; }
    bool isExporting() const { return m_exporting; }
    const ExportTable& loadedData() const { return m_data; }

    // Reads the model's records for the preview.
    void loadModelData(const QString& key);
    void exportData(); // CSV
    void exportExcelData();

signals:
    // An export ended: the saved file's path, or an empty text when cancelled or failed.
    void exportFinished(const QString& path);

private:
    void runExport(ExportService::Format format);
    void finishExport(ExportService::Format format, const QString& path);
    void setExporting(bool exporting);
    void showPreview();
    void updateButtons();

    QString m_key;
    ExportTable m_data;
    bool m_loading = false;
    bool m_exporting = false;
    QPointer<ExportJob> m_job;

    DropDown* m_models = nullptr;
    QLabel* m_modelError = nullptr;
    QWidget* m_buttons = nullptr;
    QPushButton* m_csv = nullptr;
    QPushButton* m_excel = nullptr;
    QLabel* m_noModel = nullptr;
    QStackedWidget* m_state = nullptr;
    QWidget* m_loadingPage = nullptr;
    QWidget* m_loadedPage = nullptr;
    QLabel* m_selected = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyText = nullptr;
    QVBoxLayout* m_previewBox = nullptr;
    DataTable* m_preview = nullptr;
    QLabel* m_previewNote = nullptr;
    QWidget* m_progressRow = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
};

} // namespace velmora::ui
