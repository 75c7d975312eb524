#include "database/database_error.h"
#include "database/database_service.h"
#include "ui/ui_setup.h"
#include "util/log.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace {
bool displayAvailable()
{
#if defined(Q_OS_LINUX)
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#else
    return true;
#endif
}
} // namespace

int main(int argc, char** argv)
{
    if (!displayAvailable()) {
        std::fprintf(stderr, "Velmora: aucun affichage graphique disponible (DISPLAY non défini), impossible d'ouvrir la fenêtre.\n");
        return 2;
    }
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication app(argc, argv);
    velmora::ui::setupApplication(app);

    try {
        velmora::DatabaseService::checkEngine();
        velmora::DatabaseService().database();
    } catch (const velmora::DatabaseError& e) {
        velmora::Log::error(QStringLiteral("MAIN"), e.message());
        QMessageBox::critical(nullptr, QStringLiteral("Rododan de Stock"),
                              QStringLiteral("Impossible d'ouvrir la base de données : %1").arg(e.message()));
        return 1;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Rododan de Stock"));
    window.setCentralWidget(new QLabel(QStringLiteral("Rododan de Stock")));
    window.resize(1366, 768);
    window.show();
    return app.exec();
}
