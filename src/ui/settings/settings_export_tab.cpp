/*
 * Builds the export tab and drives its two flows. Choosing a model in the drop-down calls
 * loadModelData, which shows the loading page and, one event-loop turn later, reads the records
 * into m_data and calls showPreview to fill the loaded page with at most kPreviewRows rows. The
 * CSV and Excel buttons go through runExport, which reads the records again, asks for a file name
 * and hands the table to an ExportJob. The job's progress and finished signals drive the bar and
 * end in finishExport. m_key and m_exporting decide, through updateButtons, what the title row
 * shows.
 */
#include "ui/settings/settings_export_tab.h"

#include "documents/export_job.h"
#include "ui/components/data_table.h"
#include "ui/components/dialogs.h"
#include "ui/components/drop_down.h"
#include "ui/components/icons.h"
#include "ui/components/section_title.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "util/error.h"
#include "util/log.h"
#include "util/paths.h"
#include "util/service_error.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace velmora::ui {

namespace {

// The number of records the preview table shows; the note under it appears only when the model has
// more than this.
constexpr int kPreviewRows = 5;

// Returns the card frame and passes its column layout back through the out-parameter, because
// callers need the frame to place it and the layout to fill it.
QFrame* card(QVBoxLayout** inner)
{
    QFrame* frame = style::card(QStringLiteral("exportCard"));
    *inner = new QVBoxLayout(frame);
    (*inner)->setContentsMargins(20, 16, 20, 18);
    (*inner)->setSpacing(10);
    return frame;
}

// Same as style::label with word wrap turned on; the object name is optional.
QLabel* text(const QString& content, int size, QFont::Weight weight, const QColor& color, const QString& name = {})
{
    QLabel* l = style::label(content, size, weight, color, name);
    l->setWordWrap(true);
    return l;
}

} // namespace

