/*
 * Shows one supplier read-only as three cards of labelled rows: identity, creation and
 * modification dates, then an activity block whose status, account age and last activity are all
 * derived from the supplier's dates. Each value label gets its own object name so it can be found
 * by name. The only action is "Modifier", which just emits editRequested; the screen that opened
 * the dialog decides what follows, and a close button ends it.
 */
#include "ui/catalogue/fournisseur_details_dialog.h"

#include "catalogue/fournisseur_rules.h"
#include "ui/components/activity_color.h"
#include "ui/components/style.h"
#include "util/clock.h"
#include "util/format.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora::ui {

FournisseurDetailsDialog::FournisseurDetailsDialog(QWidget* context, const Fournisseur& f)
    : DetailsDialog(context,
        { QStringLiteral("business"), QStringLiteral("Détails du Fournisseur"),
            QStringLiteral("Informations complètes du profil"), 400, 600, 0.8, 0, 170 })
{
    setObjectName(QStringLiteral("fournisseurDetailsDialog"));
    // Read once so that status, account age and last activity are all measured against the same
    // instant.
    const QDateTime now = Clock::now();
    QVBoxLayout* card = addCard(QStringLiteral("Informations de Base"), QStringLiteral("info"));
    addRow(card, QStringLiteral("ID"), QStringLiteral("#") + format::padded(f.id.value_or(0), 3), QStringLiteral("idValue"));
    addRow(card, QStringLiteral("Nom de l'entreprise"), f.nom, QStringLiteral("nomValue"));
    addRow(card, QStringLiteral("Email"), f.email, QStringLiteral("emailValue"));
    addRow(card, QStringLiteral("Téléphone"), f.telephone, QStringLiteral("telephoneValue"));
    addRow(card, QStringLiteral("Adresse"), f.adresse, QStringLiteral("adresseValue"));

    card = addCard(QStringLiteral("Informations Temporelles"), QStringLiteral("schedule"));
    addRow(card, QStringLiteral("Date de création"), format::dateTimeAt(f.createdAt), QStringLiteral("createdAtValue"));
    // A supplier with no updatedAt shows "Non modifié" instead of a date.
    addRow(card, QStringLiteral("Dernière modification"),
        f.updatedAt ? format::dateTimeAt(*f.updatedAt) : QStringLiteral("Non modifié"), QStringLiteral("updatedAtValue"));

    card = addCard(QStringLiteral("Statut et Informations"), QStringLiteral("insights"));
    const auto status = catalogue::activityStatus(f.updatedAt, now);
    QLabel* statusLabel
        = addRow(card, QStringLiteral("Statut"), catalogue::activityStatusText(status), QStringLiteral("statutValue"));
    // The label returned by addRow is recoloured with the colour that activityColor gives for the
    // same status.
    style::setStrongText(statusLabel, activityColor(status));
    addRow(card, QStringLiteral("Âge du compte"), catalogue::accountAge(f.createdAt, now), QStringLiteral("accountAgeValue"));
    addRow(card, QStringLiteral("Dernière activité"), catalogue::lastActivity(f.updatedAt, now),
        QStringLiteral("lastActivityValue"));
    column()->addStretch();

    addActionButton(QStringLiteral("Modifier"), QStringLiteral("modifierButton"), style::blue(), QStringLiteral("edit"),
        [this] { Q_EMIT editRequested(); });
    addCloseButton();
}

} // namespace velmora::ui
