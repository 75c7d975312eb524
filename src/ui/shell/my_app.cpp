/*
 * Builds the main window around an AuthWrapper bound to the session state it owns, and drives the
 * automatic backups. A 30-second timer forwards to AutoBackup::tick, and the first close event
 * stops the timer and runs the closing copy. start() shows the data store's error when the store
 * is not ready; otherwise it initialises the session, then warns about a reset.
 */
#include "ui/shell/my_app.h"

#include "accounts/auth_provider.h"
#include "backups/auto_backup.h"
#include "shell/startup.h"
#include "ui/components/style.h"
#include "ui/shell/auth_wrapper.h"
#include "util/service_error.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QTimer>

namespace velmora::ui {

MyApp::MyApp(QWidget* parent)
    : QMainWindow(parent)
    , m_auth(std::make_unique<AuthProvider>())
{
    setObjectName(QStringLiteral("myApp"));
    setWindowTitle(QStringLiteral("Rododan de Stock"));
    m_wrapper = new AuthWrapper(*m_auth);
    setCentralWidget(m_wrapper);
    // close() runs first so the closing copy happens through closeEvent before the event loop
    // leaves with code 1.
    connect(m_wrapper, &AuthWrapper::quitRequested, this, [this] {
        close();
        QApplication::exit(1);
    });

    m_autoBackup = new AutoBackup(this);
    m_autoBackupTimer = new QTimer(this);
    m_autoBackupTimer->setObjectName(QStringLiteral("autoBackupTimer"));
    m_autoBackupTimer->setInterval(30000);
    connect(m_autoBackupTimer, &QTimer::timeout, m_autoBackup, &AutoBackup::tick);
    m_autoBackupTimer->start();
}

void MyApp::closeEvent(QCloseEvent* event)
{
    // The flag makes the closing copy run once, even when several close events arrive.
    if (!m_closingCopyDone) {
        m_closingCopyDone = true;
        m_autoBackupTimer->stop();
        // runAtClosing blocks the event loop, so the wait cursor shows for its whole run.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_autoBackup->runAtClosing();
        QApplication::restoreOverrideCursor();
    }
    QMainWindow::closeEvent(event);
}

MyApp::~MyApp()
{
    // The screens observe the session state: they go first.
    delete takeCentralWidget();
}

void MyApp::initializeSession()
{
    // An exception from initialize is caught and shown on the wrapper's error screen instead of
    // leaving this method.
    try {
        m_auth->initialize();
    } catch (const std::exception& e) {
        m_wrapper->showError(errorMessage(e));
    }
}

void MyApp::start(const startup::Outcome& outcome)
{
    if (!outcome.ready) {
        m_wrapper->showError(outcome.message);
        return;
    }
    initializeSession();
    // Without a reset the session is enough. After a reset, a modal warning follows initialisation
    // and blocks until OK is pressed.
    if (!outcome.reset)
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Base de données réinitialisée"), startup::resetNotice(outcome.keptCopy),
        QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("resetNotice"));
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    // Selectable text lets the user copy where the old file was kept.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

void MyApp::applyTheme(QApplication& app) { style::apply(app); }

} // namespace velmora::ui
