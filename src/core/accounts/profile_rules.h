#pragma once

#include "accounts/user.h"
#include "util/clock.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::users {

// The account age of the profile: "1 an" from 365 days, "N mois" from 30 days, else "N jour(s)"
// ("0 jour" on the day of creation).
QString profileAccountAge(const QDateTime& createdAt, const QDateTime& now = Clock::now());

// One row of the profile's "Informations du compte".
struct InfoRow {
    QString name; // for tests and people: the value's object name
    QString icon;
    QString label;
    QString value;
};
// Nom d'utilisateur, Nom complet ("Non renseigné" when empty), Email, Rôle, Date de création,
// then Dernière modification and Dernière connexion only when known.
QList<InfoRow> accountRows(const User& user);

struct PasswordChangeErrors {
    QString current;
    QString next;
    QString confirmation;
    bool isEmpty() const { return current.isEmpty() && next.isEmpty() && confirmation.isEmpty(); }
};
// The messages under the three fields of the password change, texts as typed.
PasswordChangeErrors validatePasswordChange(const QString& current, const QString& next, const QString& confirmation);

// The main administrator still logs in with the configured initial password.
bool usesInitialPassword(const std::optional<User>& user);

} // namespace velmora::users
