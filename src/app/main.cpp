/*
 * Starts the desktop program. On Linux it first refuses to run without a graphical display, then
 * builds the Qt application with its theme and takes the instance lock. It prepares the data store
 * and initialises authentication, turning any initialisation exception into the start-up outcome
 * instead of letting it escape main. The main window opens in every case that gets this far. A
 * failed outcome is handed to it at once, while a ready one is handed over on the first event-loop
 * pass after the window is shown.
 */
#include "accounts/auth_service.h"
#include "database/database_error.h"
#include "shell/instance_lock.h"
#include "shell/startup.h"
#include "ui/shell/my_app.h"
#include "ui/ui_setup.h"
#include "util/log.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {
bool displayAvailable()
{
#if defined(Q_OS_LINUX)
    // A platform plugin named explicitly (for example offscreen) is taken to need no X or Wayland
    // display variable, so headless runs go on.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// The start-up failed before any screen exists: say why, and let the user quit.
int showFatal(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Rododan de Stock"), text);
    box.addButton(QStringLiteral("Quitter"), QMessageBox::RejectRole);
    box.exec();
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (!displayAvailable()) {
        std::fprintf(
            stderr, "Velmora: aucun affichage graphique disponible (DISPLAY non défini), impossible d'ouvrir la fenêtre.\n");
        // Exit code 2 keeps a missing display apart from the 1 that showFatal returns.
        return 2;
    }
    // These names are what every default-constructed QSettings uses, including the session keys of
    // AuthService.
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication app(argc, argv);
    velmora::ui::setupApplication(app);
    velmora::ui::MyApp::applyTheme(app);

    // One running copy per data folder: a second one says so and leaves the file alone.
    velmora::InstanceLock instance;
    // acquire yields a message only when it refuses; that text goes to the log, to stderr and to a
    // dialog.
    if (const auto refusal = instance.acquire()) {
        velmora::Log::error(QStringLiteral("MAIN"), *refusal);
        std::fprintf(stderr, "%s\n", refusal->toLocal8Bit().constData());
        return showFatal(*refusal);
    }

    velmora::startup::Outcome outcome = velmora::startup::prepareDataStore();
    if (outcome.ready) {
        try {
            velmora::AuthService::initialize();
        } catch (const std::exception& e) {
            // A DatabaseError supplies its own message(); any other exception falls back to
            // what().
            const auto* de = dynamic_cast<const velmora::DatabaseError*>(&e);
            outcome.ready = false;
            outcome.message
                = QStringLiteral("Erreur lors de l'initialisation : %1").arg(de ? de->message() : QString::fromUtf8(e.what()));
        }
    }

    velmora::ui::MyApp window;
    window.resize(1366, 768);
    if (!outcome.ready) {
        // Shown before the login screen can reach the file.
        window.start(outcome);
        window.show();
        return app.exec();
    }
    window.show();
    // The zero-delay timer lets the window paint before start runs; capturing outcome by reference
    // holds because main does not return until app.exec() does.
    QTimer::singleShot(0, &window, [&window, &outcome] { window.start(outcome); });
    return app.exec();
}
