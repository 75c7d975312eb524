/*
 * Builds the header bar: the screen title, a quick-backup button, a user menu (update check,
 * profile, logout) and a separate logout button. It also runs the update flow as a chain of
 * asynchronous callbacks: `checkForUpdates`, then `offerUpdate`, then `downloadAndInstall`. That
 * last step downloads, verifies the checksum and the signature, hands the file to the installer,
 * and then either leaves the program through the exit handler or shows package instructions. Each
 * callback holds its progress dialog through a `QPointer`, because the dialog deletes itself on
 * close. `m_checkingForUpdates` allows only one check at a time.
 */
#include "ui/shell/header_component.h"

#include "accounts/auth_provider.h"
#include "settings/boutique_form_rules.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/custom_dialog.h"
#include "ui/components/dialog_parts.h"
#include "ui/components/icons.h"
#include "ui/components/style.h"
#include "ui/components/toast.h"
#include "ui/shell/screens.h"
#include "ui/updates/update_progress_dialog.h"
#include "updates/update_error.h"
#include "updates/update_info.h"
#include "updates/update_platform.h"
#include "updates/update_progress.h"
#include "updates/update_service.h"
#include "util/log.h"
#include "util/service_error.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace velmora::ui {

namespace {
// Drawn at a device pixel ratio of 2, so a size of 34 gives a 68×68 pixmap that stays sharp on
// dense screens. The letter is half the size, in the chrome colour on a white disc.
QIcon letterAvatar(const QString& letter, int size)
{
    const qreal dpr = 2.0;
    QPixmap pm(int(size * dpr), int(size * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(style::onColor());
    p.drawEllipse(QRectF(0, 0, size, size));
    p.setPen(style::chrome());
    p.setFont(style::font(int(size * 0.5), QFont::Bold));
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, letter);
    p.end();
    return QIcon(pm);
}

// A function-local static shared by every header; it stays empty until `setExitHandler` stores
// one. The delayed exit after launching an installer uses it, and otherwise calls
// `QCoreApplication::exit`.
HeaderComponent::ExitHandler& exitHandler()
{
    static HeaderComponent::ExitHandler handler;
    return handler;
}

QLabel* plainLabel(const QString& text, const QString& name, int size, const QColor& color)
{
    QLabel* label = style::label(text, size, QFont::Normal, color, name);
    // Plain text, so version strings, build names and URLs from the update information are never
    // interpreted as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}
} // namespace

// The `UpdateService` is created as a child of this header; the destructor disposes of it.
HeaderComponent::HeaderComponent(AuthProvider& auth, const QString& title, const QString& fallbackName, QWidget* parent)
    : QWidget(parent)
    , m_auth(auth)
    , m_updates(new UpdateService(this))
{
    setObjectName(QStringLiteral("header"));
    setAttribute(Qt::WA_StyledBackground);
    style::setFill(this, style::chrome());
    setFixedHeight(61);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, 20, 0);
    row->setSpacing(14);
    m_title = style::label(title, 24, QFont::Bold, style::onColor(), QStringLiteral("headerTitle"));
    row->addWidget(m_title);
    row->addStretch(1);

    // A successful quick backup shows a short toast and then re-emits as `backupCreated`.
    QWidget* backup = screens::createQuickBackupButton(this, [this] {
        Toast::success(this, QStringLiteral("Backup créé avec succès !"), 2000);
        Q_EMIT backupCreated();
    });
    row->addWidget(backup);

    m_userButton = new QToolButton;
    m_userButton->setObjectName(QStringLiteral("userMenuButton"));
    // `InstantPopup` opens the menu on any click of the button. The stylesheet hides the menu
    // indicator, since the button text already ends with "▾".
    m_userButton->setPopupMode(QToolButton::InstantPopup);
    m_userButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_userButton->setIconSize(QSize(34, 34));
    m_userButton->setCursor(Qt::PointingHandCursor);
    m_userButton->setFont(style::font(15, QFont::DemiBold));
    m_userButton->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: %2; border: none;"
                                               " border-radius: 22px; padding: 4px 14px 4px 5px; }"
                                               "QToolButton:hover { background: %3; }"
                                               "QToolButton:focus { border: 2px solid %1; }"
                                               "QToolButton::menu-indicator { image: none; width: 0; }")
                                    .arg(style::css(style::onColor()), style::css(style::withAlpha(style::onColor(), 30)),
                                        style::css(style::withAlpha(style::onColor(), 55))));
    m_menu = new QMenu(m_userButton);
    m_menu->setObjectName(QStringLiteral("userMenu"));
    m_menu->setStyleSheet(QStringLiteral("QMenu { background: %1; border: 1px solid %2; border-radius: 8px; padding: 6px; }"
                                         "QMenu::item { padding: 8px 18px 8px 8px; font-size: 14px; color: %3; }"
                                         "QMenu::item:selected { background: %4; border-radius: 6px; }")
                              .arg(style::css(style::card()), style::css(style::border()), style::css(style::menuText()),
                                  style::css(style::withAlpha(style::primary(), 30))));
    QAction* update = m_menu->addAction(
        icons::icon(QStringLiteral("update"), style::text(), 20), QStringLiteral("Rechercher les mises à jour"));
    update->setObjectName(QStringLiteral("updateAction"));
    QAction* profile = m_menu->addAction(icons::icon(QStringLiteral("person"), style::text(), 20), QStringLiteral("Mon Profil"));
    profile->setObjectName(QStringLiteral("profileAction"));
    m_menu->addSeparator();

    // The logout entry is drawn in red: a widget action whose label carries the
    // colour.
    auto* logoutEntry = new QWidgetAction(m_menu);
    logoutEntry->setObjectName(QStringLiteral("logoutAction"));
    logoutEntry->setText(QStringLiteral("Se déconnecter"));
    auto* entry = new QPushButton(icons::icon(QStringLiteral("logout"), style::danger(), 20), QStringLiteral("Se déconnecter"));
    entry->setFlat(true);
    entry->setCursor(Qt::PointingHandCursor);
    entry->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-align: left; padding: 8px "
                                        "18px 8px 8px; font-size: 14px;"
                                        " border: none; border-radius: 6px; }"
                                        "QPushButton:hover { background: %2; }")
                             .arg(style::css(style::danger()), style::css(style::withAlpha(style::danger(), 25))));
    logoutEntry->setDefaultWidget(entry);
    // Clicking the embedded button does not trigger the action by itself, so the click is
    // forwarded. The `triggered` handler below closes the menu explicitly.
    connect(entry, &QPushButton::clicked, logoutEntry, &QAction::trigger);
    m_menu->addAction(logoutEntry);
    m_userButton->setMenu(m_menu);
    row->addWidget(m_userButton);

    m_logout = new QPushButton(QStringLiteral("Se déconnecter"));
    m_logout->setObjectName(QStringLiteral("logoutButton"));
    m_logout->setIcon(icons::icon(QStringLiteral("logout"), style::onColor(), 20));
    m_logout->setCursor(Qt::PointingHandCursor);
    m_logout->setAutoDefault(false);
    m_logout->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %4; border: 2px solid %4; border-radius: 10px;"
                                           " padding: 8px 16px; font-size: 15px; font-weight: 600; }"
                                           "QPushButton:hover { background: %2; }"
                                           "QPushButton:focus { border-color: %3; }")
                                .arg(style::css(style::danger()), style::css(style::danger().darker(112)),
                                    style::css(style::focusRing()), style::css(style::onColor())));
    row->addWidget(m_logout);

    // The request is signalled before the check starts.
    connect(update, &QAction::triggered, this, [this] {
        Q_EMIT updateCheckRequested();
        checkForUpdates();
    });
    connect(profile, &QAction::triggered, this, &HeaderComponent::profileRequested);
    connect(logoutEntry, &QAction::triggered, this, [this] {
        m_menu->close();
        logout();
    });
    connect(m_logout, &QPushButton::clicked, this, &HeaderComponent::logout);

    refreshUser(fallbackName);

    // A failure to read the shop profile is only logged; the header is still fully built.
    try {
        settings::loadBoutique();
    } catch (const DatabaseError& e) {
        Log::error(QStringLiteral("Header"), QStringLiteral("Erreur lors du chargement de la boutique: %1").arg(e.message()));
    }
}