SettingsExportTab::SettingsExportTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("exportTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);

    auto* title = new SectionTitle(QStringLiteral("EXPORTATION DE DONNÉES"), QStringLiteral("file_download"));
    m_buttons = new QWidget;
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    m_csv = SectionTitle::actionButton(QStringLiteral("CSV"), QStringLiteral("description"), style::blue());
    m_csv->setObjectName(QStringLiteral("exportCsvButton"));
    m_excel = SectionTitle::actionButton(QStringLiteral("Excel"), QStringLiteral("table_chart"), style::green());
    m_excel->setObjectName(QStringLiteral("exportExcelButton"));
    buttons->addWidget(m_csv);
    buttons->addWidget(m_excel);
    title->addTrailing(m_buttons);
    // Until a model is chosen, the title shows this label where the buttons would be. Word wrap is
    // turned off again so it stays on one line beside the title.
    m_noModel
        = text(QStringLiteral("Aucun modèle sélectionné"), 14, QFont::Medium, style::muted(), QStringLiteral("noModelLabel"));
    m_noModel->setWordWrap(false);
    title->addTrailing(m_noModel);
    column->addWidget(title);

    QVBoxLayout* pick = nullptr;
    column->addWidget(card(&pick));
    auto* pickHead = new QHBoxLayout;
    pickHead->addWidget(icons::label(QStringLiteral("table_chart"), style::primaryDeep(), 22));
    pickHead->addWidget(text(QStringLiteral("Sélectionner un modèle"), 16, QFont::Bold, style::text()), 1);
    pick->addLayout(pickHead);
    pick->addWidget(text(QStringLiteral("Choisir un modèle à exporter"), 13, QFont::DemiBold, style::text()));
    m_models = new DropDown;
    m_models->setObjectName(QStringLiteral("modelDropDown"));
    m_models->setStyleSheet(DropDown::boxCss());
    m_models->setMinimumHeight(40);
    m_models->setIconSize(QSize(20, 20));
    m_models->setPlaceholderText(QStringLiteral("Sélectionnez un modèle..."));
    // Each entry shows "name (description)" and carries the model's key as item data;
    // loadModelData finds the entry again with findData on that key.
    for (const ExportModel& m : ExportService::models())
        m_models->addItem(
            icons::icon(m.icon, style::primaryDeep(), 20), QStringLiteral("%1 (%2)").arg(m.name, m.description), m.key);
    // With no current index the placeholder shows and m_key stays empty, so no model counts as
    // chosen.
    m_models->setCurrentIndex(-1);
    pick->addWidget(m_models);
    // Stays hidden until runExport is called without a chosen model; choosing a model hides it
    // again.
    m_modelError = text({}, 12, QFont::Normal, style::danger(), QStringLiteral("modelError"));
    m_modelError->hide();
    pick->addWidget(m_modelError);

    // The pages are index 0 (empty), 1 (loading) and 2 (loaded). The failure path in loadModelData
    // goes back to index 0 by number, so the empty page must stay first.
    m_state = new QStackedWidget;
    m_state->setObjectName(QStringLiteral("exportState"));
    m_state->addWidget(new QWidget); // nothing chosen yet

    QVBoxLayout* loading = nullptr;
    m_loadingPage = card(&loading);
    auto* bar = new QProgressBar;
    // A 0..0 range makes the bar an indefinite busy indicator, since the read reports no progress.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    loading->addWidget(
        text(QStringLiteral("Chargement des données..."), 14, QFont::Medium, style::muted(), QStringLiteral("loadingLabel")));
    loading->addWidget(bar);
    m_state->addWidget(m_loadingPage);

    QVBoxLayout* loaded = nullptr;
    m_loadedPage = card(&loaded);
    m_selected = text({}, 16, QFont::Bold, style::primaryDeep(), QStringLiteral("selectedModelLabel"));
    loaded->addWidget(m_selected);
    m_count = text({}, 14, QFont::Medium, style::text(), QStringLiteral("recordCountLabel"));
    loaded->addWidget(m_count);
    m_emptyTitle = text(QStringLiteral("Aucune donnée trouvée"), 15, QFont::Bold, style::orange(), QStringLiteral("noDataLabel"));
    m_emptyText = text(QStringLiteral("Le modèle sélectionné ne contient aucune donnée à exporter"), 14, QFont::Normal,
        style::muted(), QStringLiteral("noDataText"));
    loaded->addWidget(m_emptyTitle);
    loaded->addWidget(m_emptyText);
    // The preview DataTable goes in this layout; showPreview replaces it each time it runs.
    m_previewBox = new QVBoxLayout;
    loaded->addLayout(m_previewBox);
    m_previewNote = text({}, 13, QFont::Normal, style::muted(), QStringLiteral("previewNote"));
    loaded->addWidget(m_previewNote);
    m_state->addWidget(m_loadedPage);
    column->addWidget(m_state);

    // Hidden until setExporting(true), and hidden again when the export ends.
    m_progressRow = new QWidget;
    m_progressRow->setObjectName(QStringLiteral("exportProgressRow"));
    auto* progress = new QVBoxLayout(m_progressRow);
    progress->setContentsMargins(0, 0, 0, 0);
    m_progressText = text({}, 13, QFont::Medium, style::text(), QStringLiteral("exportProgressText"));
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("exportProgress"));
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(8);
    m_progress->setStyleSheet(style::progressCss(style::withAlpha(style::primary(), 50), style::primaryDeep(), 4));
    progress->addWidget(m_progressText);
    progress->addWidget(m_progress);
    m_progressRow->hide();
    column->addWidget(m_progressRow);
    column->addStretch();

    // activated fires only on a user's choice, not on setCurrentIndex, so the index change inside
    // loadModelData does not start a second load.
    connect(m_models, &QComboBox::activated, this, [this](int index) {
        m_modelError->hide();
        loadModelData(m_models->itemData(index).toString());
    });
    connect(m_csv, &QPushButton::clicked, this, &SettingsExportTab::exportData);
    connect(m_excel, &QPushButton::clicked, this, &SettingsExportTab::exportExcelData);
    // m_key is empty at this point, so the title shows "Aucun modèle sélectionné" instead of the
    // buttons.
    updateButtons();
}

SettingsExportTab::~SettingsExportTab() = default; // a running job stops in its own destructor

// The title shows either both export buttons or the no-model label. During an export both buttons
// are disabled and read "Export..." with an hourglass icon, whichever one was pressed.
void SettingsExportTab::updateButtons()
{
    const bool chosen = !m_key.isEmpty();
    m_buttons->setVisible(chosen);
    m_noModel->setVisible(!chosen);
    m_csv->setEnabled(!m_exporting);
    m_excel->setEnabled(!m_exporting);
    const QString busy = QStringLiteral("Export...");
    m_csv->setText(m_exporting ? busy : QStringLiteral("CSV"));
    m_excel->setText(m_exporting ? busy : QStringLiteral("Excel"));
    const QIcon hourglass = icons::icon(QStringLiteral("hourglass_empty"), style::onColor(), 20);
    m_csv->setIcon(m_exporting ? hourglass : icons::icon(QStringLiteral("description"), style::onColor(), 20));
    m_excel->setIcon(m_exporting ? hourglass : icons::icon(QStringLiteral("table_chart"), style::onColor(), 20));
}

