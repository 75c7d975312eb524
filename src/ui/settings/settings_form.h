#pragma once

#include <QString>

class QFrame;
class QGridLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace velmora::ui {

// The frame the settings tabs share: the tab's column under its section title, and a card
// whose grid holds one captioned row per setting.
QVBoxLayout* settingsColumn(QWidget* owner, const QString& name, const QString& title, const QString& icon);

struct SettingsCard {
    QFrame* frame = nullptr;
    QVBoxLayout* inner = nullptr; // the grid, then what follows it
    QGridLayout* grid = nullptr; // caption in column 0, field in column 1
};
SettingsCard settingsCard(const QString& name);

// A row's caption, in the captions' column width.
QLabel* settingsCaption(const QString& text);

} // namespace velmora::ui
