#pragma once

#include "settings/boutique.h"

#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace velmora::ui {

class LoadingPage;
class SettingsExportTab;
class AutoBackupSection;

// "Paramètres": four tabs, about the application, the shop profile (edited in the shop
// profile form), the export of data and the automatic backups. Ctrl+Tab and Ctrl+Shift+Tab go from tab to tab; the
// arrows move along the tab bar when it has the focus.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);

    QTabBar* tabBar() const { return m_tabs; }
    SettingsExportTab* exportTab() const { return m_exportTab; }
    AutoBackupSection* autoBackupSection() const { return m_autoBackup; }
    const std::optional<Boutique>& boutique() const { return m_boutique; }
    bool isBoutiqueLoading() const { return m_loading; }
    bool isBoutiqueLoaded() const { return m_loaded; }
    // The message of the last failed read of the profile, empty after a successful one.
    const QString& boutiqueLoadError() const { return m_loadError; }

    // Reads the shop profile and shows it.
    void loadBoutique();
    // The shop profile form in a dialog (returns at once); a save reloads the profile and
    // closes it. After a failed read the profile is read again first, and when that fails too
    // the error is shown and no form opens.
    void openEditBoutiqueModal();

signals:
    void boutiqueLoaded();

private:
    QWidget* buildHomeTab();
    QWidget* buildProfileTab();
    QWidget* buildBoutiqueInfoTile(const QString& icon, const QString& caption, const QString& value);
    void showBoutique();

    std::optional<Boutique> m_boutique;
    QString m_loadError;
    bool m_loading = false;
    bool m_loaded = false;

    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    SettingsExportTab* m_exportTab = nullptr;
    AutoBackupSection* m_autoBackup = nullptr;
    QStackedWidget* m_profileStack = nullptr;
    LoadingPage* m_profileLoading = nullptr;
    QWidget* m_noProfile = nullptr;
    QLabel* m_noProfileTitle = nullptr;
    QLabel* m_noProfileText = nullptr;
    QWidget* m_profileView = nullptr;
    QVBoxLayout* m_profileColumn = nullptr;
    QWidget* m_profileContent = nullptr;
};

} // namespace velmora::ui
