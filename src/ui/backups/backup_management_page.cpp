/*
 * Builds the backups screen on ManagementScreen with an asynchronous read. While no session is
 * held, a read only brings up the login dialog. Once signed in, readData asks BackupService for
 * the backup list and the statistics at the same time, and readFinished is called when both
 * answers have arrived. showData fills three figure cards and the table, or shows an error state
 * with a retry button. Create, restore, delete and sign-out each run between beginOperation and
 * endOperation. While one runs, m_busy turns away row actions and new operations. A successful
 * operation reloads the data, and signing out clears it and returns to the login dialog.
 */
#include "ui/backups/backup_management_page.h"

#include "backups/backup_config.h"
#include "backups/backup_texts.h"
#include "ui/backups/backup_login_dialog.h"
#include "ui/components/custom_confirm.h"
#include "ui/components/dialogs.h"
#include "ui/components/icons.h"
#include "ui/components/kpi_card.h"
#include "ui/components/section_title.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "util/log.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {

// showData switches on these values, so their order must match the order of the four columns given
// to addTable.
enum Column { ColNom, ColDescription, ColCreated, ColSize };

// This one colour is used for the title buttons, the total figure and the create and restore
// confirm buttons.
const QColor kAccent = style::crimson();

// Builds a borderless icon button for the figure row's title bar; the tooltip text also serves as
// its accessible name, and a translucent accent shows on hover.
QToolButton* titleButton(const QString& icon, const QString& name, const QString& toolTip)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(icons::icon(icon, kAccent, 22));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 6px; padding: 4px; background: transparent; }"
                       "QToolButton:hover { background: %1; }")
            .arg(style::css(style::withAlpha(kAccent, 30)))
        + style::focusCss(QStringLiteral("QToolButton"), 6));
    return button;
}

// The content of the creation dialog: the two fields.
QWidget* creationFields(QLineEdit** name, QPlainTextEdit** description)
{
    // The two fields are handed back through the out-pointers so the caller can read them, while
    // the layout makes content their parent.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto label = [](const QString& text) { return style::label(text, 14, QFont::DemiBold, style::text()); };
    const QString fieldCss = QStringLiteral("background: %1; border: 1px solid %2; border-radius: 8px; padding: 6px 10px;"
                                            " font-size: 14px; color: %3;")
                                 .arg(style::css(style::card()), style::css(style::border()), style::css(style::ink()));
    *name = new QLineEdit;
    (*name)->setObjectName(QStringLiteral("backupNameField"));
    (*name)->setMinimumHeight(38);
    (*name)->setStyleSheet(fieldCss);
    *description = new QPlainTextEdit;
    (*description)->setObjectName(QStringLiteral("backupDescriptionField"));
    (*description)->setTabChangesFocus(true);
    (*description)->setFixedHeight((*description)->fontMetrics().lineSpacing() * 3 + 26);
    (*description)->setStyleSheet(fieldCss);
    column->addWidget(label(QStringLiteral("Nom du backup")));
    column->addWidget(*name);
    column->addSpacing(6);
    column->addWidget(label(QStringLiteral("Description (optionnel)")));
    column->addWidget(*description);
    content->setMinimumWidth(360);
    // Focus is set once control returns to the event loop, after the caller has put the content
    // into its dialog; the QPointer skips the call if the field is already gone.
    QTimer::singleShot(0, *name, [field = QPointer<QLineEdit>(*name)] {
        if (field)
            field->setFocus();
    });
    return content;
}

// A known total adds a whole percentage, for example done 3 of total 8 gives 3 * 100 / 8 = 37 with
// integer division. A total of zero or below shows the step text alone and never divides.
QString progressText(const BackupProgress& progress)
{
    if (progress.total <= 0)
        return progress.text();
    return QStringLiteral("%1 %2 %").arg(progress.text()).arg(progress.done * 100 / progress.total);
}

} // namespace

