#pragma once

#include "accounts/user_rules.h"
#include "ui/components/management_screen.h"

#include <QList>
#include <QPointer>

#include <optional>

namespace velmora {
class AuthProvider;
}

namespace velmora::ui {

// The user accounts: four figures over the filtered list, search, role and status filters,
// the table with the actions the acting account may take, details, the create and edit form,
// confirmed deletion and the printed list.
class UsersPage : public ManagementScreen {
    Q_OBJECT
public:
    explicit UsersPage(AuthProvider* auth, QWidget* parent = nullptr);

    const QList<User>& filteredUsers() const { return m_shown; }
    const users::UserFigures& figures() const { return m_figures; }

    void showUserDetails(const User& user);
    // Refused at once, with its message, for an account that may not be edited.
    void showUserDialog(const std::optional<User>& user);
    // Refused, with its message, when the acting account may not delete it; else confirmed.
    void deleteUser(const User& user);
    void printUsers();

protected:
    void readData() override;
    void showData() override;
    void rowAction(int row, const QString& action) override;
    void addRequested() override { showUserDialog(std::nullopt); }

private:
    users::UserFilter currentFilter() const;
    void calculateStats();
    QString saveUser(const User& user);

    QPointer<AuthProvider> m_auth;
    QList<User> m_users;
    QList<User> m_shown;
    QList<users::UserActions> m_actions; // per shown row
    users::UserFigures m_figures;
};

} // namespace velmora::ui
