// velmora-icons <folder>: the program's icon as the PNGs of the icon theme,
// <folder>/hicolor/<n>x<n>/apps/velmora.png, for the packaged menu entry.
#include "ui/shell/app_icon.h"
#include "ui/ui_setup.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    // Without a display, Qt's offscreen platform still lets the icons render. A platform already
    // chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Checked after QApplication has removed the Qt options it recognises, so only the folder
    // should remain after the program name.
    if (QApplication::arguments().size() != 2) {
        std::fprintf(stderr, "usage: velmora-icons <dossier>\n");
        return 2;
    }
    velmora::ui::setupApplication(app);
    const QDir root(QApplication::arguments().at(1));
    for (const int size : velmora::ui::appIconSizes()) {
        // Both %1 take the size, so 48 gives hicolor/48x48/apps.
        const QString folder = root.filePath(QStringLiteral("hicolor/%1x%1/apps").arg(size));
        const QString file = QDir(folder).filePath(QStringLiteral("velmora.png"));
        // The first folder or file that cannot be written ends the run with status 1. Sizes
        // already written stay on disk.
        if (!QDir().mkpath(folder) || !velmora::ui::appIconImage(size).save(file, "PNG")) {
            std::fprintf(stderr, "velmora-icons: écriture impossible de %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
