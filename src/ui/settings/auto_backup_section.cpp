/*
 * Builds the automatic-backup card of the settings screen and ties its form to the stored
 * AutoBackupSettings. reload() fills every field from AutoBackupSettings::load(), formSettings()
 * reads them back, and save() checks the result with problem() before writing it. backupNow()
 * saves first, then starts a manual run. The run uses the program's shared AutoBackup or, when
 * there is none, one this widget creates and keeps; a one-shot handler on finished puts the button
 * back and reports the outcome. Enter saves, Escape reloads, and the status line is refreshed on
 * each reload and after each run.
 */
#include "ui/settings/auto_backup_section.h"

#include "backups/backup_config.h"
#include "ui/backups/backup_status_line.h"
#include "ui/backups/local_restore_dialog.h"
#include "ui/components/dialogs.h"
#include "ui/components/section_title.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "ui/settings/settings_form.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace velmora::ui {

AutoBackupSection::AutoBackupSection(QWidget* parent)
    : QWidget(parent)
{
    QVBoxLayout* column = settingsColumn(
        this, QStringLiteral("autoBackupSection"), QStringLiteral("SAUVEGARDES AUTOMATIQUES"), QStringLiteral("backup"));

    // Sits above the card; reload() and the finished handler in backupNow() are the only places
    // that refresh it.
    m_status = new BackupStatusLine;
    column->addWidget(m_status);

    const SettingsCard settings = settingsCard(QStringLiteral("autoBackupCard"));
    QFrame* card = settings.frame;
    QVBoxLayout* inner = settings.inner;
    QGridLayout* grid = settings.grid;

    m_folder = new QLineEdit;
    m_folder->setObjectName(QStringLiteral("autoBackupFolder"));
    m_folder->setPlaceholderText(QStringLiteral("Dossier sur une clé USB ou un dossier synchronisé"));
    QPushButton* choose = style::button(
        QStringLiteral("Choisir…"), style::ButtonKind::Outline, style::primaryDeep(), QStringLiteral("folder_open"));
    choose->setObjectName(QStringLiteral("autoBackupChooseFolder"));
    connect(choose, &QPushButton::clicked, this, &AutoBackupSection::chooseFolder);
    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(10);
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(choose);
    grid->addWidget(settingsCaption(QStringLiteral("Dossier des copies")), 0, 0);
    grid->addLayout(folderRow, 0, 1);

    m_keep = new QSpinBox;
    m_keep->setObjectName(QStringLiteral("autoBackupKeep"));
    // The bounds come from AutoBackupSettings, so a stored count outside them is shown clamped by
    // QSpinBox when reload() sets it.
    m_keep->setRange(AutoBackupSettings::kMinKeep, AutoBackupSettings::kMaxKeep);
    m_keep->setSuffix(QStringLiteral(" copies"));
    m_keep->setMinimumWidth(140);
    // Typed, or the arrow keys and the wheel: the style sheet leaves no room for step buttons.
    m_keep->setButtonSymbols(QAbstractSpinBox::NoButtons);
    grid->addWidget(settingsCaption(QStringLiteral("Copies à conserver")), 1, 0);
    grid->addWidget(m_keep, 1, 1, Qt::AlignLeft);

    m_atClosing = new QCheckBox(QStringLiteral("À la fermeture du programme"));
    m_atClosing->setObjectName(QStringLiteral("autoBackupAtClosing"));
    m_daily = new QCheckBox(QStringLiteral("Chaque jour à"));
    m_daily->setObjectName(QStringLiteral("autoBackupDaily"));
    m_time = new QTimeEdit;
    m_time->setObjectName(QStringLiteral("autoBackupTime"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_time->setMinimumWidth(100);
    // This edit is enabled only while "Chaque jour à" is ticked; updateEnabled() keeps that in
    // step.
    m_time->setButtonSymbols(QAbstractSpinBox::NoButtons);
    auto* when = new QHBoxLayout;
    when->setSpacing(12);
    when->addWidget(m_atClosing);
    when->addSpacing(16);
    when->addWidget(m_daily);
    when->addWidget(m_time);
    when->addStretch();
    grid->addWidget(settingsCaption(QStringLiteral("Quand")), 2, 0);
    grid->addLayout(when, 2, 1);

    m_toServer = new QCheckBox(QStringLiteral("Envoyer aussi une sauvegarde au serveur de sauvegarde"));
    m_toServer->setObjectName(QStringLiteral("autoBackupToServer"));
    m_serverNote = style::label(QString(), 13, QFont::Normal, style::muted(), QStringLiteral("autoBackupServerNote"));
    m_serverNote->setWordWrap(true);
    auto* server = new QVBoxLayout;
    server->setSpacing(4);
    server->addWidget(m_toServer);
    server->addWidget(m_serverNote);
    grid->addWidget(settingsCaption(QStringLiteral("Serveur")), 3, 0, Qt::AlignTop);
    grid->addLayout(server, 3, 1);

    m_error = style::label(QString(), 13, QFont::DemiBold, style::dangerDeep(), QStringLiteral("autoBackupError"));
    m_error->setWordWrap(true);
    // Stays hidden until save() finds a problem; reload() and a successful save hide it again.
    m_error->hide();
    inner->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    QPushButton* restore = style::button(
        QStringLiteral("Restaurer une copie locale…"), style::ButtonKind::Outline, style::crimson(), QStringLiteral("restore"));
    restore->setObjectName(QStringLiteral("restoreLocalCopyButton"));
    connect(restore, &QPushButton::clicked, this, &AutoBackupSection::openRestore);
    m_now = style::button(
        QStringLiteral("Sauvegarder maintenant"), style::ButtonKind::Outline, style::primaryDeep(), QStringLiteral("backup"));
    m_now->setObjectName(QStringLiteral("autoBackupNowButton"));
    connect(m_now, &QPushButton::clicked, this, &AutoBackupSection::backupNow);
    QPushButton* save
        = style::button(QStringLiteral("Enregistrer"), style::ButtonKind::Filled, style::primaryDeep(), QStringLiteral("save"));
    save->setObjectName(QStringLiteral("autoBackupSaveButton"));
    connect(save, &QPushButton::clicked, this, &AutoBackupSection::save);
    buttons->addWidget(restore);
    buttons->addStretch();
    buttons->addWidget(m_now);
    buttons->addWidget(save);
    inner->addLayout(buttons);
    column->addWidget(card);
    column->addStretch();

    // Keeps the time edit in step when the user ticks or unticks the daily box.
    connect(m_daily, &QCheckBox::toggled, this, &AutoBackupSection::updateEnabled);
    // Called last because it writes to every widget created above.
    reload();
}

void AutoBackupSection::reload()
{
    const AutoBackupSettings s = AutoBackupSettings::load();
    // Paths are stored with '/' separators and shown with the native ones; formSettings() converts
    // them back.
    m_folder->setText(QDir::toNativeSeparators(s.folder));
    m_keep->setValue(s.keep);
    m_atClosing->setChecked(s.atClosing);
    m_daily->setChecked(s.daily);
    m_time->setTime(s.dailyTime);
    m_toServer->setChecked(s.toServer);
    // The note reflects BackupConfig::hasToken() only as it stood when reload() ran; nothing else
    // here updates it.
    m_serverNote->setText(BackupConfig::hasToken()
            ? QStringLiteral("Connecté au serveur de sauvegarde : les sauvegardes y sont envoyées selon le même horaire.")
            : QStringLiteral("Aucune session ouverte sur le serveur de sauvegarde (écran Backups) : seules les copies locales "
                             "sont faites. Le mot de passe n'est jamais conservé."));
    m_error->hide();
    m_status->refresh();
    // Called directly because setChecked() emits toggled only when the state actually changes. If
    // the box was already in the stored state, the connected slot would not run.
    updateEnabled();
}

void AutoBackupSection::updateEnabled() { m_time->setEnabled(m_daily->isChecked()); }

AutoBackupSettings AutoBackupSection::formSettings() const
{
    AutoBackupSettings s;
    // Trimmed and converted to '/' separators, so spaces typed around the path are never stored.
    s.folder = QDir::fromNativeSeparators(m_folder->text().trimmed());
    s.keep = m_keep->value();
    s.atClosing = m_atClosing->isChecked();
    s.daily = m_daily->isChecked();
    s.dailyTime = m_time->time();
    s.toServer = m_toServer->isChecked();
    return s;
}

bool AutoBackupSection::save()
{
    const AutoBackupSettings s = formSettings();
    // problem() yields a message when the settings cannot be kept. In that case nothing is written
    // and the message stays visible until the next save or reload.
    if (const auto problem = s.problem()) {
        m_error->setText(*problem);
        m_error->show();
        return false;
    }
    m_error->hide();
    s.save();
    Toast::success(this, QStringLiteral("Réglages des sauvegardes enregistrés"));
    // Emitted only after the settings have been written.
    emit saved();
    return true;
}

AutoBackup* AutoBackupSection::runner()
{
    // Using the shared runner means the isRunning() check in backupNow() sees a run that object
    // already has going.
    if (AutoBackup* shared = AutoBackup::current())
        return shared;
    // Created once, on first need, with this widget as parent so Qt deletes it along with the
    // widget. Later calls reuse it.
    if (!m_ownRunner)
        m_ownRunner = new AutoBackup(this);
    return m_ownRunner;
}

bool AutoBackupSection::backupNow()
{
    // The form is written before any run starts. An invalid form stops here with its message
    // shown, and nothing starts.
    if (!save())
        return false;
    AutoBackup* backup = runner();
    // When a run is already going, no handler is connected and the button is left as it is.
    if (backup->isRunning()) {
        Toast::info(this, QStringLiteral("Une sauvegarde est déjà en cours"));
        return false;
    }
    m_now->setEnabled(false);
    m_now->setText(QStringLiteral("Sauvegarde en cours..."));
    // The connection is held in a shared_ptr so the lambda can disconnect itself. Without that,
    // each click would add another handler, and every later finished signal would run all of them.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(backup, &AutoBackup::finished, this, [this, connection](const AutoBackup::Outcome& outcome) {
        // Disconnected first, so this handler reacts to exactly one outcome.
        disconnect(*connection);
        m_now->setEnabled(true);
        m_now->setText(QStringLiteral("Sauvegarder maintenant"));
        m_status->refresh();
        if (outcome.success)
            Toast::success(this, QStringLiteral("Sauvegarde terminée (%1)").arg(outcome.where));
        else
            Toast::error(this, QStringLiteral("Erreur: %1").arg(outcome.reason), 6000);
        // Re-emitted only after the button and the status line are back in their normal state.
        emit backupFinished(outcome);
    });
    // When start() refuses, the handler is removed and the button restored here, because the
    // handler that would otherwise restore them is never going to run.
    if (!backup->start(AutoBackup::Trigger::Manual)) {
        disconnect(*connection);
        m_now->setEnabled(true);
        m_now->setText(QStringLiteral("Sauvegarder maintenant"));
        return false;
    }
    return true;
}

void AutoBackupSection::openRestore() { LocalRestorePanel::open(this); }

void AutoBackupSection::chooseFolder()
{
    // The dialog opens at the folder currently typed in the field. A cancelled dialog returns an
    // empty string, which leaves the field unchanged.
    const QString chosen
        = Dialogs::folderName(this, QStringLiteral("Dossier des copies"), QDir::fromNativeSeparators(m_folder->text()));
    if (!chosen.isEmpty())
        m_folder->setText(QDir::toNativeSeparators(chosen));
}

void AutoBackupSection::keyPressEvent(QKeyEvent* event)
{
    // Both Return and the keypad Enter save, and the key is consumed rather than passed on to the
    // base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        save();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape throws away unsaved edits by showing the stored values again, and it hides any
        // error message.
        reload();
        return;
    }
    // All other keys go through QWidget's default handling.
    QWidget::keyPressEvent(event);
}

} // namespace velmora::ui