// Disposes of the update service before Qt deletes it along with this header's other children.
HeaderComponent::~HeaderComponent() { m_updates->dispose(); }

void HeaderComponent::setTitle(const QString& title) { m_title->setText(title); }
QString HeaderComponent::title() const { return m_title->text(); }

// Uses the username when a user is logged in, else the given fallback. The avatar letter is the
// username's first character, upper-cased ("admin" gives "A"), and "U" when there is no user or
// the username is empty.
void HeaderComponent::refreshUser(const QString& fallbackName)
{
    const auto& user = m_auth.currentUser();
    const QString name = user ? user->username : fallbackName;
    const QString letter = user && !user->username.isEmpty() ? user->username.left(1).toUpper() : QStringLiteral("U");
    m_userButton->setIcon(letterAvatar(letter, 34));
    m_userButton->setText(name + QStringLiteral("  ▾"));
    m_userButton->setProperty("userName", name);
    m_userButton->setProperty("avatarLetter", letter);
}

void HeaderComponent::logout()
{
    // Taken before logging out because the logout switches screens. If the window is gone by then,
    // no toast is shown.
    QPointer<QWidget> window = this->window();
    const bool ok = m_auth.logout();
    if (!window)
        return;
    Toast::clearAll(window);
    // A false result means the session was closed but its saved copy could not be erased; the
    // error toast states that consequence.
    if (ok)
        Toast::success(window, QStringLiteral("Déconnexion réussie"), 4000);
    else
        Toast::error(window,
            QStringLiteral("Erreur lors de la déconnexion: la session enregistrée n'a pas pu être effacée, elle ne "
                           "sera pas rouverte au prochain démarrage"),
            6000);
}

