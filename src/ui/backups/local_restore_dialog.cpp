/*
 * Lists the copies found in one folder and restores the one the user picks. The constructor builds
 * a caption, a progress label and a table whose only row action is "restore", then calls load().
 * load() reads the copies in a background job, and showCopies() fills the table before loaded() is
 * emitted. restoreRow() asks for confirmation and disables the table while restoreLocalCopy runs,
 * showing its progress. It reports through restoreFinished, which open() turns into a toast and,
 * on success, into closing the dialog.
 */
#include "ui/backups/local_restore_dialog.h"

#include "backups/backup_service.h"
#include "backups/local_restore.h"
#include "ui/components/custom_dialog.h"
#include "ui/components/data_table.h"
#include "ui/components/dialogs.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "util/background_job.h"
#include "util/log.h"

#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// The same id names the table's button and is checked in the actionTriggered handler; the two must
// match for a click to reach restoreRow().
const QString kRestore = QStringLiteral("restore");

// The date is written day/month/year, followed by "à" and the 24-hour time.
QString dateText(const QDateTime& at) { return at.toString(QStringLiteral("dd/MM/yyyy 'à' HH:mm")); }

// A negative count marks a copy whose sales could not be read; it shows "illisible" and is drawn
// in the danger colour. Otherwise the French group separators (narrow or ordinary no-break space)
// become plain spaces, so 12345 reads "12 345".
QString salesText(qint64 sales)
{
    if (sales < 0)
        return QStringLiteral("illisible");
    return QLocale(QLocale::French)
        .toString(sales)
        .replace(QChar(0x202F), QLatin1Char(' '))
        .replace(QChar(0xA0), QLatin1Char(' '));
}
} // namespace

