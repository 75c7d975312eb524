#pragma once

#include "records/contact.h"
#include "records/contact_form.h"
#include "util/activity.h"
#include "util/clock.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::catalogue {

// The activity texts shared with the users screen.
using velmora::ActivityStatus;
using velmora::activityStatus;
using velmora::activityStatusText;
using velmora::kActiveSeconds;
using velmora::kRecentSeconds;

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

using velmora::accountAge;
using velmora::lastActivity;

// Empty when valid; otherwise "L'email est requis" or "Format d'email invalide".
QString validateEmail(const QString& email);

using FournisseurForm = ContactForm;
using FournisseurFormErrors = ContactFormErrors;

// Name, telephone and address must hold more than blanks; the e-mail is checked as typed.
FournisseurFormErrors validateFournisseurForm(const FournisseurForm& form);

// Trimmed texts; createdAt kept in edit mode (now in create mode); updatedAt = now in both.
Fournisseur buildFournisseur(
    const FournisseurForm& form, const std::optional<Fournisseur>& existing, const QDateTime& now = Clock::now());

} // namespace velmora::catalogue
