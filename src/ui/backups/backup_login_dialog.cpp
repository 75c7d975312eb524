/*
 * A login form for the backup server built on FormDialog: save checks that both fields are filled,
 * then passes the credentials to BackupService::login and leaves the dialog open until the answer
 * arrives. A refusal is passed to finish as its message. On success, finish gets an empty text and
 * the stored callback runs after it.
 */
#include "ui/backups/backup_login_dialog.h"

#include "backups/backup_service.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace velmora::ui {

BackupLoginDialog::BackupLoginDialog(QWidget* context, std::function<void()> onLoggedIn)
    : FormDialog(context,
        { QStringLiteral("lock"), QStringLiteral("Connexion requise"),
            QStringLiteral("Veuillez vous connecter pour accéder aux fonctionnalités de sauvegarde"),
            QStringLiteral("Se connecter"), 400, 460, 0.8 })
    , m_onLoggedIn(std::move(onLoggedIn))
{
    setObjectName(QStringLiteral("backupLoginDialog"));
    m_username = addLineField(body(), QStringLiteral("Nom d'utilisateur"), QStringLiteral("username"), QString());
    m_password = addPasswordField(body(), QStringLiteral("Mot de passe"), QStringLiteral("password"));
    body()->addStretch();
    setBoxPreferredSize(QSize(460, 430)); // a short form: no need for most of the window's height
}

void BackupLoginDialog::save()
{
    const QString username = m_username->text().trimmed();
    const QString password = m_password->text();
    // Each field's error is set or cleared on every attempt, so a corrected field loses its
    // earlier message.
    setFieldError(
        QStringLiteral("username"), username.isEmpty() ? QStringLiteral("Veuillez saisir votre nom d'utilisateur") : QString());
    setFieldError(
        QStringLiteral("password"), password.isEmpty() ? QStringLiteral("Veuillez saisir votre mot de passe") : QString());
    if (username.isEmpty() || password.isEmpty())
        return;
    // continueLater is paired with the finish calls in the login callback, which end the save once
    // the server has answered.
    continueLater();
    BackupService::login(username, password, this, [this](const BackupLogin& outcome) {
        if (!outcome.session) {
            finish(outcome.refusal);
            return;
        }
        // The callback is copied before finish, because the dialog may be deleted on close and
        // take m_onLoggedIn with it.
        const std::function<void()> then = m_onLoggedIn;
        finish(QString());
        if (then)
            then();
    });
}

} // namespace velmora::ui
