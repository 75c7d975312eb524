/*
 * Prepares the application once at start: it registers the embedded fonts from the resources, sets
 * the window icon and desktop file name, makes French the default locale, loads Qt's own French
 * translations when they can be found, and installs the print service.
 */
#include "ui/ui_setup.h"

#include "ui/documents/print_service.h"
#include "ui/shell/app_icon.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace velmora::ui {

const char* iconFontFamily() { return "Material Icons"; }

void setupApplication(QApplication& app)
{
    // A function-local flag makes every call after the first return at once, so fonts and
    // translators are not registered a second time.
    static bool done = false;
    if (done)
        return;
    done = true;
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DejaVuSans.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DejaVuSans-Bold.ttf"));
    // The picture of the packaged menu entry; the entry's name ties the windows to it.
    QApplication::setWindowIcon(appIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora"));

    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    auto* translator = new QTranslator(&app);
    // The translator is parented to the application, which owns it. When the qtbase file cannot be
    // loaded from Qt's translations folder, no translator is installed and Qt's dialogs keep their
    // built-in texts.
    if (translator->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    PrintService::install();
}

} // namespace velmora::ui
