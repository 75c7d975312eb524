/*
 * Fills a DetailsDialog for one user with three cards: ID and username, creation and modification
 * dates, then status, account age and last activity. All time-relative values are computed from
 * one Clock::now() reading. The status row is coloured by its activity status. A "Modifier" button
 * that emits editRequested is added only when canEdit is true, and a close button is always added.
 */
#include "ui/accounts/user_details_dialog.h"

#include "accounts/user_rules.h"
#include "ui/components/activity_color.h"
#include "ui/components/style.h"
#include "util/clock.h"
#include "util/format.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora::ui {

UserDetailsDialog::UserDetailsDialog(QWidget* context, const User& u, bool canEdit)
    : DetailsDialog(context,
        { QStringLiteral("person"), QStringLiteral("Détails de l'Utilisateur"),
            QStringLiteral("Informations complètes du profil"), 400, 600, 0.8, 0, 170 })
{
    setObjectName(QStringLiteral("userDetailsDialog"));
    // Read once, so status, account age and last activity all refer to the same instant.
    const QDateTime now = Clock::now();
    QVBoxLayout* card = addCard(QStringLiteral("Informations de Base"), QStringLiteral("info"));
    addRow(card, QStringLiteral("ID"), users::paddedId(u), QStringLiteral("idValue"));
    addRow(card, QStringLiteral("Nom d'utilisateur"), u.username, QStringLiteral("usernameValue"));

    card = addCard(QStringLiteral("Informations Temporelles"), QStringLiteral("schedule"));
    addRow(card, QStringLiteral("Date de création"), format::dateTimeAt(u.createdAt), QStringLiteral("createdAtValue"));
    addRow(card, QStringLiteral("Dernière modification"),
        u.updatedAt ? format::dateTimeAt(*u.updatedAt) : QStringLiteral("Non modifié"), QStringLiteral("updatedAtValue"));

    card = addCard(QStringLiteral("Statut et Informations"), QStringLiteral("insights"));
    const ActivityStatus status = users::status(u, now);
    QLabel* statusLabel = addRow(card, QStringLiteral("Statut"), activityStatusText(status), QStringLiteral("statutValue"));
    style::setStrongText(statusLabel, activityColor(status));
    addRow(card, QStringLiteral("Âge du compte"), accountAge(u.createdAt, now), QStringLiteral("accountAgeValue"));
    addRow(card, QStringLiteral("Dernière activité"), lastActivity(u.updatedAt, now), QStringLiteral("lastActivityValue"));
    column()->addStretch();

    // Without edit rights, the dialog offers only the close button.
    if (canEdit)
        addActionButton(QStringLiteral("Modifier"), QStringLiteral("modifierButton"), style::blue(), QStringLiteral("edit"),
            [this] { Q_EMIT editRequested(); });
    addCloseButton();
}

} // namespace velmora::ui
