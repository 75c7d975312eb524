#pragma once

#include "accounts/user.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace velmora {

// One entry of the main menu: its title (also the sidebar label), its Material icon and
// the permission key checked against the user's role (none: open to every logged-in user).
struct Onglet {
    QString title;
    QString icon;
    std::optional<QString> permissionKey;
};

namespace menu {

// The seventeen entries, in menu order.
const QList<Onglet>& entries();

// Positions (in entries) of the entries that pass: those without a key, and, when canAccess
// is given (a current user exists), those whose key it grants.
QList<int> visibleEntries(const QList<Onglet>& all, const std::function<bool(const QString&)>& canAccess);

// The same for the current user: with none, only the entries without a key remain.
QList<int> visibleEntries(const QList<Onglet>& all, const std::optional<User>& user);

// The titles for which the layout hides its header.
bool hidesHeader(const QString& title);

// Title of the placeholder shown when the selected index is outside the filtered list.
QString notFoundTitle();

} // namespace menu
} // namespace velmora
