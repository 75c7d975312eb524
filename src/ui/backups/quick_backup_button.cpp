/*
 * Creates a backup from the header in one click. The constructor styles the button in translucent
 * white, adds a hidden spinner and connects clicked to createQuickBackup(). createQuickBackup()
 * sets the busy state and asks BackupService for a backup named by generateBackupName(). In its
 * callback it clears the busy state, shows a toast and emits finished(). The caller's callback
 * runs only after a success.
 */
#include "ui/backups/quick_backup_button.h"

#include "backups/backup_service.h"
#include "ui/components/icons.h"
#include "ui/components/spinner.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"

#include <QPixmap>

namespace velmora::ui {

QuickBackupButton::QuickBackupButton(std::function<void()> onBackupCreated, QWidget* parent)
    : QPushButton(parent)
    , m_onBackupCreated(std::move(onBackupCreated))
{
    setObjectName(QStringLiteral("quickBackupButton"));
    setCursor(Qt::PointingHandCursor);
    // With autoDefault off, Enter in a surrounding dialog does not press this button.
    setAutoDefault(false);
    setIconSize(QSize(20, 20));
    const QColor white = style::onColor();
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %4; border: none;"
                                 " border-radius: 10px; padding: 8px 14px; font-size: 14px; font-weight: 600; }"
                                 "QPushButton:hover { background: %2; }"
                                 "QPushButton:disabled { color: %3; }"
                                 "QPushButton:focus { border: 2px solid %4; }")
                      .arg(style::css(style::withAlpha(white, 38)), style::css(style::withAlpha(white, 64)),
                          style::css(style::withAlpha(white, 200)), style::css(white)));
    m_spinner = new Spinner(white, 18, this);
    m_spinner->hide();
    // setBusy(false) also sets the first icon and text, so the idle look is defined in one place.
    setBusy(false);
    connect(this, &QPushButton::clicked, this, &QuickBackupButton::createQuickBackup);
}

void QuickBackupButton::setBusy(bool busy)
{
    m_busy = busy;
    setEnabled(!busy);
    if (busy) {
        // The spinner stands where the icon was, over a blank icon that keeps its room.
        QPixmap blank(iconSize());
        blank.fill(Qt::transparent);
        setIcon(QIcon(blank));
        setText(QStringLiteral("Création..."));
        // The position is computed on each call from the current height, which centres the
        // 18-pixel spinner vertically near the left padding.
        m_spinner->move(15, (height() - m_spinner->height()) / 2);
        m_spinner->show();
    } else {
        m_spinner->hide();
        setIcon(icons::icon(QStringLiteral("backup"), style::onColor(), 20));
        setText(QStringLiteral("Backup rapide"));
    }
}

void QuickBackupButton::createQuickBackup()
{
    // A click arriving while busy is ignored, in addition to the button being disabled.
    if (m_busy)
        return;
    setBusy(true);
    BackupService::createBackup(
        BackupService::generateBackupName(), QStringLiteral("Backup automatique"), this, [this](const BackupResult& result) {
            setBusy(false);
            if (!result.success) {
                Toast::failure(this, QStringLiteral("Erreur"), result.message);
                Q_EMIT finished(false);
                return;
            }
            // The "Voir" action is added only when Toast::success returned a toast.
            if (Toast* toast = Toast::success(this, QStringLiteral("Backup créé avec succès"), 4000))
                toast->setAction(QStringLiteral("Voir"));
            Q_EMIT finished(true);
            if (m_onBackupCreated)
                m_onBackupCreated();
        });
}

} // namespace velmora::ui
