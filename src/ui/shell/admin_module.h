#pragma once

#include "shell/menu.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace velmora {
class AuthProvider;
}

namespace velmora::ui {

class HeaderComponent;
class InitialPasswordBanner;
class SidebarComponent;

// The main layout: the sidebar with the entries the user's role may reach, and
// on the right the header above the selected entry's screen.
class AdminModule : public QWidget {
    Q_OBJECT
public:
    explicit AdminModule(AuthProvider& auth, QWidget* parent = nullptr);

    // Entries of the filtered menu, in order.
    const QList<Onglet>& entries() const { return m_entries; }
    int selectedIndex() const { return m_selected; }
    // The selected entry, or the "Not Found" placeholder when the index is
    // outside the list.
    Onglet selectedEntry() const;
    QWidget* currentScreen() const { return m_screen; }
    SidebarComponent* sidebar() const { return m_sidebar; }
    HeaderComponent* header() const { return m_header; }
    // The notice shown to the main administrator while he keeps the initial password.
    InitialPasswordBanner* initialPasswordBanner() const { return m_banner; }

    void onItemSelected(int index);
    // Shows the entry of that title with a view of its screen (a figure that leads to its
    // records); false when the user does not reach it.
    bool openEntry(const QString& title, const QString& view);

Q_SIGNALS:
    void profileRequested();
    // The profile, with the keyboard in its password change.
    void passwordChangeRequested();

private:
    void onAuthChanged();
    QList<Onglet> filteredEntries() const;
    int entryIndex(const QString& title) const;
    QString fallbackName() const;
    void showSelected();
    void updateBanner();

    AuthProvider& m_auth;
    QList<Onglet> m_entries;
    int m_selected = 0;
    SidebarComponent* m_sidebar = nullptr;
    HeaderComponent* m_header = nullptr;
    InitialPasswordBanner* m_banner = nullptr;
    QVBoxLayout* m_right = nullptr;
    QPointer<QWidget> m_screen;
};

} // namespace velmora::ui