void SettingsExportTab::loadModelData(const QString& key)
{
    // m_key is set before the deferred read, so a later call replaces it and the earlier callback
    // can tell it is stale.
    m_key = key;
    // findData gives -1 for a key that is not listed, which clears the selection. The index is
    // changed only when it differs.
    const int index = m_models->findData(key);
    if (index != m_models->currentIndex())
        m_models->setCurrentIndex(index);
    updateButtons();
    m_loading = true;
    m_state->setCurrentWidget(m_loadingPage);
    // The loading line is painted before the read, which holds the window for a large model.
    QTimer::singleShot(0, this, [this, key] {
        // The read is dropped when another model was chosen before this turn of the loop. For
        // example, choosing A and then B quickly leaves A's callback seeing m_key == B, so only
        // B's records reach m_data.
        if (key != m_key)
            return;
        // On failure m_data is emptied and the empty page shown, but m_key stays set, so the
        // export buttons remain visible.
        try {
            m_data = ExportService::getModelData(key);
        } catch (const std::exception& e) {
            m_loading = false;
            m_data = {};
            m_state->setCurrentIndex(0);
            Toast::failure(this, QStringLiteral("Erreur lors du chargement des données"), e);
            return;
        }
        m_loading = false;
        showPreview();
    });
}

void SettingsExportTab::showPreview()
{
    // The page title takes the model's "name" from getModelInfo, not from the drop-down text.
    const QString name = ExportService::getModelInfo(m_key).value(QStringLiteral("name")).toString();
    m_selected->setText(QStringLiteral("Modèle sélectionné: %1").arg(name));
    const qsizetype count = m_data.size();
    const bool empty = count == 0;
    m_count->setVisible(!empty);
    // The count text is set even when the label is hidden for an empty model.
    m_count->setText(QStringLiteral("%1 enregistrements trouvés").arg(count));
    m_emptyTitle->setVisible(empty);
    m_emptyText->setVisible(empty);
    // The old table is released with deleteLater and the pointer cleared at once, so at most one
    // preview is referenced.
    if (m_preview) {
        m_preview->deleteLater();
        m_preview = nullptr;
    }
    if (!empty) {
        QList<TableColumn> columns;
        for (const QString& c : std::as_const(m_data.columns))
            columns << TableColumn(c, QString(), 1);
        m_preview = new DataTable(columns);
        m_preview->setObjectName(QStringLiteral("previewTable"));
        m_preview->setRowHeight(40);
        // The height fits exactly the rows shown: with 5 or more records 46 + 5*40 + 18 = 264
        // pixels, and with 2 records 46 + 80 + 18 = 144.
        const int rows = int(std::min<qsizetype>(count, kPreviewRows));
        m_preview->setFixedHeight(46 + rows * 40 + 18);
        // The callback holds its own copy of the table, so a later load that replaces m_data does
        // not change the cells it serves.
        const ExportTable data = m_data;
        m_preview->setRows(rows,
            [data](int row, int column) { return TableCell::plain(ExportService::cellText(data.rows.at(row).value(column))); });
        m_previewBox->addWidget(m_preview);
    }
    // For 12 records the note reads "Aperçu des 5 premiers enregistrements sur 12"; for 5 or fewer
    // it is hidden.
    m_previewNote->setVisible(count > kPreviewRows);
    m_previewNote->setText(QStringLiteral("Aperçu des %1 premiers enregistrements sur %2").arg(kPreviewRows).arg(count));
    m_state->setCurrentWidget(m_loadedPage);
}

void SettingsExportTab::exportData() { runExport(ExportService::Format::Csv); }

void SettingsExportTab::exportExcelData() { runExport(ExportService::Format::Excel); }

// Each new export puts the bar back into busy mode, because the previous export's progress signals
// left it with a fixed range and value.
void SettingsExportTab::setExporting(bool exporting)
{
    m_exporting = exporting;
    updateButtons();
    m_progressRow->setVisible(exporting);
    if (exporting) {
        m_progress->setRange(0, 0);
        m_progressText->setText(QStringLiteral("Export en cours..."));
    }
}

