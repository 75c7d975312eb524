/*
 * Shows one supplier read-only in an overlay dialog: a header with a close button, a scrolling
 * column of three info cards, and a footer with Modifier and Fermer. Activity status, account age
 * and last activity are all computed against a single Clock::now() reading, so the three figures
 * agree with each other. Both close paths end with Rejected. Modifier ends with Accepted and then
 * emits editRequested, leaving the form itself to whichever screen listens.
 */
#include "ui/pages/fournisseur_details_dialog.h"

#include "catalogue/fournisseur_rules.h"
#include "ui/components/style.h"
#include "ui/pages/catalogue_form_dialog.h"
#include "util/clock.h"
#include "util/format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// Status colour is green for recent and teal for active; inactive, and any value the switch does
// not return for, falls through to grey.
QColor activityColor(catalogue::ActivityStatus status)
{
    switch (status) {
    case catalogue::ActivityStatus::Recent:
        return style::green();
    case catalogue::ActivityStatus::Actif:
        return style::teal();
    case catalogue::ActivityStatus::Inactif:
        break;
    }
    return style::grey();
}
} // namespace

FournisseurDetailsDialog::FournisseurDetailsDialog(QWidget* context, const Fournisseur& f)
    : OverlayDialog(context)
{
    using namespace catalogue_ui;
    setObjectName(QStringLiteral("fournisseurDetailsDialog"));
    setWindowTitle(QStringLiteral("Détails du Fournisseur"));
    setDismissible(true);
    // Black at alpha 77 of 255, about 30 percent opaque.
    setBarrierColor(QColor(0, 0, 0, 77));
    setBoxConstraints({ 400, 600, 0, INT_MAX, 0.95, 0.8 });
    setBoxPreferredSize(QSize(600, 10000));

    auto* outer = new QVBoxLayout(box());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // dialogHeader hands back its close button through this pointer, which is connected right
    // after.
    QToolButton* close = nullptr;
    outer->addWidget(dialogHeader(QStringLiteral("business"), QStringLiteral("Détails du Fournisseur"),
        QStringLiteral("Informations complètes du profil"), &close));
    connect(close, &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Only vertical scrolling; setWidgetResizable lets the content follow the viewport width.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);

    // Read once so that every derived value below uses the same instant.
    const QDateTime now = Clock::now();
    QVBoxLayout* rows = nullptr;
    column->addWidget(infoCard(QStringLiteral("Informations de Base"), QStringLiteral("info"), &rows));
    addInfoRow(
        rows, QStringLiteral("ID"), QStringLiteral("#") + format::padded(f.id.value_or(0), 3), QStringLiteral("idValue"), 170);
    addInfoRow(rows, QStringLiteral("Nom de l'entreprise"), f.nom, QStringLiteral("nomValue"), 170);
    addInfoRow(rows, QStringLiteral("Email"), f.email, QStringLiteral("emailValue"), 170);
    addInfoRow(rows, QStringLiteral("Téléphone"), f.telephone, QStringLiteral("telephoneValue"), 170);
    addInfoRow(rows, QStringLiteral("Adresse"), f.adresse, QStringLiteral("adresseValue"), 170);

    column->addWidget(infoCard(QStringLiteral("Informations Temporelles"), QStringLiteral("schedule"), &rows));
    addInfoRow(rows, QStringLiteral("Date de création"), format::dateTimeAt(f.createdAt), QStringLiteral("createdAtValue"), 170);
    // A supplier never modified shows "Non modifié" instead of a date.
    addInfoRow(rows, QStringLiteral("Dernière modification"),
        f.updatedAt ? format::dateTimeAt(*f.updatedAt) : QStringLiteral("Non modifié"), QStringLiteral("updatedAtValue"), 170);

    column->addWidget(infoCard(QStringLiteral("Statut et Informations"), QStringLiteral("insights"), &rows));
    // Status is derived from updatedAt alone, not createdAt, so a supplier never modified gets
    // whatever activityStatus returns for an empty value.
    const auto status = catalogue::activityStatus(f.updatedAt, now);
    // addInfoRow returns the value label, which is then restyled with the status colour;
    // setStyleSheet replaces the label's own sheet.
    QLabel* statusLabel
        = addInfoRow(rows, QStringLiteral("Statut"), catalogue::activityStatusText(status), QStringLiteral("statutValue"), 170);
    statusLabel->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; background: transparent; border: none;")
                                   .arg(style::css(activityColor(status))));
    addInfoRow(
        rows, QStringLiteral("Âge du compte"), catalogue::accountAge(f.createdAt, now), QStringLiteral("accountAgeValue"), 170);
    addInfoRow(rows, QStringLiteral("Dernière activité"), catalogue::lastActivity(f.updatedAt, now),
        QStringLiteral("lastActivityValue"), 170);
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 12, 20, 16);
    footer->addStretch();
    QPushButton* modifier
        = filledButton(QStringLiteral("Modifier"), QStringLiteral("modifierButton"), style::blue(), QStringLiteral("edit"));
    QPushButton* fermer = textButton(QStringLiteral("Fermer"), QStringLiteral("fermerButton"), style::textMedium());
    footer->addWidget(modifier);
    footer->addWidget(fermer);
    outer->addLayout(footer);
    connect(fermer, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // The dialog is closed before the signal is emitted; the management screen listens with a
    // queued connection, so the form opens after this handler returns.
    connect(modifier, &QPushButton::clicked, this, [this] {
        done(QDialog::Accepted);
        Q_EMIT editRequested();
    });
}

} // namespace velmora::ui
