/*
 * Hands out one process-wide ThemeCustomizer, created on the first call to instance().
 */
#include "ui/components/theme_customizer.h"

namespace velmora::ui {

ThemeCustomizer& ThemeCustomizer::instance()
{
    static ThemeCustomizer customizer;
    return customizer;
}

} // namespace velmora::ui
