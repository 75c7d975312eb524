#pragma once

#include "database/boutique_db.h"
#include "models/boutique.h"

#include <QWidget>

#include <optional>

class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace velmora::ui {

class LoadingPage;
class SettingsExportTab;

// "Paramètres": three tabs, about the application, the shop profile (edited in the shop
// profile form) and the export of data. Ctrl+Tab and Ctrl+Shift+Tab go from tab to tab; the
// arrows move along the tab bar when it has the focus.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);

    QTabBar* tabBar() const { return m_tabs; }
    SettingsExportTab* exportTab() const { return m_exportTab; }
    const std::optional<Boutique>& boutique() const { return m_boutique; }
    bool isBoutiqueLoading() const { return m_loading; }
    bool isBoutiqueLoaded() const { return m_loaded; }

    // Reads the shop profile and shows it.
    void loadBoutique();
    // The shop profile form in a dialog (returns at once); a save reloads the profile and
    // closes it.
    void openEditBoutiqueModal();

signals:
    void boutiqueLoaded();

private:
    QWidget* buildHomeTab();
    QWidget* buildProfileTab();
    QWidget* buildBoutiqueInfoTile(const QString& icon, const QString& caption, const QString& value);
    void showBoutique();

    BoutiqueDB m_db;
    std::optional<Boutique> m_boutique;
    bool m_loading = false;
    bool m_loaded = false;

    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    SettingsExportTab* m_exportTab = nullptr;
    QStackedWidget* m_profileStack = nullptr;
    LoadingPage* m_profileLoading = nullptr;
    QWidget* m_noProfile = nullptr;
    QWidget* m_profileView = nullptr;
    QVBoxLayout* m_profileColumn = nullptr;
    QWidget* m_profileContent = nullptr;
};

} // namespace velmora::ui
