/*
 * Holds the fixed list of interface languages (locale code, right-to-left flag, native name),
 * built once on first use and shared by reference.
 */
#include "ui/components/language.h"

namespace velmora::ui {

const QList<Language>& Language::languages()
{
    static const QList<Language> all {
        { QStringLiteral("fr"), false, QStringLiteral("Français") },
        { QStringLiteral("en"), false, QStringLiteral("English") },
        { QStringLiteral("hi"), false, QStringLiteral("हिंदी") },
        { QStringLiteral("es"), false, QStringLiteral("Español") },
        { QStringLiteral("ar"), true, QStringLiteral("عربي") },
    };
    return all;
}

} // namespace velmora::ui
