/*
 * Builds the light theme once, on the first call, as a function-local static, and returns that
 * same instance to every caller.
 */
#include "ui/components/app_theme.h"

namespace velmora::ui {

const AppTheme& AppTheme::light()
{
    static const AppTheme theme {
        primary(),
        QColor(0x2E, 0x87, 0xA6),
        Qt::white,
        QColor(0xF5, 0xF5, 0xF5),
        QColor(0xF5, 0xF5, 0xF5),
        QColor(0x49, 0x50, 0x57),
        QColor(0xDD, 0xDD, 0xDD),
        1,
        Qt::black,
    };
    return theme;
}

} // namespace velmora::ui
