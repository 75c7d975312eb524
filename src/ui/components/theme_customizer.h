#pragma once

#include "ui/components/language.h"

namespace velmora::ui {

enum class ThemeMode { light, dark };

// The single holder of the theme mode and language: light and French; nothing changes them.
class ThemeCustomizer {
public:
    ThemeMode themeMode = ThemeMode::light;
    Language language = Language::languages().first();

    static ThemeCustomizer& instance();
};

} // namespace velmora::ui