void HeaderComponent::setExitHandler(ExitHandler handler) { exitHandler() = std::move(handler); }

void HeaderComponent::checkForUpdates()
{
    // Refuses a second check while one runs; the flag is cleared in the result callback.
    if (m_checkingForUpdates)
        return;
    m_checkingForUpdates = true;
    auto* dialog = new UpdateProgressDialog(
        this, QStringLiteral("Recherche de mise à jour"), QStringLiteral("Vérification de la dernière version disponible..."));
    dialog->setObjectName(QStringLiteral("updateCheckDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // `open()` shows the dialog window-modal and returns at once; the result arrives in the
    // callback below.
    dialog->open();

    // The dialog is captured as a `QPointer` because the user may close it, which deletes it,
    // before the check ends.
    m_updates->fetchAvailableUpdate(this, [this, dialog = QPointer<UpdateProgressDialog>(dialog)](UpdateService::Check check) {
        if (dialog)
            dialog->finish();
        m_checkingForUpdates = false;
        // A failed check says so alone: "no update" after it would hide the error.
        if (!check.error.isEmpty())
            Toast::failure(this, QStringLiteral("Erreur lors de la vérification"), check.error, 4000);
        else if (!check.update)
            Toast::success(this, QStringLiteral("Aucune mise à jour disponible."), 4000);
        else
            offerUpdate(*check.update);
    });
}

// Builds the offer text from the update information. Accepting the dialog starts
// `downloadAndInstall`; "Plus tard" just closes it.
void HeaderComponent::offerUpdate(const UpdateInfo& info)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(plainLabel(QStringLiteral("Une nouvelle version (%1) est disponible.").arg(info.version),
        QStringLiteral("updateVersionText"), 15, style::message()));
    column->addWidget(
        plainLabel(QStringLiteral("Build: %1").arg(info.build), QStringLiteral("updateBuildText"), 15, style::message()));
    // The release-notes address is shown as selectable plain text, not as a clickable link.
    if (info.changelogUrl) {
        QLabel* notes = plainLabel(QStringLiteral("Notes de version : %1").arg(info.changelogUrl->toString()),
            QStringLiteral("updateChangelogText"), 12, style::grey());
        notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(notes);
    }
    if (!UpdateService::signsUpdates()) {
        // Built without the publisher's key: nothing can tell who made this installer.
        column->addWidget(plainLabel(QStringLiteral("Cette mise à jour n'est pas signée : ce programme a été compilé sans "
                                                    "clé de publication, l'origine de l'installateur ne peut pas être vérifiée."),
            QStringLiteral("updateUnsignedText"), 13, style::warningInk()));
    }
    column->addSpacing(4);
    column->addWidget(plainLabel(QStringLiteral("Voulez-vous télécharger et installer maintenant ?"),
        QStringLiteral("updateQuestion"), 15, style::message()));

    auto* dialog = new ConfirmDialog(this, QStringLiteral("Mise à jour %1 disponible").arg(info.version), content,
        QStringLiteral("Mettre à jour"), style::primary(), true);
    dialog->setObjectName(QStringLiteral("updateOfferDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->cancelButton()->setText(QStringLiteral("Plus tard"));
    // `info` is captured by value, so the download still has its data after the dialog, deleted on
    // close, is gone.
    connect(dialog, &QDialog::accepted, this, [this, info] { downloadAndInstall(info); });
    dialog->open();
}

// The progress dialog stays open across the download, the checksum and the handover. Each later
// step reaches it only through `guard`, because cancelling or closing may already have deleted it.
void HeaderComponent::downloadAndInstall(const UpdateInfo& info)
{
    auto* dialog = new UpdateProgressDialog(
        this, QStringLiteral("Mise à jour %1").arg(info.version), QStringLiteral("Téléchargement en cours..."));
    dialog->setObjectName(QStringLiteral("updateProgressDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setCancellable();
    // Cancelling forwards to the service. The download callback then reports `cancelled`, which
    // closes the dialog with an information toast.
    connect(dialog, &UpdateProgressDialog::cancelRequested, m_updates, &UpdateService::cancelDownload);
    dialog->open();
    const QPointer<UpdateProgressDialog> guard(dialog);

    // Shared by every failing step: closes the dialog if it still exists, then shows the error as
    // a toast.
    const auto fail = [this, guard](const QString& error) {
        if (guard)
            guard->finish();
        Toast::error(this, QStringLiteral("Erreur lors de la mise à jour : %1").arg(error), 4000);
    };
    // Progress updates are dropped once the dialog is gone; a fraction of 1.0 marks the end of the
    // download, as set below.
    const auto progress = [guard](double fraction) {
        if (!guard)
            return;
        guard->setFraction(fraction);
        guard->setStatus(update_progress::text(fraction));
    };

    // The outcome is checked in order: cancellation, then a download error, then checksum
    // verification of the partial file.
    m_updates->downloadUpdate(info, progress, this, [this, guard, fail, info](UpdateService::Download download) {
        if (download.cancelled) {
            if (guard)
                guard->finish();
            Toast::info(this, QStringLiteral("Mise à jour annulée."), 4000);
            return;
        }
        if (!download.error.isEmpty()) {
            fail(download.error);
            return;
        }
        if (guard) {
            // Nothing left to cancel: the checks are local and short.
            guard->cancelButton()->setEnabled(false);
            guard->setFraction(1.0);
            guard->setStatus(QStringLiteral("Vérification de l'intégrité..."));
        }
        // `download` is captured by value because `acceptDownload` needs it after verification,
        // when the outer callback has returned.
        m_updates->verifyChecksum(download.partialPath, info.sha256, this, [this, guard, fail, download, info](bool verified) {
            if (!verified) {
                fail(QStringLiteral("La vérification SHA-256 a échoué."));
                return;
            }
            // Checked again right before the start, whatever came before.
            if (const std::optional<QString> refusal = UpdateService::signatureRefusal(info)) {
                fail(*refusal);
                return;
            }
            // On Linux the update is a package opened by the system's installer; elsewhere it is
            // an installer program.
            const bool package = update_platform::current() == UpdatePlatform::Linux;
            if (guard)
                guard->setStatus(
                    package ? QStringLiteral("Ouverture du paquet...") : QStringLiteral("Lancement de l'installateur..."));
            QString installer;
            // Starts as `Started`, the value that leads to exiting. `acceptDownload` and
            // `installUpdate` both run inside the `try`, so an `UpdateError` from either one ends
            // in `fail` before any exit.
            UpdateService::Handover handover = UpdateService::Handover::Started;
            try {
                installer = UpdateService::acceptDownload(download);
                handover = UpdateService::installUpdate(installer);
            } catch (const UpdateError& e) {
                fail(e.message());
                return;
            }
            if (guard)
                guard->finish();
            if (handover != UpdateService::Handover::Started) {
                // The package manager replaces the program; it keeps running until the user closes it.
                showPackageReady(info, installer, handover == UpdateService::Handover::Opened);
                return;
            }
            Toast::success(
                this, QStringLiteral("Installateur lancé. L’application va se fermer pour appliquer la mise à jour."), 4000);
            // The 500 ms delay lets the toast appear before exiting. The application instance is
            // the context and the lambda captures nothing, so the exit still happens if the header
            // is destroyed in the meantime.
            QTimer::singleShot(500, QCoreApplication::instance(), [] {
                if (exitHandler())
                    exitHandler()(0);
                else
                    QCoreApplication::exit(0);
            });
        });
    });
}

// Shows the downloaded package's state, the terminal command to install it and a restart hint. A
// footer button copies the command to the clipboard.
void HeaderComponent::showPackageReady(const UpdateInfo& info, const QString& package, bool opened)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(8);
    QLabel* state = plainLabel(opened ? QStringLiteral("Le paquet vérifié s'ouvre dans l'installateur de paquets du système.")
                                      : QStringLiteral("L'installateur de paquets du système n'a pas pu être ouvert."),
        QStringLiteral("updatePackageState"), 15, opened ? style::message() : style::warningInk());
    column->addWidget(state);
    column->addWidget(plainLabel(
        QStringLiteral("Pour l'installer depuis un terminal :"), QStringLiteral("updatePackageHint"), 15, style::message()));
    // The command is built by `update_platform` from the accepted package path.
    const QString command = update_platform::installCommand(package);
    QLabel* commandLabel = plainLabel(command, QStringLiteral("updatePackageCommand"), 13, style::message());
    // Selectable by mouse and keyboard as well as through the copy button.
    commandLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont mono = commandLabel->font();
    // Two monospace family names, plus the style hint as a fallback when neither is installed.
    mono.setFamilies({ QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace") });
    mono.setStyleHint(QFont::Monospace);
    commandLabel->setFont(mono);
    column->addWidget(commandLabel);
    QLabel* restart = plainLabel(QStringLiteral("Une fois l'installation terminée, fermez Velmora puis rouvrez-le."),
        QStringLiteral("updatePackageRestart"), 15, style::message());
    column->addWidget(restart);

    auto* dialog = new CustomDialog(this, QStringLiteral("Mise à jour %1 téléchargée").arg(info.version), content, 640, 320,
        style::primary(), QStringLiteral("system_update"));
    dialog->setObjectName(QStringLiteral("updatePackageDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* copy = dialog_parts::textButton(
        QStringLiteral("Copier la commande"), QStringLiteral("copyUpdateCommandButton"), style::link());
    // The dialog is the connection's context, so the copy action goes away with the dialog.
    connect(copy, &QPushButton::clicked, dialog, [command] { QGuiApplication::clipboard()->setText(command); });
    dialog->addFooterButton(copy);
    QPushButton* close
        = dialog_parts::filledButton(QStringLiteral("Fermer"), QStringLiteral("closeUpdatePackageButton"), style::primaryDeep());
    // Accepting closes the dialog, and `WA_DeleteOnClose` then frees it.
    connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->accept(); });
    dialog->addFooterButton(close);
    dialog->open();
}

} // namespace velmora::ui
