/*
 * Lays out the logged-in window: a sidebar listing the menu entries the current user may reach, a
 * header, the initial-password banner and the screen of the selected entry. The constructor
 * filters the menu, builds these parts and shows the first entry. `showSelected` replaces the
 * right-hand screen each time the selection changes. `onAuthChanged` refreshes the user-dependent
 * parts on each `AuthProvider` change, and rebuilds the screen only when the list of visible entry
 * titles differs. Management screens get two callbacks: one opens another entry through
 * `openEntry`, the other tests whether a title is reachable.
 */
#include "ui/shell/admin_module.h"

#include "accounts/auth_provider.h"
#include "accounts/profile_rules.h"
#include "accounts/user_rules.h"
#include "ui/components/management_screen.h"
#include "ui/components/style.h"
#include "ui/shell/header_component.h"
#include "ui/shell/initial_password_banner.h"
#include "ui/shell/screens.h"
#include "ui/shell/sidebar_component.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora::ui {

AdminModule::AdminModule(AuthProvider& auth, QWidget* parent)
    : QWidget(parent)
    , m_auth(auth)
{
    setObjectName(QStringLiteral("adminModule"));
    // Filled before the sidebar and the header are built, because both read it through `m_entries`
    // and `selectedEntry()`.
    m_entries = filteredEntries();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The sidebar gets the current index and a callback; a click on an item comes back through
    // `onItemSelected`.
    m_sidebar = new SidebarComponent(m_entries, m_selected, [this](int i) { onItemSelected(i); });
    m_sidebar->setUser(m_auth.currentUser());
    row->addWidget(m_sidebar);

    auto* rightHost = new QWidget;
    rightHost->setObjectName(QStringLiteral("contentArea"));
    rightHost->setAttribute(Qt::WA_StyledBackground);
    style::setFill(rightHost, style::background());
    m_right = new QVBoxLayout(rightHost);
    m_right->setContentsMargins(0, 0, 0, 0);
    m_right->setSpacing(0);
    m_header = new HeaderComponent(m_auth, selectedEntry().title, fallbackName());
    connect(m_header, &HeaderComponent::profileRequested, this, &AdminModule::profileRequested);
    m_right->addWidget(m_header);
    m_banner = new InitialPasswordBanner;
    connect(m_banner, &InitialPasswordBanner::changeRequested, this, &AdminModule::passwordChangeRequested);
    m_right->addWidget(m_banner);
    // Decided from the current user as soon as the banner exists.
    updateBanner();
    row->addWidget(rightHost, 1);

    connect(&m_auth, &AuthProvider::changed, this, &AdminModule::onAuthChanged);
    // `m_selected` starts at 0, so the first reachable entry is shown; with an empty filtered list
    // the "not found" page appears instead.
    showSelected();
}

QList<Onglet> AdminModule::filteredEntries() const
{
    QList<Onglet> out;
    const auto& all = menu::entries();
    // `visibleEntries` yields indices into the full menu, and copying them in that order keeps the
    // menu's order.
    for (int i : menu::visibleEntries(all, m_auth.currentUser()))
        out << all[i];
    return out;
}

QString AdminModule::fallbackName() const
{
    const auto& user = m_auth.currentUser();
    // Empty when no user is logged in.
    return user ? users::displayName(*user) : QString();
}

Onglet AdminModule::selectedEntry() const
{
    if (m_selected >= 0 && m_selected < m_entries.size())
        return m_entries[m_selected];
    // Placeholder for an index outside the list, for example any index when the filtered list is
    // empty; `showSelected` recognises it by its title.
    return { menu::notFoundTitle(), QString(), std::nullopt };
}

void AdminModule::onItemSelected(int index)
{
    m_selected = index;
    m_sidebar->setSelectedIndex(index);
    showSelected();
}

void AdminModule::showSelected()
{
    const Onglet entry = selectedEntry();
    m_header->setTitle(entry.title);
    // Some titles, as `menu::hidesHeader` decides, show their screen without the header bar.
    m_header->setVisible(!menu::hidesHeader(entry.title));

    // The old screen leaves the layout at once but is deleted later, because this can run inside
    // one of that screen's own handlers (through `openEntry`). `m_screen` is a `QPointer`, so it
    // reads null if the screen is already gone.
    if (m_screen) {
        m_right->removeWidget(m_screen);
        m_screen->hide();
        m_screen->deleteLater();
    }
    QWidget* screen = nullptr;
    if (entry.title == menu::notFoundTitle()) {
        auto* label = new QLabel(QStringLiteral("Page non trouvée"));
        label->setObjectName(QStringLiteral("notFound"));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(style::font(20));
        screen = label;
    } else {
        screen = screens::create(entry.title, { &m_auth, nullptr });
    }
    // The screen keeps the title of the entry it was built for.
    screen->setProperty("menuTitle", entry.title);
    // The first callback opens an entry with a view; the second reports whether a title is among
    // the reachable entries.
    if (auto* managed = qobject_cast<ManagementScreen*>(screen))
        managed->setScreenLinks({ [this](const QString& title, const QString& view) { return openEntry(title, view); },
            [this](const QString& title) { return entryIndex(title) >= 0; } });
    m_right->addWidget(screen, 1);
    m_screen = screen;
    // The keyboard starts on the selected entry (a list screen then takes it into its search box).
    if (m_selected >= 0 && m_selected < m_sidebar->items().size())
        m_sidebar->items().at(m_selected)->setFocus(Qt::OtherFocusReason);
}

// Linear search on titles; -1 for a title outside the filtered list. This is how `openEntry` and
// the reachability check refuse entries the role cannot reach.
int AdminModule::entryIndex(const QString& title) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).title == title)
            return i;
    return -1;
}

bool AdminModule::openEntry(const QString& title, const QString& view)
{
    const int index = entryIndex(title);
    if (index < 0)
        return false;
    onItemSelected(index); // the screen that asked is deleted later, once its handler is over
    // `m_screen` now holds the screen just created by `onItemSelected`, so the view is applied to
    // the new screen, not the caller.
    if (auto* managed = qobject_cast<ManagementScreen*>(m_screen.data()))
        managed->showView(view);
    return true;
}

void AdminModule::updateBanner() { m_banner->setVisible(users::usesInitialPassword(m_auth.currentUser())); }

void AdminModule::onAuthChanged()
{
    // A layout that is being left (logout) keeps what it shows until it is
    // discarded.
    if (m_auth.isLoading() || !m_auth.isLoggedIn())
        return;
    // The user shown in the sidebar, the header name and the banner are refreshed on every change,
    // even when the entries stay the same.
    m_sidebar->setUser(m_auth.currentUser());
    m_header->refreshUser(fallbackName());
    updateBanner();
    const QList<Onglet> now = filteredEntries();
    // Compares titles in order. For example, the same three titles in the same order return early
    // and keep the current screen with its state; a role change that adds or drops an entry falls
    // through.
    bool same = now.size() == m_entries.size();
    for (int i = 0; same && i < now.size(); ++i)
        same = now[i].title == m_entries[i].title;
    if (same)
        return;
    // `m_selected` is kept as an index; if it now points past the end, `selectedEntry()` yields
    // the "not found" placeholder.
    m_entries = now;
    m_sidebar->setEntries(m_entries, m_selected);
    showSelected();
}

} // namespace velmora::ui
