#pragma once

#include "models/contact.h"
#include "util/clock.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::catalogue {

inline constexpr qint64 kRecentSeconds = 2592000; // 30 days
inline constexpr qint64 kActiveSeconds = 7776000; // 90 days

enum class ActivityStatus { Recent, Actif, Inactif };

// From the last modification: within 30 days "Récent", within 90 days "Actif", else (or never) "Inactif".
ActivityStatus activityStatus(const std::optional<QDateTime>& updatedAt, const QDateTime& now = Clock::now());
QString activityStatusText(ActivityStatus status);

// Suppliers whose name, e-mail, telephone, address (lower-cased) or decimal id contains the
// search, by name in character-code order.
QList<Fournisseur> filterFournisseurs(const QList<Fournisseur>& fournisseurs, const QString& search);

struct FournisseurFigures {
    int total = 0;
    int recents = 0; // created within 30 days
    int actifs = 0; // modified within 90 days
    int inactifs = 0; // total - actifs
};
FournisseurFigures fournisseurFigures(const QList<Fournisseur>& shown, const QDateTime& now = Clock::now());

// "Aucune activité", "À l'instant", "Il y a 5 minutes", "Il y a 1 heure", "Il y a 3 jours"...
QString lastActivity(const std::optional<QDateTime>& updatedAt, const QDateTime& now = Clock::now());
// "Aujourd'hui", "2 jours", "3 mois", "1 an", "2 ans".
QString accountAge(const QDateTime& createdAt, const QDateTime& now = Clock::now());

// Empty when valid; otherwise "L'email est requis" or "Format d'email invalide".
QString validateEmail(const QString& email);

struct FournisseurForm {
    QString nom;
    QString email;
    QString telephone;
    QString adresse;
};

struct FournisseurFormErrors {
    QString nom;
    QString email;
    QString telephone;
    QString adresse;
    bool isEmpty() const { return nom.isEmpty() && email.isEmpty() && telephone.isEmpty() && adresse.isEmpty(); }
};

// Name, telephone and address must hold more than blanks; the e-mail is checked as typed.
FournisseurFormErrors validateFournisseurForm(const FournisseurForm& form);

// Trimmed texts; createdAt kept in edit mode (now in create mode); updatedAt = now in both.
Fournisseur buildFournisseur(
    const FournisseurForm& form, const std::optional<Fournisseur>& existing, const QDateTime& now = Clock::now());

} // namespace velmora::catalogue
