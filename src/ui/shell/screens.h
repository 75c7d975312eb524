#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace velmora {
class AuthProvider;
}

namespace velmora::ui {
class ProfilePage;
}

namespace velmora::ui::screens {

// What a screen may need from the layout that shows it.
struct ScreenContext {
    AuthProvider* auth = nullptr;
    QWidget* parent = nullptr;
};

using ScreenFactory = std::function<QWidget*(const ScreenContext&)>;

// The screen of a menu entry, by its title; an empty page for the entries whose screen does
// not exist yet. Each call creates a fresh screen, which loads its own data.
QWidget* create(const QString& title, const ScreenContext& context);
bool has(const QString& title);

// The header's pieces that belong to other parts of the program.
QWidget* createQuickBackupButton(QWidget* parent, std::function<void()> onBackupCreated);
void startUpdateCheck(QWidget* header);
// The profile screen shown above the layout.
ProfilePage* createProfilePage(const ScreenContext& context);

} // namespace velmora::ui::screens
