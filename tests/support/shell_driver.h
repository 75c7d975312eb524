#pragma once

#include "accounts/user.h"

#include <QString>

class QWidget;

namespace velmora::ui {
class AdminModule;
class MyApp;
class SidebarItem;
} // namespace velmora::ui

namespace velmora::test {

// Stores an active account directly in the database; returns its id.
qint64 addUser(const QString& username, const QString& password, UserRole role, const QString& nomComplet = {});

// Types the credentials into the login screen's fields and clicks "SE CONNECTER".
void submitLogin(QWidget* loginPage, const QString& username, const QString& password);

// The main layout shown by the window, or nullptr.
ui::AdminModule* adminModule(ui::MyApp& app);

// The sidebar entries' titles, in order.
QStringList sidebarTitles(ui::AdminModule* admin);

// Clicks the sidebar entry with that title; false when the entry is not listed.
bool selectEntry(ui::AdminModule* admin, const QString& title);

} // namespace velmora::test