BackupManagementPage::BackupManagementPage(QWidget* parent, Mode mode)
    : ManagementScreen(QStringLiteral("backupManagementPage"), QStringLiteral("BackupManagementPage"), Layout::TableFills, parent)
{
    // The data arrives through callbacks, so readData returns before it is in and readFinished is
    // called later.
    setAsynchronousRead(true);
    addFigures(QStringLiteral("Rododan des Backups"),
        { { QStringLiteral("Total"), QStringLiteral("Total"), QStringLiteral("backup"), kAccent },
            { QStringLiteral("Taille"), QStringLiteral("Taille"), QStringLiteral("storage"), style::chrome() },
            { QStringLiteral("Dernier"), QStringLiteral("Dernier"), QStringLiteral("schedule"), style::primaryDeep() } });
    m_logout = titleButton(
        QStringLiteral("logout"), QStringLiteral("backupLogoutButton"), QStringLiteral("Se déconnecter du serveur"));
    connect(m_logout, &QToolButton::clicked, this, &BackupManagementPage::signOut);
    figureRow()->titleBar()->addTrailing(m_logout);
    // Only a pushed page gets a back button and an Escape shortcut, and both delete the page.
    if (mode == Mode::Pushed) {
        QToolButton* back = titleButton(QStringLiteral("arrow_back"), QStringLiteral("backButton"), QStringLiteral("Retour"));
        connect(back, &QToolButton::clicked, this, &QObject::deleteLater);
        figureRow()->titleBar()->insertTrailing(0, back);
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(escape, &QShortcut::activated, this, &QObject::deleteLater);
    }

    // The note stays hidden until a restore succeeds and reports where the earlier data was kept.
    m_safetyNote = new QLabel;
    m_safetyNote->setObjectName(QStringLiteral("safetyCopyNote"));
    m_safetyNote->setWordWrap(true);
    m_safetyNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_safetyNote->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; border-radius: 8px; padding: 10px 14px; font-size: 13px; }")
            .arg(style::css(style::successTint()), style::css(style::successInk())));
    m_safetyNote->hide();
    addWidget(m_safetyNote);

    TableAction restore { QStringLiteral("restore"), QStringLiteral("restore"), QStringLiteral("Restaurer"), style::blue(), {} };
    TableAction remove { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Supprimer"), style::danger(), {} };
    RowActions actions;
    actions.buttons = { RowActions::menuButton({ restore, remove }) };
    // Restore is the row's main action and delete its remove action; rowAction dispatches on these
    // same ids.
    actions.main = restore.id;
    actions.remove = remove.id;
    addTable(QStringLiteral("backupTable"),
        { { QStringLiteral("Nom"), QStringLiteral("backup"), 3 },
            { QStringLiteral("Description"), QStringLiteral("description"), 4 },
            TableColumn(QStringLiteral("Date"), QStringLiteral("event"), 3).fitting(QStringLiteral("Créé le 30/12/2026 à 23:59")),
            TableColumn(QStringLiteral("Taille"), QStringLiteral("storage"), 2).fitting(QStringLiteral("Taille: 999.9 MB")) },
        actions);
    setEmptyStates(
        { QStringLiteral("backup"), QStringLiteral("Aucun backup disponible"), QStringLiteral("Créez votre premier backup") },
        { QStringLiteral("backup"), QStringLiteral("Aucun backup disponible"), {} });

    addFloatingButton(QStringLiteral("add"), QStringLiteral("createBackupButton"), QStringLiteral("Créer un backup"));
    // The starting state depends only on whether a token is stored; no server call is made here.
    checkAuthentication();
}

void BackupManagementPage::checkAuthentication() { setSignedIn(BackupConfig::hasToken()); }

// The add button and the logout button are visible only while signed in.
void BackupManagementPage::setSignedIn(bool signedIn)
{
    m_signedIn = signedIn;
    floatingButton()->setVisible(signedIn);
    m_logout->setVisible(signedIn);
}

