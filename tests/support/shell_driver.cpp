/*
 * Helpers that act on the real UI shell. addUser stores an account through UserDB. submitLogin
 * fills the login page's fields, found by object name, and clicks its button. The sidebar helpers
 * work on the admin module, which adminModule returns only once the auth wrapper shows the main
 * layout.
 */
#include "support/shell_driver.h"

#include "accounts/user_db.h"
#include "ui/accounts/login_page.h"
#include "ui/shell/admin_module.h"
#include "ui/shell/auth_wrapper.h"
#include "ui/shell/main_module.h"
#include "ui/shell/my_app.h"
#include "ui/shell/sidebar_component.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace velmora::test {

qint64 addUser(const QString& username, const QString& password, UserRole role, const QString& nomComplet)
{
    // The username also serves as the local part of the account's e-mail address.
    User user = User::createUser(username + QStringLiteral("@test.local"), nomComplet, password, role, username);
    return UserDB().create(user);
}

void submitLogin(QWidget* loginPage, const QString& username, const QString& password)
{
    auto* user = loginPage->findChild<QLineEdit*>(QStringLiteral("usernameField"));
    auto* pass = loginPage->findChild<QLineEdit*>(QStringLiteral("passwordField"));
    // Both fields are cleared first, so a second attempt on the same page does not append to the
    // earlier text.
    user->clear();
    pass->clear();
    QTest::keyClicks(user, username);
    QTest::keyClicks(pass, password);
    QTest::mouseClick(loginPage->findChild<QPushButton*>(QStringLiteral("loginButton")), Qt::LeftButton);
}

ui::AdminModule* adminModule(ui::MyApp& app)
{
    ui::MainModule* main = app.wrapper()->mainModule();
    // Null before login, and also whenever the wrapper shows another screen, even if a main module
    // already exists.
    return main && app.wrapper()->shown() == ui::AuthWrapper::Shown::Main ? main->adminModule() : nullptr;
}

QStringList sidebarTitles(ui::AdminModule* admin)
{
    QStringList out;
    for (ui::SidebarItem* item : admin->sidebar()->items())
        out << item->onglet().title;
    return out;
}

bool selectEntry(ui::AdminModule* admin, const QString& title)
{
    for (ui::SidebarItem* item : admin->sidebar()->items()) {
        if (item->onglet().title == title) {
            // Only the first entry with a matching title is clicked.
            QTest::mouseClick(item, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

} // namespace velmora::test