LocalRestorePanel::LocalRestorePanel(const QString& folder, QWidget* parent)
    : QWidget(parent)
    , m_folder(folder)
{
    setObjectName(QStringLiteral("localRestorePanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    m_caption = style::label(QStringLiteral("Copies du dossier %1").arg(folder), 14, QFont::Normal, style::muted(),
        QStringLiteral("localRestoreCaption"));
    m_caption->setWordWrap(true);
    column->addWidget(m_caption);
    m_progress = style::label(QStringLiteral("Lecture des copies..."), 14, QFont::DemiBold, style::primaryDeep(),
        QStringLiteral("localRestoreProgress"));
    column->addWidget(m_progress);

    RowActions actions;
    actions.buttons << TableAction { kRestore, QStringLiteral("restore"), QStringLiteral("Restaurer"), style::crimson(), {} };
    actions.main = kRestore;
    m_table = new DataTable({ TableColumn(QStringLiteral("Date"), QStringLiteral("event"), 2),
                                TableColumn(QStringLiteral("Taille"), QStringLiteral("storage")),
                                TableColumn(QStringLiteral("Ventes"), QStringLiteral("point_of_sale")) },
        actions);
    m_table->setObjectName(QStringLiteral("localCopiesTable"));
    m_table->setRowHeight(44);
    m_table->setEmptyState(QStringLiteral("backup"), QStringLiteral("Aucune copie locale"),
        QStringLiteral("Les copies automatiques apparaîtront ici"));
    m_table->setMinimumHeight(260);
    column->addWidget(m_table, 1);
    connect(m_table, &DataTable::actionTriggered, this, [this](int row, const QString& id) {
        if (id == kRestore)
            restoreRow(row);
    });
    load();
}

CustomDialog* LocalRestorePanel::open(QWidget* context)
{
    // The folder comes from the saved automatic-backup settings, so the panel lists the copies
    // written there.
    auto* panel = new LocalRestorePanel(AutoBackupSettings::load().folder);
    auto* dialog = new CustomDialog(
        context, QStringLiteral("Restaurer une copie locale"), panel, 720, 560, style::crimson(), QStringLiteral("restore"));
    dialog->setObjectName(QStringLiteral("localRestoreDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog deletes itself on close; the QPointer lets the success handler skip accept() once
    // the dialog is gone.
    QPointer<CustomDialog> guard(dialog);
    connect(panel, &LocalRestorePanel::restoreFinished, dialog, [guard, context](bool success, const QString& text) {
        if (success) {
            // Both toasts are shown on the context widget rather than on the dialog, which closes
            // after a success.
            Toast::success(context, text, 6000);
            if (guard)
                guard->accept();
        } else {
            Toast::error(context, text, 6000);
        }
    });
    dialog->open();
    return dialog;
}

void LocalRestorePanel::load()
{
    // The folder is copied into the worker lambda, so the background job never reads a member of
    // the panel.
    const QString folder = m_folder;
    std::function<QList<LocalCopy>(JobProgress&)> work = [folder](JobProgress&) { return LocalBackup::listCopies(folder, true); };
    std::function<void(QList<LocalCopy>)> done = [this](const QList<LocalCopy>& copies) {
        m_copies = copies;
        m_loaded = true;
        showCopies();
        emit loaded();
    };
    runInBackground(this, std::move(work), std::move(done));
}

void LocalRestorePanel::showCopies()
{
    // The progress label is visible only while a restore runs, so "Lecture des copies..."
    // disappears once the list is shown.
    m_progress->setVisible(m_busy);
    m_table->setRows(int(m_copies.size()), [this](int row, int column) {
        const LocalCopy& copy = m_copies.at(row);
        switch (column) {
        case 0:
            return TableCell::plain(dateText(copy.takenAt), true);
        case 1:
            return TableCell::plain(BackupService::formatFileSize(copy.bytes));
        default:
            return TableCell::plain(salesText(copy.sales), false, copy.sales < 0 ? style::danger() : QColor());
        }
    });
    // The first row is selected when nothing is, so a keyboard action has a row to act on.
    if (!m_copies.isEmpty() && m_table->currentRow() < 0)
        m_table->setCurrentRow(0);
}

void LocalRestorePanel::restoreRow(int row)
{
    // Nothing happens while a restore is running or when the row is outside the list.
    if (m_busy || row < 0 || row >= m_copies.size())
        return;
    const LocalCopy copy = m_copies.at(row);
    auto* content = new QLabel(QStringLiteral("Êtes-vous sûr de vouloir restaurer la copie du %1 ?\n\nCette action remplacera "
                                              "toutes les données actuelles. La base actuelle sera conservée à côté.")
                                   .arg(dateText(copy.takenAt)));
    content->setWordWrap(true);
    if (!Dialogs::confirm(
            this, QStringLiteral("Restaurer la copie locale"), content, QStringLiteral("Restaurer"), style::crimson()))
        return;
    // The busy flag and the disabled table are set before the restore starts, so a second restore
    // cannot begin until the callback clears them.
    m_busy = true;
    m_table->setEnabled(false);
    m_progress->setText(QStringLiteral("Lecture de la copie..."));
    m_progress->show();
    Log::info(QStringLiteral("LocalRestore"), QStringLiteral("Restauration de la copie %1").arg(copy.path));
    restoreLocalCopy(
        copy.path, this,
        [this](const BackupResult& result) {
            m_busy = false;
            m_table->setEnabled(true);
            m_progress->hide();
            if (result.success)
                emit restoreFinished(true,
                    QStringLiteral("Copie restaurée avec succès. La base précédente est conservée: %1").arg(result.safetyCopy));
            else
                emit restoreFinished(false, QStringLiteral("Erreur: %1").arg(result.failureText()));
        },
        [this](const BackupProgress& progress) {
            // The percentage is integer arithmetic: 3 done of 8 gives 37 %. When the total is 0,
            // only the text is shown, which also avoids dividing by zero.
            m_progress->setText(progress.total > 0
                    ? QStringLiteral("%1 %2 %").arg(progress.text()).arg(progress.done * 100 / progress.total)
                    : progress.text());
        });
}

} // namespace velmora::ui