void BackupManagementPage::showLoginDialog()
{
    // The check prevents a second dialog: nothing is opened while a session is held or while a
    // login dialog is already open as a child of the page.
    if (m_signedIn || findChild<BackupLoginDialog*>())
        return;
    // The callback holds a QPointer, so a page deleted while the dialog was open is left alone;
    // otherwise it marks the page signed in and reloads.
    auto* dialog = new BackupLoginDialog(this, [self = QPointer<BackupManagementPage>(this)] {
        if (!self)
            return;
        self->setSignedIn(true);
        self->loadData();
    });
    // The dialog is freed when it closes, which is why the login dialog copies its callback before
    // calling finish.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void BackupManagementPage::readData()
{
    if (!m_signedIn) {
        // The login waits for the screen to be on screen; cancelling it leaves the indicator.
        QTimer::singleShot(0, this, &BackupManagementPage::showLoginDialog);
        return;
    }
    m_error.clear();
    // Two requests go out; each answer lowers the count, and whichever arrives second calls
    // readFinished.
    m_pendingReads = 2;
    const int generation = ++m_generation; // answers of an earlier read are dropped
    auto done = [this] {
        if (--m_pendingReads == 0)
            readFinished();
    };
    // A failed list keeps the previous m_backups but sets m_error, which empties the table and
    // hides the figure cards in showData.
    BackupService::getBackups(this, [this, done, generation](const std::optional<QList<Backup>>& backups) {
        if (generation != m_generation)
            return;
        if (backups)
            m_backups = *backups;
        else
            m_error = QStringLiteral("Impossible de charger les backups");
        done();
    });
    // A failed statistics request leaves m_error untouched, so on its own it does not turn the
    // table into an error state.
    BackupService::getBackupStats(this, [done, this, generation](const std::optional<BackupStats>& stats) {
        if (generation != m_generation)
            return;
        if (stats)
            m_stats = stats; // a failure keeps the statistics shown
        done();
    });
}

void BackupManagementPage::showData()
{
    // The cards show only when statistics are available and the list loaded without error.
    for (const QString& name : { QStringLiteral("Total"), QStringLiteral("Taille"), QStringLiteral("Dernier") })
        figureRow()->card(name)->setVisible(m_stats.has_value() && m_error.isEmpty());
    if (m_stats) {
        figureRow()->setValue(QStringLiteral("Total"), QString::number(m_stats->totalBackups));
        figureRow()->setValue(QStringLiteral("Taille"), backup_texts::megabytes(m_stats->totalSize));
        figureRow()->setValue(QStringLiteral("Dernier"), backup_texts::lastBackup(m_stats->lastBackupDate));
    }
    // With an error the table gets zero rows, so the error state set below replaces it.
    const int count = m_error.isEmpty() ? int(m_backups.size()) : 0;
    showRows(count, false, [this](int row, int column) {
        const Backup& b = m_backups.at(row);
        switch (column) {
        case ColNom: {
            TableCell c = TableCell::plain(b.name, true);
            c.icon = QStringLiteral("backup");
            return c;
        }
        case ColDescription:
            return TableCell::plain(b.description.value_or(QString()), false, style::muted());
        case ColCreated:
            return TableCell::plain(backup_texts::created(b.createdAt));
        case ColSize:
            return TableCell::plain(backup_texts::sizeLine(b.size));
        default:
            return TableCell();
        }
    });
    // The retry button starts a full new read through loadData.
    if (!m_error.isEmpty())
        table()->setEmptyState(QStringLiteral("error_outline"), m_error, {}, QStringLiteral("Réessayer"), [this] { loadData(); });
}

void BackupManagementPage::rowAction(int row, const QString& action)
{
    // Actions are ignored while an operation runs or for a row outside the list. The backup is
    // copied so it stays valid when a reload replaces m_backups.
    if (m_busy || row < 0 || row >= m_backups.size())
        return;
    const Backup backup = m_backups.at(row);
    if (action == QLatin1String("restore"))
        restoreBackup(backup);
    else if (action == QLatin1String("delete"))
        deleteBackup(backup);
}

void BackupManagementPage::beginOperation(const QString& message)
{
    m_busy = true;
    showProgress(message);
}

// Progress that arrives once no operation is running is dropped, because m_busy is false by then.
void BackupManagementPage::reportProgress(const BackupProgress& progress)
{
    if (m_busy)
        showProgress(progressText(progress), progress.done, progress.total);
}

void BackupManagementPage::endOperation()
{
    m_busy = false;
    hideProgress();
    // The signal fires after every operation, whether it succeeded or failed.
    Q_EMIT operationFinished();
}

void BackupManagementPage::createBackup()
{
    // The creation form is not opened while another operation runs or while signed out.
    if (m_busy || !m_signedIn)
        return;
    QLineEdit* nameField = nullptr;
    QPlainTextEdit* descriptionField = nullptr;
    QWidget* content = creationFields(&nameField, &descriptionField);
    // The fields are read before the dialog (and its content) goes away.
    QString name;
    QString description;
    // The slots are tied to content, so they stop with it. name and description are locals
    // captured by reference and read only after confirm has returned its answer.
    QObject::connect(nameField, &QLineEdit::textChanged, content, [&name](const QString& t) { name = t; });
    QObject::connect(descriptionField, &QPlainTextEdit::textChanged, content,
        [&description, descriptionField] { description = descriptionField->toPlainText(); });
    const bool confirmed = Dialogs::confirm(this, QStringLiteral("Créer un backup"), content, QStringLiteral("Créer"), kAccent);
    // An empty name ends the creation silently, just like cancelling.
    if (!confirmed || name.isEmpty())
        return;
    // An empty description is sent as no description rather than an empty string.
    const std::optional<QString> sentDescription = description.isEmpty() ? std::nullopt : std::optional<QString>(description);
    // A default BackupProgress supplies the opening message for the operation.
    beginOperation(BackupProgress().text());
    BackupService::createBackup(
        name, sentDescription, this,
        [this](const BackupResult& result) {
            endOperation();
            if (!result.success) {
                Toast::failure(this, QStringLiteral("Erreur"), result.message);
                return;
            }
            Toast::success(this, QStringLiteral("Backup créé avec succès"), 4000);
            loadData();
        },
        [this](const BackupProgress& progress) { reportProgress(progress); });
}

void BackupManagementPage::restoreBackup(const Backup& backup)
{
    if (!customConfirm(this, QStringLiteral("Restaurer le backup"), backup_texts::restoreQuestion(backup.name),
            QStringLiteral("Restaurer"), kAccent))
        return;
    // A restore starts with the download step, so that step's text opens the operation.
    BackupProgress downloading;
    downloading.step = BackupProgress::Step::Downloading;
    beginOperation(downloading.text());
    auto progress = [this](const BackupProgress& p) { reportProgress(p); };
    // A restore has two stages, downloading the backup and then applying its data. Each stage has
    // its own error path, both report progress through the same lambda, and endOperation runs
    // exactly once at whichever stage ends the chain.
    BackupService::restoreBackup(
        backup.id.value_or(QString()), this,
        [this, progress](const BackupResult& downloaded) {
            if (!downloaded.success) {
                endOperation();
                Toast::failure(this, QStringLiteral("Erreur"), downloaded.error);
                return;
            }
            BackupService::applyBackupData(
                downloaded.data.toObject(), this,
                [this](const BackupResult& applied) {
                    endOperation();
                    if (!applied.success) {
                        Toast::failure(this, QStringLiteral("Erreur"), applied.error);
                        return;
                    }
                    Log::success(
                        logName(), QStringLiteral("Backup restauré, ancienne base conservée: %1").arg(applied.safetyCopy));
                    // applied.safetyCopy is where the data from before the restore was kept; it is
                    // both logged and shown in the note.
                    m_safetyNote->setText(
                        QStringLiteral("Les données d'avant la restauration sont conservées dans : %1").arg(applied.safetyCopy));
                    m_safetyNote->show();
                    Toast::success(this, QStringLiteral("Backup restauré avec succès"), 4000);
                    loadData();
                },
                progress);
        },
        progress);
}

void BackupManagementPage::deleteBackup(const Backup& backup)
{
    if (!customConfirm(this, QStringLiteral("Supprimer le backup"), backup_texts::deleteQuestion(backup.name),
            QStringLiteral("Supprimer"), style::danger()))
        return;
    // Deletion has no progress callback, so only this message shows until the answer arrives.
    beginOperation(QStringLiteral("Suppression du backup..."));
    BackupService::deleteBackup(backup.id.value_or(QString()), this, [this](const BackupResult& result) {
        endOperation();
        if (!result.success) {
            Toast::failure(this, QStringLiteral("Erreur"), result.error);
            return;
        }
        Toast::success(this, QStringLiteral("Backup supprimé avec succès"), 4000);
        loadData();
    });
}

void BackupManagementPage::signOut()
{
    // Signing out is refused while another operation runs.
    if (m_busy)
        return;
    beginOperation(QStringLiteral("Déconnexion..."));
    // The result flag is ignored: the page signs out locally whether or not the server call
    // succeeded.
    BackupService::logoutUser(this, [this](bool) {
        endOperation();
        setSignedIn(false);
        // The list and the statistics are cleared so nothing from the ended session is shown
        // again.
        m_backups.clear();
        m_stats.reset();
        showProgress(QString()); // signed out: only the indicator, under the login dialog
        showLoginDialog();
    });
}

} // namespace velmora::ui