void SettingsExportTab::runExport(ExportService::Format format)
{
    // A second request while a job runs is ignored. This also covers direct calls of exportData,
    // which do not pass through the disabled buttons.
    if (m_exporting)
        return;
    // Without a model nothing is read. The inline error under the drop-down and a warning toast
    // are shown instead.
    if (m_key.isEmpty()) {
        m_modelError->setText(QStringLiteral("Veuillez sélectionner un modèle"));
        m_modelError->show();
        Toast::warning(this, QStringLiteral("Veuillez sélectionner un modèle à exporter"));
        return;
    }
    const bool excel = format == ExportService::Format::Excel;
    // The buttons turn busy before the read. Every return below ends in finishExport, which turns
    // them back.
    setExporting(true);
    ExportTable table;
    // The records are read afresh rather than taken from m_data, so the file holds what is stored
    // at export time even when the preview load failed.
    try {
        table = ExportService::getModelData(m_key);
    } catch (const std::exception& e) {
        Log::error(QStringLiteral("ExportService"),
            (excel ? QStringLiteral("Erreur lors de l'export Excel: %1") : QStringLiteral("Erreur lors de l'export: %1"))
                .arg(errorMessage(e)));
        // A read failure is logged and then ends like a cancelled dialog: an empty path, a warning
        // toast and exportFinished with an empty text.
        finishExport(format, {});
        return;
    }
    const QString extension = ExportService::extension(format);
    // The proposed file name, from the service, starts in the documents folder, and the dialog is
    // parented to the top-level window.
    QString path = Dialogs::saveFileName(window(),
        excel ? QStringLiteral("Sauvegarder le fichier Excel") : QStringLiteral("Sauvegarder le fichier CSV"),
        Paths::documentsDir() + QLatin1Char('/') + ExportService::proposedFileName(m_key, format),
        excel ? QStringLiteral("Classeur Excel (*.xlsx)") : QStringLiteral("Fichier CSV (*.csv)"));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty()) {
        finishExport(format, {});
        return;
    }
    // The suffix is compared without case: "rapport" becomes "rapport.csv", "Rapport.CSV" is kept
    // as it is, and "rapport.txt" becomes "rapport.txt.csv".
    if (QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + extension;

    // The tab is the job's parent. m_job is a QPointer, so it turns null once the job is deleted.
    auto* job = new ExportJob(std::move(table), format, path, this);
    m_job = job;
    // Each report sets the range to the total, so the first one switches the bar from busy to a
    // measured bar. For example, 30 of 120 shows "Export en cours... 30 / 120", while a total of 0
    // keeps the bar busy.
    connect(job, &ExportJob::progress, this, [this](qsizetype done, qsizetype total) {
        m_progress->setRange(0, int(total));
        m_progress->setValue(int(done));
        m_progressText->setText(QStringLiteral("Export en cours... %1 / %2").arg(done).arg(total));
    });
    // A failure is logged only when the job gave a message. Success passes the path the job
    // reports, and any failure passes an empty path. The job is freed with deleteLater because
    // this runs inside its own signal.
    connect(job, &ExportJob::finished, this, [this, job, format, excel](bool ok, const QString& error) {
        if (!ok && !error.isEmpty())
            Log::error(QStringLiteral("ExportService"),
                (excel ? QStringLiteral("Erreur lors de l'export Excel: %1") : QStringLiteral("Erreur lors de l'export: %1"))
                    .arg(error));
        const QString saved = ok ? job->path() : QString();
        job->deleteLater();
        finishExport(format, saved);
    });
    job->start();
}

// Every export ends here, whatever the outcome. An empty path gives the "annulé" warning for both
// a cancelled dialog and a failure; otherwise a success toast names the file. exportFinished is
// emitted in every case.
void SettingsExportTab::finishExport(ExportService::Format format, const QString& path)
{
    const bool excel = format == ExportService::Format::Excel;
    setExporting(false);
    if (path.isEmpty())
        Toast::warning(this, excel ? QStringLiteral("Export Excel annulé") : QStringLiteral("Export annulé"));
    else
        Toast::success(this,
            (excel ? QStringLiteral("Export Excel réussi ! Fichier sauvegardé: %1")
                   : QStringLiteral("Export réussi ! Fichier sauvegardé: %1"))
                .arg(path));
    emit exportFinished(path);
}

} // namespace velmora::ui
