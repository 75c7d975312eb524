// velmora-screenshots <folder>: shows each finished screen at 1366 x 768 on a demo database
// in a temporary folder and writes one PNG per screen into <folder>, the printed statistics
// report, profitability analysis and expense list as PDFs and PNG pages, the six sample documents as PDF and PNG pages (with the
// gradient header and with a header image), and a sample export of the demo sales in each format (ventes.xlsx, ventes.csv).

#include "accounts/auth_provider.h"
#include "accounts/auth_service.h"
#include "accounts/user_db.h"
#include "backups/backup_config.h"
#include "backups/backup_service.h"
#include "backups/backup_status.h"
#include "backups/local_backup.h"
#include "catalogue/catalogue_service.h"
#include "catalogue/categorie_db.h"
#include "catalogue/fournisseur_db.h"
#include "catalogue/produit_db.h"
#include "catalogue/stock_db.h"
#include "database/database_service.h"
#include "documents/export_service.h"
#include "documents/print_module.h"
#include "documents/samples.h"
#include "expenses/depense_db.h"
#include "expenses/depense_rules.h"
#include "reporting/rentabilite_analyse.h"
#include "reporting/statistiques.h"
#include "requests/demande_db.h"
#include "sales/client_db.h"
#include "sales/sales_service.h"
#include "sales/vente_db.h"
#include "sales/vente_recording.h"
#include "settings/boutique_db.h"
#include "settings/boutique_images.h"
#include "shell/startup.h"
#include "ui/accounts/users_page.h"
#include "ui/components/autocomplete_field.h"
#include "ui/components/column_chart.h"
#include "ui/components/custom_dialog.h"
#include "ui/components/drop_down.h"
#include "ui/components/kpi_card.h"
#include "ui/components/period_selector.h"
#include "ui/reporting/dashboard_page.h"
#include "ui/reporting/rentabilite_page.h"
#include "ui/reporting/statistiques_page.h"
#include "ui/requests/demande_form_dialog.h"
#include "ui/requests/demande_line_block.h"
#include "ui/requests/demande_management.h"
#include "ui/sales/client_management.h"
#include "ui/sales/cloture_page.h"
#include "ui/sales/paiement_form_dialog.h"
#include "ui/sales/paiement_management.h"
#include "ui/sales/vente_comptoire_page.h"
#include "ui/sales/vente_management.h"
#include "ui/settings/settings_export_tab.h"
#include "ui/settings/settings_page.h"
#include "ui/shell/admin_module.h"
#include "ui/shell/auth_wrapper.h"
#include "ui/shell/header_component.h"
#include "ui/shell/main_module.h"
#include "ui/shell/my_app.h"
#include "ui/shell/sidebar_component.h"
#include "ui/ui_setup.h"
#include "ui/updates/update_progress_dialog.h"
#include "updates/update_info.h"
#include "updates/update_progress.h"
#include "util/clock.h"
#include "util/format.h"
#include "util/log.h"
#include "util/paths.h"
#include "util/settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

using namespace velmora;

namespace {

// The custom period of the screenshots and printed reports: the last thirty days.
reporting::Period lastThirtyDays()
{
    // Both ends are inclusive: today minus 29 days through today makes thirty days. The dates come
    // from the clock that main pins, so each run reports the same period.
    const QDate today = Clock::now().date();
    return { today.addDays(-29), today };
}

// One window on the demo database, driven the way a person would.
class Session {
public:
    // Each Session builds a new application window. The 1366 x 768 size is set before show(), so
    // the first layout already has the size of every picture.
    Session()
    {
        m_app = std::make_unique<ui::MyApp>();
        m_app->resize(1366, 768);
        m_app->show();
        m_app->initializeSession();
    }
    // A user still logged in is logged out before m_app destroys the window at the end of each
    // shot.
    ~Session()
    {
        if (m_app->auth().isLoggedIn())
            m_app->auth().logout();
    }

    ui::MyApp& app() { return *m_app; }

    // Runs a nested event loop that a one-shot timer quits. Layouts, paints, queued signals and
    // other timers, such as the onNextModal poll, all run during the pause. Because it is static,
    // code that holds no Session can use it too.
    static void wait(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    void loginAsAdmin()
    {
        // Uses Settings::defaultAdminPassword(), so a value stored under its key in the temporary
        // preferences also changes what is typed here.
        m_app->auth().login(QStringLiteral("admin"), Settings::defaultAdminPassword());
        // The 100 ms let the window react to the login before the next step looks for its main
        // module.
        wait(100);
    }

    // Clicks the sidebar entry with that title.
    void select(const QString& title)
    {
        // mainModule() is null while nobody is logged in. select() then clicks nothing, but the
        // shot still goes on.
        ui::MainModule* main = m_app->wrapper()->mainModule();
        if (!main)
            return;
        // Titles are compared exactly, accents and case included. Every matching entry is clicked,
        // and a title with no entry clicks nothing.
        for (ui::SidebarItem* item : main->adminModule()->sidebar()->items())
            if (item->onglet().title == title)
                item->click();
        // 300 ms for the chosen screen to load and paint before the next step.
        wait(300);
    }

    // Clicks the button of the window with that object name.
    void click(const QString& name)
    {
        // findChild() searches the whole widget tree under the window and takes the first button
        // with that object name. A missing button is skipped silently, and the picture then shows
        // whatever is on screen.
        if (auto* button = m_app->findChild<QAbstractButton*>(name))
            button->click();
        wait(300);
    }

    // Scrolls the shown screen's page to the end (the lower sections of a long page).
    void scrollToEnd()
    {
        ui::MainModule* main = m_app->wrapper()->mainModule();
        // Nothing moves while logged out or when no screen is shown.
        if (!main || !main->adminModule()->currentScreen())
            return;
        // Only scroll areas whose object name ends in Scroll are moved, so scrolled lists and
        // tables inside the page keep their position. Each one goes to its scrollbar's maximum.
        for (auto* area : main->adminModule()->currentScreen()->findChildren<QScrollArea*>())
            if (area->objectName().endsWith(QLatin1String("Scroll")))
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        wait(100);
    }

    ui::HeaderComponent* header()
    {
        ui::MainModule* main = m_app->wrapper()->mainModule();
        // Null while logged out; the update shots check it before use.
        return main ? main->adminModule()->header() : nullptr;
    }

    bool save(const QString& path)
    {
        // 50 ms for pending paints before the picture is taken.
        wait(50);
        // A dialog covers the whole window with its own picture of it: grab the dialog then.
        QWidget* modal = QApplication::activeModalWidget();
        // With no visible modal dialog, the main window itself is grabbed; grab() renders the
        // widget into a pixmap without needing a real screen.
        QWidget* target = modal && modal->isVisible() ? modal : static_cast<QWidget*>(m_app.get());
        return target->grab().save(path, "PNG");
    }

    // The screen of that type shown in the layout, or nullptr.
    template <typename Screen> Screen* screen() { return m_app->findChild<Screen*>(); }

    // Runs action on the next modal dialog once it is on screen (call before opening it).
    static void onNextModal(std::function<void(QWidget*)> action)
    {
        // The modal dialog already active when this is called is remembered, so only a dialog
        // opened afterwards triggers the action. The QPointer turns null if that earlier dialog is
        // deleted in the meantime.
        QPointer<QWidget> before = QApplication::activeModalWidget();
        // The poll timer is owned by qApp and checks every 20 ms. Its slot runs inside whatever
        // event loop is active at the time, including a dialog's own modal loop.
        auto* poll = new QTimer(qApp);
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, qApp, [poll, before, action = std::move(action)] {
            QWidget* modal = QApplication::activeModalWidget();
            // Waits for a visible modal dialog other than the remembered one; a dialog not yet
            // shown is left for a later tick.
            if (!modal || modal == before || !modal->isVisible())
                return;
            // Stopped before the action runs, so the next tick cannot enter the action a second
            // time while it is still running.
            poll->stop();
            poll->deleteLater();
            const auto run = action; // the timer and this slot go while run() waits in its dialogs
            // 400 ms for the new dialog to lay out and paint before the action grabs or drives it.
            wait(400);
            run(modal);
        });
        poll->start();
    }

    // Waits until done() holds, at most timeoutMs.
    static bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000)
    {
        // Polls every 50 ms; with the 10000 ms default that is at most 200 pauses. The final
        // done() decides the result, so a condition met on the last check still returns true.
        for (int waited = 0; !done() && waited < timeoutMs; waited += 50)
            wait(50);
        return done();
    }

    // Writes the dialog (which covers the window) and closes it.
    static bool saveModal(QWidget* dialog, const QString& path)
    {
        // The dialog is grabbed before close() hides it. Closing also ends its modal loop, so the
        // code that opened it carries on.
        const bool ok = dialog->grab().save(path, "PNG");
        dialog->close();
        return ok;
    }

private:
    std::unique_ptr<ui::MyApp> m_app;
};

// A real backup server on a free loopback port, with one account and a few backups of the demo
// shop, for the backup screen.
class BackupServer {
public:
    // Runs at program exit, because the single instance is a function-local static. terminate()
    // asks the server to stop, and the wait is capped at 5 seconds.
    ~BackupServer()
    {
        if (m_process.state() == QProcess::Running) {
            m_process.terminate();
            m_process.waitForFinished(5000);
        }
    }

    // Starts the server (once), opens a session and sends the backups; false when impossible.
    bool signIn()
    {
        // A token already held means an earlier shot went through this, so the server is not
        // started again and the backups are not sent twice.
        if (BackupConfig::hasToken())
            return true;
        if (!start())
            return false;
        // The calls below answer through callbacks that write into these locals by reference. Each
        // call is awaited before the next step, so the locals outlive every answer that arrives in
        // time.
        std::optional<QJsonObject> session;
        bool answered = false;
        QObject context;
        // context is the object passed with each call, and it lives until this function returns.
        BackupService::authenticateUser(kUser, kPassword, &context, [&](std::optional<QJsonObject> s) {
            session = std::move(s);
            answered = true;
        });
        waitUntil(answered);
        // No session after the wait, whether refused or unanswered within 30 s, gives false with
        // nothing sent.
        if (!session)
            return false;
        // Three backups, sent one after another. A null description becomes std::nullopt, so the
        // second backup goes without one.
        const char* const names[][2] = { { "Backup_20261201_0900", "Avant l'inventaire de fin d'année" },
            { "Backup_20261208_1830", nullptr }, { "Backup_20261215_1000", "Sauvegarde hebdomadaire" } };
        for (const auto& [name, description] : names) {
            bool sent = false;
            // Any answer counts as sent, success or not; the result of each backup is not
            // examined.
            BackupService::createBackup(QString::fromUtf8(name),
                description ? std::optional<QString>(QString::fromUtf8(description)) : std::nullopt, &context,
                [&](const BackupResult&) { sent = true; });
            waitUntil(sent);
        }
        return true;
    }

private:
    // The same account name and password serve to create the account on the server and to log in
    // to it.
    static inline const QString kUser = QStringLiteral("boutique");
    static inline const QString kPassword = QStringLiteral("demo-sauvegarde-2026");

    // Takes the flag by reference so it sees the value a callback sets during Session::wait(). It
    // gives up after 30 s without saying so, leaving callers to test their own results.
    static void waitUntil(const bool& flag)
    {
        QElapsedTimer clock;
        clock.start();
        while (!flag && clock.elapsed() < 30000)
            Session::wait(20);
    }

    bool start()
    {
        // The server program's path comes from the build through the VELMORA_SERVER_EXECUTABLE
        // macro. Its data goes into this object's temporary folder.
        const QString server = QStringLiteral(VELMORA_SERVER_EXECUTABLE);
        const QString data = m_dir.path();
        QProcess add;
        // The user add command reads the password from standard input. It is written with a final
        // newline, then the write channel is closed so the command reaches the end of its input.
        add.start(server, { QStringLiteral("user"), QStringLiteral("add"), kUser, QStringLiteral("--data"), data });
        add.write(kPassword.toUtf8() + '\n');
        add.closeWriteChannel();
        // A command that does not finish within 30 s, or exits with a non-zero status, means no
        // account, so the server is not started.
        if (!add.waitForFinished(30000) || add.exitCode() != 0)
            return false;
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // Server output, standard error included, goes to a log in the data folder. Reading that
        // log back below is how the listening address is learnt.
        m_process.setStandardOutputFile(data + QStringLiteral("/server.log"));
#ifdef Q_OS_LINUX
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); }); // gone with the tool
#endif
        // Port 0 leaves the choice of port to the server; the port it picked is read from its log.
        m_process.start(
            server, { QStringLiteral("serve"), QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), data });
        static const QRegularExpression address(QStringLiteral("http://127\\.0\\.0\\.1:(\\d+)/api"));
        QElapsedTimer clock;
        clock.start();
        // Rereads the whole log every 50 ms for up to 20 s, and stops early if the server exits
        // before printing an address.
        while (clock.elapsed() < 20000 && m_process.state() != QProcess::NotRunning) {
            Session::wait(50);
            QFile log(data + QStringLiteral("/server.log"));
            if (log.open(QIODevice::ReadOnly)) {
                const QRegularExpressionMatch match = address.match(QString::fromUtf8(log.readAll()));
                if (match.hasMatch()) {
                    // The address goes into the key that Settings::serverBaseUrl() reads, synced
                    // at once, so every later read in this run gives this server's address.
                    Settings::setValue(QLatin1String(Settings::kServerBaseUrl),
                        QStringLiteral("http://127.0.0.1:%1/api").arg(match.captured(1)));
                    return true;
                }
            }
        }
        // A timeout or an early exit gives false; a server still running is then stopped by the
        // destructor.
        return false;
    }

    // Declared before m_process, so the process object is destroyed before the folder holding its
    // data and log is removed.
    QTemporaryDir m_dir;
    QProcess m_process;
};

// One server serves every shot. It is started on the first sign-in and kept until the program
// ends.
BackupServer& backupServer()
{
    static BackupServer server;
    return server;
}

// One picture. file is its name inside the output folder, and prepare drives a new Session into
// the wanted state. capture, when set, writes the file itself.
struct Shot {
    QString file;
    std::function<void(Session&)> prepare;
    // Writes the PNG itself (a dialog); the window is written when unset.
    std::function<bool(Session&, const QString& path)> capture = {};
};

// Three lines typed into the counter's cart, one of them with a discount.
void fillCart(ui::VenteComptoirePage* page)
{
    // Does nothing without the page.
    if (!page)
        return;
    auto* produit = page->findChild<ui::AutocompleteField*>(QStringLiteral("produitField"));
    auto* quantite = page->findChild<QLineEdit*>(QStringLiteral("quantiteField"));
    auto* reduction = page->findChild<QLineEdit*>(QStringLiteral("reductionField"));
    // Each line gives a position among the product field's options, a quantity and a discount. The
    // values are typed as text into the fields, then addToCart() takes them in.
    const struct {
        int produit;
        const char* quantite;
        const char* reduction;
    } lines[] = { { 2, "2", "0" }, { 0, "12", "5" }, { 4, "3", "0" } };
    for (const auto& line : lines) {
        produit->select(line.produit);
        quantite->setText(QString::fromLatin1(line.quantite));
        reduction->setText(QString::fromLatin1(line.reduction));
        page->addToCart();
    }
    Session::wait(100);
}

// The cart above with a round amount handed over, more than its total: the change shows.
void handOverMore(ui::VenteComptoirePage* page)
{
    fillCart(page);
    if (!page)
        return;
    // The next multiple of 5000 strictly above the total: 12300 gives floor(2.46) + 1 = 3, so
    // 15000. A total of exactly 15000 gives 20000, so change always shows.
    const double total = page->cart().total();
    const double handed = (std::floor(total / 5000) + 1) * 5000;
    // The amount is formatted as a whole number with grouped thousands before it is typed.
    if (auto* montant = page->findChild<QLineEdit*>(QStringLiteral("montantField")))
        montant->setText(format::groupThousands(format::whole(handed)));
    Session::wait(100);
}

// The profile of the first client of the register, in its dialog.
void openFirstProfile(Session& s)
{
    s.loginAsAdmin();
    s.select(QStringLiteral("Clients"));
    if (auto* screen = s.app().findChild<ui::ClientManagement*>()) {
        // The first client in the screen's shown order; with no client shown, no profile opens.
        const QList<Client> clients = screen->shownClients();
        if (!clients.isEmpty())
            screen->showProfile(clients.first());
    }
    Session::wait(300);
}

// A row action of the first sale of the register (details, edit).
void openFirstVente(Session& s, const QString& action)
{
    s.loginAsAdmin();
    s.select(QStringLiteral("Ventes"));
    // The action name goes to the table's row action for the first row; an empty table opens
    // nothing.
    if (auto* screen = s.app().findChild<ui::VenteManagement*>())
        if (screen->table() && screen->table()->rowCount() > 0)
            screen->table()->trigger(0, action);
    Session::wait(300);
}

// The requests screen, with the details of its first request open when details is true.
void openDemandes(Session& s, bool details)
{
    s.loginAsAdmin();
    s.select(QStringLiteral("Demandes"));
    auto* screen = s.app().findChild<ui::DemandeManagement*>();
    // The details need the flag, the screen and at least one shown row; the first row is taken in
    // display order.
    if (details && screen && screen->shownCount() > 0)
        screen->showDemandeDetails(screen->shownRow(0).demande);
    Session::wait(300);
}

// The settings screen on the given tab.
ui::SettingsPage* openSettings(Session& s, int tab)
{
    s.loginAsAdmin();
    s.select(QStringLiteral("Paramètres"));
    // Callers pass tab positions 0 to 4. Without the page, no tab is chosen and nullptr is
    // returned.
    ui::SettingsPage* page = s.screen<ui::SettingsPage>();
    if (page)
        page->tabBar()->setCurrentIndex(tab);
    Session::wait(200);
    return page;
}

// The automatic backups of the demo shop: two copies in the default folder, and the status either
// recent or red after a removed key.
void prepareAutoBackups(bool alert)
{
    // Loads the saved automatic-backup settings, turns on the daily copy at 18:30 and saves them.
    // They stay in the shared temporary preferences for every later shot.
    AutoBackupSettings settings = AutoBackupSettings::load();
    settings.daily = true;
    settings.dailyTime = QTime(18, 30);
    settings.save();
    QDir().mkpath(settings.folder);
    // The copies are taken of the database file the service has open.
    const QString database = DatabaseService().database().databaseName();
    const QDateTime now = Clock::now();
    // Copies dated two days and one day before today, both at 18:30, each passed the configured
    // keep count.
    for (int days : { 2, 1 })
        LocalBackup::takeCopy(database, settings.folder, QDateTime(now.date().addDays(-days), QTime(18, 30)), settings.keep);
    // The alert case first records an old success nine days back in a folder other than the
    // configured one, then a failure an hour ago, so the failure is the latest entry.
    if (alert) {
        BackupStatus::recordSuccess(now.addDays(-9), QStringLiteral("E:/Sauvegardes"));
        BackupStatus::recordFailure(
            now.addSecs(-3600), QStringLiteral("dossier introuvable: E:/Sauvegardes (clé USB retirée ou dossier supprimé ?)"));
    } else {
        // The normal case records yesterday's 18:30 copy in the configured folder, written with
        // the platform's separators.
        BackupStatus::recordSuccess(QDateTime(now.date().addDays(-1), QTime(18, 30)), QDir::toNativeSeparators(settings.folder));
    }
}

// Writes the modal dialog that prepare left open.
bool saveShownModal(Session&, const QString& path)
{
    // 400 ms for the dialog that prepare left open to finish painting; with no modal dialog the
    // shot fails.
    Session::wait(400);
    QWidget* dialog = QApplication::activeModalWidget();
    return dialog && Session::saveModal(dialog, path);
}

// One line per screen.
const QList<Shot>& shots()
{
    // Built once and run in list order, each shot on its own Session. The database, the
    // preferences and the backup server are shared, so a shot sees what earlier ones left, such as
    // the backup token once signIn() has succeeded.
    static const QList<Shot> all {
        { QStringLiteral("login.png"), [](Session&) { Session::wait(2200); } },
        { QStringLiteral("main_layout.png"), [](Session& s) { s.loginAsAdmin(); } },
        { QStringLiteral("depenses.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Dépenses"));
            } },
        { QStringLiteral("depenses_filtres.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Dépenses"));
                s.click(QStringLiteral("advancedFiltersButton"));
                Session::wait(400);
            } },
        { QStringLiteral("depense_form.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Dépenses"));
                s.click(QStringLiteral("addDepenseButton"));
            } },
        { QStringLiteral("produits.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Produits"));
            } },
        { QStringLiteral("produit_formulaire.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Produits"));
                s.click(QStringLiteral("addProduitButton"));
            } },
        { QStringLiteral("etiquettes_choix.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Produits"));
                s.click(QStringLiteral("etiquettesButton"));
            } },
        { QStringLiteral("stock.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Stock"));
            } },
        { QStringLiteral("categories.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Catégories"));
            } },
        { QStringLiteral("fournisseurs.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Fournisseurs"));
            } },
        // Without a backup-server session the screen asks for one.
        { QStringLiteral("backups_login.png"),
            [](Session& s) {
                // Comes before any sign-in to the backup server, so no token is held yet.
                s.loginAsAdmin();
                s.select(QStringLiteral("Backups"));
                Session::wait(400);
            } },
        { QStringLiteral("backups.png"),
            [](Session& s) {
                // When the server cannot be set up, the shot is written without logging in.
                if (!backupServer().signIn())
                    return;
                s.loginAsAdmin();
                s.select(QStringLiteral("Backups"));
                // 1.5 s for the screen to get its answers from the server before the grab.
                Session::wait(1500);
            } },
        // The dashboard with the backup card reading the demo server's statistics.
        { QStringLiteral("dashboard.png"),
            [](Session& s) {
                // The result is ignored; without the server the dashboard is captured all the
                // same.
                backupServer().signIn();
                s.loginAsAdmin();
                s.select(QStringLiteral("Dashboard"));
                Session::wait(1000);
            } },
        { QStringLiteral("dashboard_fin.png"),
            [](Session& s) {
                backupServer().signIn();
                s.loginAsAdmin();
                s.select(QStringLiteral("Dashboard"));
                Session::wait(1000);
                // The same dashboard, scrolled down to its lower sections.
                s.scrollToEnd();
            } },
        { QStringLiteral("parametres_a_propos.png"), [](Session& s) { openSettings(s, 0); } },
        { QStringLiteral("parametres_sauvegardes.png"),
            [](Session& s) {
                // The automatic backups are prepared before the settings screen is opened.
                prepareAutoBackups(false);
                openSettings(s, 3);
            } },
        { QStringLiteral("restauration_copie_locale.png"),
            [](Session& s) {
                prepareAutoBackups(false);
                openSettings(s, 3);
                // The button's dialog gets 600 ms more before it is grabbed.
                s.click(QStringLiteral("restoreLocalCopyButton"));
                Session::wait(600);
            } },
        { QStringLiteral("dashboard_sauvegarde_ok.png"),
            [](Session& s) {
                prepareAutoBackups(false);
                s.loginAsAdmin();
                s.select(QStringLiteral("Dashboard"));
                Session::wait(600);
                s.scrollToEnd();
            } },
        { QStringLiteral("dashboard_sauvegarde_alerte.png"),
            [](Session& s) {
                prepareAutoBackups(true);
                s.loginAsAdmin();
                s.select(QStringLiteral("Dashboard"));
                Session::wait(600);
                s.scrollToEnd();
            } },
        { QStringLiteral("parametres_boutique.png"), [](Session& s) { openSettings(s, 1); } },
        { QStringLiteral("parametres_ticket.png"), [](Session& s) { openSettings(s, 4); } },
        { QStringLiteral("parametres_export.png"),
            [](Session& s) {
                if (ui::SettingsPage* page = openSettings(s, 2)) {
                    // Loads the model named ventes into the export tab before the grab.
                    page->exportTab()->loadModelData(QStringLiteral("ventes"));
                    Session::wait(300);
                }
            } },
        { QStringLiteral("boutique_modifier.png"), [](Session& s) { openSettings(s, 1); },
            [](Session& s, const QString& path) {
                bool ok = false;
                bool done = false;
                // The watcher must exist before openEditBoutiqueModal(), so it is already polling
                // while the dialog opens; it writes and closes that dialog.
                Session::onNextModal([&](QWidget* dialog) {
                    ok = Session::saveModal(dialog, path);
                    done = true;
                });
                if (ui::SettingsPage* page = s.screen<ui::SettingsPage>())
                    page->openEditBoutiqueModal();
                // Success needs both the callback to have run within 10 s and its grab to have
                // been written.
                return Session::waitUntil([&] { return done; }) && ok;
            } },
        { QStringLiteral("boutique_modifier_images.png"), [](Session& s) { openSettings(s, 1); },
            [](Session& s, const QString& path) {
                bool ok = false;
                bool done = false;
                Session::onNextModal([&](QWidget* dialog) {
                    // Without a CustomDialog or a section named logoSection, the dialog is written
                    // as it opens.
                    auto* d = qobject_cast<ui::CustomDialog*>(dialog);
                    QWidget* logo = d ? d->findChild<QWidget*>(QStringLiteral("logoSection")) : nullptr;
                    if (logo) {
                        // Scrolls so the top of the logo section sits 50 px below the visible top:
                        // a section at y 620 in the content sets the bar to 570.
                        d->scrollArea()->verticalScrollBar()->setValue(logo->mapTo(d->content(), QPoint(0, 0)).y() - 50);
                        Session::wait(100);
                    }
                    ok = Session::saveModal(dialog, path);
                    done = true;
                });
                if (ui::SettingsPage* page = s.screen<ui::SettingsPage>())
                    page->openEditBoutiqueModal();
                return Session::waitUntil([&] { return done; }) && ok;
            } },
        { QStringLiteral("boutique_couleur.png"), [](Session& s) { openSettings(s, 1); },
            [](Session& s, const QString& path) {
                bool ok = false;
                bool done = false;
                // Two watchers nest. The outer one receives the edit form and registers the inner
                // one while the form is the active modal, so only the colour picker opened next
                // can match it.
                Session::onNextModal([&](QWidget* form) {
                    Session::onNextModal([&](QWidget* picker) { ok = Session::saveModal(picker, path); });
                    for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
                        if (b->objectName() == QLatin1String("pickColorButton"))
                            b->click(); // the picker runs until closed above
                    // Reached once click() returns, that is after the inner watcher has written
                    // and closed the picker.
                    form->close();
                    done = true;
                });
                if (ui::SettingsPage* page = s.screen<ui::SettingsPage>())
                    page->openEditBoutiqueModal();
                // ok is set only by the inner watcher, so a form without the colour button gives a
                // failed shot.
                return Session::waitUntil([&] { return done; }) && ok;
            } },
        { QStringLiteral("statistiques.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Statistiques"));
            } },
        { QStringLiteral("statistiques_fin.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Statistiques"));
                // The statistics, scrolled to their lower sections.
                s.scrollToEnd();
            } },
        // A custom period: the last thirty days, beside the thirty before.
        { QStringLiteral("statistiques_periode.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Statistiques"));
                if (auto* page = s.screen<ui::StatistiquesPage>())
                    page->periodSelector()->setCustom(lastThirtyDays());
                Session::wait(200);
            } },
        { QStringLiteral("rentabilite.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Rentabilité"));
            } },
        { QStringLiteral("rentabilite_periode.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Rentabilité"));
                if (auto* page = s.screen<ui::RentabilitePage>())
                    page->periodSelector()->setCustom(lastThirtyDays());
                Session::wait(200);
            } },
        // The twelve months, the value of the current one shown from the keyboard.
        { QStringLiteral("rentabilite_mois.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Rentabilité"));
                auto* page = s.screen<ui::RentabilitePage>();
                // Both the page and the chart are needed; otherwise the plain screen is captured.
                auto* chart = page ? page->findChild<ui::ColumnChart*>(QStringLiteral("evolutionChart")) : nullptr;
                if (!chart)
                    return;
                QWidget* card = chart->parentWidget();
                // The chart's card is brought to 60 px below the top of the visible area. Its
                // position is measured in the coordinates of the scrolled widget.
                page->scrollArea()->verticalScrollBar()->setValue(card->mapTo(page->scrollArea()->widget(), QPoint()).y() - 60);
                // TabFocusReason gives the chart focus the way the keyboard would, rather than by
                // a click.
                chart->setFocus(Qt::TabFocusReason);
                Session::wait(200);
            } },
        // "Créances clients" opens the payments of the sales still owed.
        { QStringLiteral("paiements_non_soldees.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Dashboard"));
                Session::wait(300);
                // The card's signal is emitted directly, in place of a click on it.
                if (auto* page = s.screen<ui::DashboardPage>())
                    Q_EMIT page->creancesCard()->activated();
                Session::wait(400);
            } },
        { QStringLiteral("rentabilite_fin.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Rentabilité"));
                s.scrollToEnd();
            } },
        { QStringLiteral("mise_a_jour_offre.png"),
            [](Session& s) {
                s.loginAsAdmin();
                if (!s.header())
                    return;
                // An offer built by hand, with nothing checked or downloaded. offerUpdate() leaves
                // its dialog open for saveShownModal to write.
                UpdateInfo info;
                info.version = QStringLiteral("2.1.0");
                info.build = 42;
                info.downloadUrl = QUrl(QStringLiteral("http://localhost:8000/api/updates/windows/velmora-setup-2.1.0.exe"));
                info.changelogUrl = QUrl(QStringLiteral("https://velmora.example/notes/2.1.0"));
                s.header()->offerUpdate(info);
            },
            saveShownModal },
        { QStringLiteral("mise_a_jour_telechargement.png"),
            [](Session& s) {
                s.loginAsAdmin();
                // Parented to the window and deleted on close, so the close() in saveModal() frees
                // it. open() shows it modal without blocking, so prepare returns.
                auto* dialog = new ui::UpdateProgressDialog(
                    &s.app(), QStringLiteral("Mise à jour 2.1.0"), QStringLiteral("Téléchargement en cours..."));
                dialog->setAttribute(Qt::WA_DeleteOnClose);
                dialog->setCancellable();
                dialog->open();
                // The bar and its status text come from the same fraction, 0.42.
                dialog->setFraction(0.42);
                dialog->setStatus(update_progress::text(0.42));
            },
            saveShownModal },
        { QStringLiteral("mise_a_jour_paquet.png"),
            [](Session& s) {
                s.loginAsAdmin();
                if (!s.header())
                    return;
                UpdateInfo info;
                info.version = QStringLiteral("2.1.0");
                info.build = 42;
                // Shows the package-ready dialog for a build described only by this hand-made
                // UpdateInfo, left open for saveShownModal.
                s.header()->showPackageReady(info,
                    QStringLiteral("/home/caisse/.local/share/Velmora/Velmora/velmora_updates/velmora_2.1.0-42_amd64.deb"), true);
            },
            saveShownModal },
        { QStringLiteral("utilisateurs.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Utilisateurs"));
            } },
        { QStringLiteral("utilisateur_formulaire.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Utilisateurs"));
                // The account comes from seedDemo, and the optional returned by the lookup is
                // passed on as it is.
                if (auto* page = s.app().findChild<ui::UsersPage*>())
                    page->showUserDialog(UserDB().getUserByUsername(QStringLiteral("fatim")));
                Session::wait(300);
            } },
        { QStringLiteral("utilisateur_details.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Utilisateurs"));
                // Relies on seedDemo having created this account.
                if (auto* page = s.app().findChild<ui::UsersPage*>())
                    page->showUserDetails(*UserDB().getUserByUsername(QStringLiteral("issa")));
                Session::wait(300);
            } },
        { QStringLiteral("profil_mot_de_passe.png"),
            [](Session& s) {
                s.loginAsAdmin();
                // The banner is found by object name and clicked as a button.
                if (auto* banner = s.app().findChild<QWidget*>(QStringLiteral("initialPasswordButton")))
                    static_cast<QAbstractButton*>(banner)->click();
                Session::wait(300);
            } },
        { QStringLiteral("profil.png"),
            [](Session& s) {
                s.loginAsAdmin();
                if (ui::MainModule* main = s.app().wrapper()->mainModule())
                    main->openProfile();
                Session::wait(300);
            } },
        { QStringLiteral("profil_statistiques.png"),
            [](Session& s) {
                s.loginAsAdmin();
                if (ui::MainModule* main = s.app().wrapper()->mainModule())
                    main->openProfile();
                Session::wait(300);
                // The profile has its own scroll area, moved to the end to show its lower part.
                if (auto* area = s.app().findChild<QScrollArea*>(QStringLiteral("profileScroll")))
                    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
                Session::wait(100);
            } },
        { QStringLiteral("vente_comptoir.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Vente comptoir"));
            } },
        { QStringLiteral("vente_comptoir_panier.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Vente comptoir"));
                fillCart(s.app().findChild<ui::VenteComptoirePage*>());
            } },
        { QStringLiteral("vente_comptoir_monnaie.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Vente comptoir"));
                handOverMore(s.app().findChild<ui::VenteComptoirePage*>());
            } },
        { QStringLiteral("cloture_caisse.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Clôture de caisse"));
                Session::wait(300);
                auto* page = s.app().findChild<ui::CloturePage*>();
                // Needs the page and its computed state. The counted cash is typed 500 below the
                // expected amount, so the closing shows a shortfall of 500.
                if (page && page->etat()) {
                    if (auto* compte = page->findChild<QLineEdit*>(QStringLiteral("clotureCompte")))
                        compte->setText(format::groupThousands(format::whole(page->etat()->figures.attendu - 500)));
                }
                Session::wait(100);
            } },
        { QStringLiteral("clients.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Clients"));
            } },
        { QStringLiteral("demandes.png"), [](Session& s) { openDemandes(s, false); } },
        { QStringLiteral("demande_details.png"), [](Session& s) { openDemandes(s, true); } },
        { QStringLiteral("demande_nouvelle.png"),
            [](Session& s) {
                openDemandes(s, false);
                // std::nullopt opens the form for a new request.
                if (auto* screen = s.app().findChild<ui::DemandeManagement*>())
                    screen->showDemandeDialog(std::nullopt);
                Session::wait(300);
                if (auto* form = qobject_cast<ui::DemandeFormDialog*>(QApplication::activeModalWidget())) {
                    // One more product line is added, then two blocks are filled. The first keeps
                    // its product; the second takes the product at position 2 and a price with
                    // decimals.
                    form->addProduitRow();
                    const auto blocks = form->lineBlocks();
                    blocks.at(0)->quantiteField()->setText(QStringLiteral("2"));
                    blocks.at(0)->prixField()->setText(QStringLiteral("1500"));
                    blocks.at(1)->produitField()->setCurrentIndex(2);
                    blocks.at(1)->quantiteField()->setText(QStringLiteral("3"));
                    blocks.at(1)->prixField()->setText(QStringLiteral("2000.5"));
                    Session::wait(100);
                    // Every scroll area of the form goes to its end so the filled lines show.
                    for (auto* area : form->findChildren<QScrollArea*>())
                        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
                }
            } },
        { QStringLiteral("demande_modifier.png"),
            [](Session& s) {
                openDemandes(s, false);
                auto* screen = s.app().findChild<ui::DemandeManagement*>();
                if (screen && screen->shownCount() > 0)
                    screen->showDemandeDialog(screen->shownRow(0).demande);
                Session::wait(300);
            } },
        { QStringLiteral("client_profil.png"), [](Session& s) { openFirstProfile(s); } },
        { QStringLiteral("ventes.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Ventes"));
            } },
        { QStringLiteral("vente_details.png"), [](Session& s) { openFirstVente(s, QStringLiteral("details")); } },
        { QStringLiteral("paiements.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Paiements"));
            } },
        { QStringLiteral("paiement_details.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Paiements"));
                if (auto* screen = s.app().findChild<ui::PaiementManagement*>())
                    if (screen->shownCount() > 0)
                        screen->showDetails(0);
                Session::wait(300);
            } },
        { QStringLiteral("paiement_nouveau.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Paiements"));
                if (auto* button = s.app().findChild<QPushButton*>(QStringLiteral("addPaiementButton")))
                    button->click();
                Session::wait(200);
                if (auto* form = qobject_cast<ui::PaiementFormDialog*>(QApplication::activeModalWidget())) {
                    // The first open sale returned is chosen in the form; when none comes back,
                    // the form stays empty.
                    const QList<sales::SaleBalance> open = sales::loadOpenSales(QString(), 0, 1);
                    if (!open.isEmpty())
                        form->chooseVente(open.first().venteId);
                }
                Session::wait(200);
            } },
        { QStringLiteral("paiement_choix_vente.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Paiements"));
                if (auto* button = s.app().findChild<QPushButton*>(QStringLiteral("addPaiementButton")))
                    button->click();
                Session::wait(200);
                // pickVente() opens the form's chooser of sales for the picture.
                if (auto* form = qobject_cast<ui::PaiementFormDialog*>(QApplication::activeModalWidget()))
                    form->pickVente();
                Session::wait(300);
            } },
        { QStringLiteral("vente_modifier.png"), [](Session& s) { openFirstVente(s, QStringLiteral("edit")); } },
        { QStringLiteral("vente_nouvelle.png"),
            [](Session& s) {
                s.loginAsAdmin();
                s.select(QStringLiteral("Ventes"));
                if (auto* button = s.app().findChild<QPushButton*>(QStringLiteral("addVenteButton")))
                    button->click();
                Session::wait(300);
            } },
        { QStringLiteral("client_profil_ventes.png"),
            [](Session& s) {
                openFirstProfile(s);
                // The profile dialog is the active modal one, and its tab at position 1 is
                // selected.
                if (auto* tabs = QApplication::activeModalWidget()
                        ? QApplication::activeModalWidget()->findChild<QTabWidget*>(QStringLiteral("profileTabs"))
                        : nullptr)
                    tabs->setCurrentIndex(1);
            } },
    };
    return all;
}

// A few counter sales with their payments, some still open, and a client without contact.
qint64& receiptSale()
{
    // Set by seedCounterSales() to the id of the receipt's sale and read by writeReportDocuments()
    // for the tickets; it is 0 until then.
    static qint64 id = 0;
    return id;
}

void seedCounterSales()
{
    // A client with an address but no email or telephone, created before the lists are loaded so
    // it is among the clients below.
    Client issa;
    issa.nom = QStringLiteral("Issa Kaboré");
    issa.email = QString();
    issa.telephone = QString();
    issa.adresse = QStringLiteral("Bobo-Dioulasso");
    issa.createdAt = Clock::now().addDays(-3);
    ClientDB().create(issa);
    const QList<Produit> produits = ProduitDB().getAllProduits();
    const QList<Client> clients = ClientDB().getAllClients();
    // Each sale gives a client position, a product position, a quantity, the amount paid, the days
    // ago and a payment note. A paid amount of 0 records no payment at all.
    const struct {
        int client;
        int produit;
        qint64 quantite;
        double paid;
        int daysAgo;
        const char* note;
    } sales[] = { { 0, 2, 2, 35000, 40, "Paiement Espèces" }, { 0, 0, 24, 5000, 6, "Paiement Mobile Money" },
        { 0, 4, 10, 0, 2, "" }, { 1, 5, 48, 16800, 1, "Paiement Virement" }, { 0, 1, 2, 1000, 0, "Paiement Espèces • livré" } };
    for (const auto& x : sales) {
        const Produit& p = produits.at(x.produit);
        sales::NewVente v;
        const QDateTime date = Clock::now().addDays(-x.daysAgo);
        // No discount here: the line total and the sale total are both quantity × price.
        const double total = double(x.quantite) * p.prix;
        // The sale's date is passed both as a date and as milliseconds.
        v.vente = Vente { std::nullopt, *clients.at(x.client).id, date, total, date.toMSecsSinceEpoch(), std::nullopt };
        v.details << VenteDetail { std::nullopt, 0, *p.id, x.quantite, p.prix, total };
        if (x.paid > 0)
            v.payment = Payment { std::nullopt, 0, x.paid, date.toMSecsSinceEpoch(), std::nullopt, QString::fromUtf8(x.note) };
        // recordVente() receives the sale, its line and its optional payment together.
        sales::recordVente(v);
    }
    // The receipt's sale: this morning at the counter, two lines (one discounted), cash handed over.
    const Produit& riz = produits.at(0);
    const Produit& huile = produits.at(2);
    sales::NewVente v;
    const QDateTime date = Clock::now().addSecs(-1800);
    // A 10 % discount on five units: at a price of 1000 the line comes to 5000 − 500 = 4500.
    const double rizTotal = 5 * riz.prix - 0.1 * (5 * riz.prix);
    v.vente = Vente { std::nullopt, *clients.at(1).id, date, rizTotal + 2 * huile.prix, date.toMSecsSinceEpoch(), std::nullopt };
    v.details << VenteDetail { std::nullopt, 0, *riz.id, 5, riz.prix, rizTotal }
              << VenteDetail { std::nullopt, 0, *huile.id, 2, huile.prix, 2 * huile.prix };
    // The cash handed over is the next multiple of 5000 above the total, while the payment is the
    // exact total, so the two differ by the change.
    const double handed = (std::floor(v.vente.total / 5000) + 1) * 5000;
    v.payment
        = Payment { std::nullopt, 0, v.vente.total, date.toMSecsSinceEpoch(), std::nullopt, QStringLiteral("Paiement Espèces") };
    // The till is credited to the admin account when that account exists; otherwise its user id is
    // left as it was.
    if (const std::optional<User> admin = UserDB().getUserByUsername(QStringLiteral("admin")))
        v.caisse.userId = admin->id;
    v.caisse.montantVerse = handed;
    // recordVente() returns the new sale's id, which is kept for the printed tickets.
    receiptSale() = sales::recordVente(v);
}

void seedDemo()
{
    // Every date below derives from the clock that main pins.
    const QDateTime now = Clock::now();
    struct Cat {
        const char* nom;
        const char* description;
    };
    const Cat cats[] = { { "Boissons", "Eaux, jus et sodas" }, { "Alimentation", "Riz, huile, sucre et farine" },
        { "Hygiène", "Savons et produits d'entretien" } };
    // Category ids are kept in creation order, and products refer to them by position.
    QList<qint64> catIds;
    for (const auto& c : cats) {
        Categorie cat;
        cat.nom = QString::fromUtf8(c.nom);
        cat.description = QString::fromUtf8(c.description);
        cat.createdAt = now;
        catIds << CategorieDB().create(cat);
    }
    struct Prod {
        const char* nom;
        double prix;
        qint64 quantite;
        int cat;
        const char* unite;
    };
    // Each product gives a name, price, stock quantity, category position and unit. One product
    // starts with none in stock and another with three.
    const Prod prods[] = { { "Eau minérale 1,5 L", 400, 120, 0, "bouteille" }, { "Jus de bissap", 500, 3, 0, "bouteille" },
        { "Riz parfumé 25 kg", 17500, 14, 1, "sac" }, { "Huile végétale 5 L", 6500, 0, 1, "bidon" },
        { "Sucre en poudre 1 kg", 850, 42, 1, "kg" }, { "Savon de Marseille", 350, 60, 2, "pcs" } };
    for (const auto& p : prods) {
        Produit produit;
        produit.nom = QString::fromUtf8(p.nom);
        produit.description = QString::fromUtf8(p.nom);
        produit.prix = p.prix;
        produit.quantiteEnStock = p.quantite;
        produit.categorieId = catIds[p.cat];
        produit.unite = QString::fromUtf8(p.unite);
        // Products take their creation time in milliseconds, while categories and clients take a
        // date and time.
        produit.createdAt = Clock::nowMs();
        ProduitDB().create(produit);
    }
    const char* clients[][3] = { { "Awa Ouédraogo", "awa@exemple.bf", "+226 70 11 22 33" },
        { "Boutique du Centre", "centre@exemple.bf", "+226 76 45 67 89" } };
    for (const auto& c : clients) {
        Client client;
        client.nom = QString::fromUtf8(c[0]);
        client.email = QString::fromUtf8(c[1]);
        client.telephone = QString::fromUtf8(c[2]);
        client.adresse = QStringLiteral("Ouagadougou");
        client.createdAt = now;
        ClientDB().create(client);
    }
    struct Four {
        const char* nom;
        const char* email;
        const char* telephone;
        const char* adresse;
        int createdDaysAgo;
        int updatedDaysAgo; // -1: never modified
    };
    // Each supplier gives a name, email, telephone, address, days since creation and days since
    // the last change.
    const Four fours[]
        = { { "Grossiste Sahel", "contact@sahel.bf", "+226 25 30 40 50", "Zone industrielle, Ouagadougou", 400, 12 },
              { "Brakina Distribution", "ventes@brakina.bf", "+226 25 31 22 10", "Avenue Kwame Nkrumah, Ouagadougou", 45, 60 },
              { "Savonnerie du Faso", "info@savonnerie.bf", "+226 20 97 11 45", "Secteur 12, Bobo-Dioulasso", 200, -1 } };
    QList<qint64> fourIds;
    for (const auto& x : fours) {
        Fournisseur f;
        f.nom = QString::fromUtf8(x.nom);
        f.email = QString::fromUtf8(x.email);
        f.telephone = QString::fromUtf8(x.telephone);
        f.adresse = QString::fromUtf8(x.adresse);
        f.createdAt = now.addDays(-x.createdDaysAgo);
        if (x.updatedDaysAgo >= 0)
            f.updatedAt = now.addDays(-x.updatedDaysAgo);
        fourIds << FournisseurDB().create(f);
    }
    struct Compte {
        const char* username;
        const char* nomComplet;
        UserRole role;
        bool active;
        int createdDaysAgo;
        int updatedDaysAgo; // -1: never modified
    };
    // Each account gives its fields, an active flag and the same two day counts; one account is
    // inactive and has an empty full name.
    const Compte comptes[] = { { "fatim", "Fatimata Kaboré", UserRole::manager, true, 400, 12 },
        { "issa", "Issa Sawadogo", UserRole::caissier, true, 45, 60 },
        { "mariam", "Mariam Zongo", UserRole::comptable, true, 20, 3 }, { "boureima", "", UserRole::stockiste, false, 200, -1 },
        { "elise", "Élise Compaoré", UserRole::vendeur, true, 5, -1 } };
    for (const auto& c : comptes) {
        const QString username = QString::fromLatin1(c.username);
        // Every demo account gets the same password and an email made from its user name.
        User u = User::createUser(username + QStringLiteral("@boutique.bf"), QString::fromUtf8(c.nomComplet),
            QStringLiteral("motdepasse"), c.role, username);
        u.isActive = c.active;
        u.createdAt = now.addDays(-c.createdDaysAgo);
        const qint64 id = UserDB().create(u);
        // To date a change in the past, the clock is pinned to that day while the same password is
        // stored again. It is then pinned back to the moment main chose.
        if (c.updatedDaysAgo >= 0) {
            Clock::pin(now.addDays(-c.updatedDaysAgo));
            UserDB().updatePassword(id, u.password);
            Clock::pin(now);
        }
    }
    // Purchases: the data layer adds them to the products' stock.
    const QList<Produit> produits = ProduitDB().getAllProduits();
    struct Achat {
        int fournisseur;
        int produit;
        qint64 quantite;
        qint64 prixUnitaire;
        int daysAgo;
    };
    // Each purchase gives a supplier position, a product position, a quantity, a unit price and
    // the days ago.
    const Achat achats[] = { { 1, 0, 48, 250, 20 }, { 0, 2, 10, 15000, 12 }, { 0, 4, 20, 700, 9 }, { 2, 5, 36, 250, 5 },
        { 1, 0, 24, 250, 2 }, { 0, 2, 4, 15500, 1 } };
    for (const auto& a : achats) {
        Stock stock;
        stock.fournisseurId = fourIds[a.fournisseur];
        // A product without an id gives 0.
        stock.produitId = produits[a.produit].id.value_or(0);
        stock.quantite = a.quantite;
        stock.prixUnitaire = a.prixUnitaire;
        stock.dateEntree = now.addDays(-a.daysAgo);
        // The entry date also serves as the creation time, in milliseconds.
        stock.createdAt = stock.dateEntree.toMSecsSinceEpoch();
        StockDB().create(stock);
    }
}

// The shop profile with a drawn logo.
void seedProfile()
{
    QDir().mkpath(BoutiqueImages::folder());
    // The name carries the pinned clock's milliseconds, so every run gives the logo the same name.
    const QString logo = BoutiqueImages::folder() + QStringLiteral("/logo_%1.png").arg(Clock::nowMs());
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block, so it finishes before the image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x00, 0x79, 0x6B));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(8, 8, 240, 240), 48, 48);
        p.setPen(Qt::white);
        QFont font = p.font();
        font.setPixelSize(110);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(8, 8, 240, 240), Qt::AlignCenter, QStringLiteral("WP"));
    }
    image.save(logo, "PNG");
    // The existing shop row is read, changed and written back. The web site is cleared and the tax
    // set to 18.
    Boutique b = BoutiqueDB().getBoutique();
    b.nom = QStringLiteral("Alimentation Wend-Panga");
    b.adresse = QStringLiteral("Avenue Kwame Nkrumah, Ouagadougou");
    b.telephone = QStringLiteral("+226 70 11 22 33");
    b.email = QStringLiteral("contact@wendpanga.bf");
    b.siteWeb.reset();
    b.taxe = 18;
    b.ifu = QStringLiteral("00012345A");
    b.rccm = QStringLiteral("BF-OUA-2024-B-1234");
    b.logoPath = logo;
    BoutiqueDB().upsertBoutique(b);
}

// The demo sales exported in both formats.
bool writeSampleExports(const QString& outDir)
{
    bool ok = true;
    // An exception from either format stops both and is reported. A path is printed only after its
    // file is written.
    try {
        const ExportTable ventes = ExportService::getModelData(QStringLiteral("ventes"));
        for (const auto format : { ExportService::Format::Excel, ExportService::Format::Csv }) {
            const QString path = outDir + QStringLiteral("/ventes.") + ExportService::extension(format);
            ExportService::writeFile(ventes, format, path);
            std::printf("%s\n", qPrintable(path));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Échec de l'export: %s\n", e.what());
        ok = false;
    }
    return ok;
}

// A year of counter sales of the everyday products (two a day lately), and small expenses.
void seedSales()
{
    const QDateTime now = Clock::now();
    const QList<Produit> produits = ProduitDB().getAllProduits();
    const int cycle[] = { 0, 5, 4, 0, 5, 2 }; // eau, savon, sucre, eau, savon, riz
    VenteDB ventes;
    for (int i = 0; i < 70; ++i) {
        // Two a day over the last ten days, then one a week.
        const int daysAgo = i < 20 ? i / 2 : 10 + (i - 20) * 7;
        // The hour is 8 + i % 8 and the minute 15 × (i % 4): i = 5 gives 13:15.
        const QDateTime date = QDateTime(now.date().addDays(-daysAgo), QTime(8 + i % 8, 15 * (i % 4)));
        QList<VenteDetail> lines;
        const Produit& p = produits.at(cycle[i % 6]);
        // Quantities alternate between 1 and 2, and every even sale adds two units of the product
        // at position 0.
        const qint64 quantite = 1 + i % 2;
        lines << VenteDetail { std::nullopt, 0, p.id.value_or(0), quantite, p.prix, double(quantite) * p.prix };
        if (i % 2 == 0) {
            const Produit& eau = produits.at(0);
            lines << VenteDetail { std::nullopt, 0, eau.id.value_or(0), 2, eau.prix, 2 * eau.prix };
        }
        double total = 0;
        for (const VenteDetail& l : lines)
            total += l.total;
        // Client ids 1 and 2 alternate and are used directly as ids. These sales go straight to
        // VenteDB with no payment, then each line gets the new sale's id.
        const qint64 id = ventes.createVente(Vente { std::nullopt, 1 + i % 2, date, total, std::nullopt, std::nullopt });
        for (VenteDetail& l : lines) {
            l.venteId = id;
            ventes.createVenteDetail(l);
        }
    }
    const char* motifs[] = { "Transport des marchandises", "Électricité", "Emballages" };
    for (int i = 0; i < 12; ++i) {
        Depense d;
        // Amounts cycle through 1500, 2000 and 2500 along with the three reasons. One expense
        // falls every 30 days, from 3 days ago back to 333 days ago.
        d.montant = 1500 + 500 * (i % 3);
        d.description = QString::fromUtf8(motifs[i % 3]);
        d.date = now.addDays(-i * 30 - 3);
        d.createdAt = d.date;
        DepenseDB().create(d);
    }
}

// The shop's usual expenses of this month and the last, one of them today.
void seedExpenses()
{
    const QDateTime now = Clock::now();
    struct Expense {
        double montant;
        const char* description;
        int daysAgo;
        int hour;
    };
    const Expense expenses[] = { { 2500, "Transport des marchandises", 0, 8 }, { 75000, "Loyer de la boutique", 14, 9 },
        { 18500, "Facture d'électricité SONABEL", 10, 15 }, { 6000, "Facture d'eau ONEA", 9, 10 },
        { 1500, "Sachets et emballages", 3, 17 }, { 75000, "Loyer de la boutique", 44, 9 },
        { 12000, "Réparation du congélateur", 30, 11 } };
    for (const Expense& e : expenses) {
        Depense d;
        d.montant = e.montant;
        d.description = QString::fromUtf8(e.description);
        // Each expense falls on its day at the given hour, with its creation time equal to that
        // moment.
        d.date = QDateTime(now.date().addDays(-e.daysAgo), QTime(e.hour, 0));
        d.createdAt = d.date;
        DepenseDB().create(d);
    }
}

// Quotes and proformas in every status, one of a client since deleted.
void seedDemandes()
{
    const QDateTime now = Clock::now();
    const QList<Produit> produits = ProduitDB().getAllProduits();
    const QList<Client> clients = ClientDB().getAllClients();
    // Without five products or at least one client, no request is made.
    if (produits.size() < 5 || clients.isEmpty())
        return;
    struct Seed {
        const char* type;
        const char* statut;
        int client; // position in the client list; -1: a deleted client
        int daysAgo;
        const char* observations;
        int validite; // days after the request; 0: none
    };
    const Seed seeds[] = {
        { "devis", "en_attente", 0, 0, "Livraison souhaitée avant la fin du mois", 30 },
        { "proforma", "en_attente", 1, 1, nullptr, 15 },
        { "devis", "approuve", 2, 3, nullptr, 0 },
        { "proforma", "refuse", 0, 6, "Prix jugés trop élevés", 0 },
        { "devis", "converti", 1, 9, nullptr, 0 },
        { "proforma", "en_attente", -1, 12, nullptr, 0 },
        { "devis", "en_attente", 2, 20, nullptr, 10 },
    };
    const DemandeDB db;
    int n = 0;
    for (const Seed& seed : seeds) {
        Demande d;
        // -1 stores client id 9999 as a deleted client's id. Other positions wrap with % over the
        // loaded clients.
        d.clientId = seed.client < 0 ? 9999 : clients.at(seed.client % clients.size()).id.value_or(0);
        d.type = QString::fromLatin1(seed.type);
        d.statut = QString::fromLatin1(seed.statut);
        // Hours 9 to 14 cycle with the request's position.
        d.date = QDateTime(now.date().addDays(-seed.daysAgo), QTime(9 + n % 6, 0));
        if (seed.observations)
            d.observations = QString::fromUtf8(seed.observations);
        // A validity counts days from the request's date and ends at midnight.
        if (seed.validite)
            d.dateValidite = QDateTime(d.date.date().addDays(seed.validite), QTime(0, 0));
        QList<DemandeDetail> lines;
        // Each request gets 2 + n % 3 lines, with product (n + 2k) modulo the product count and
        // quantity 1 + (n + k) % 5. For n = 1 that is product 1 × 2, product 3 × 3 and product 5 ×
        // 4.
        for (int k = 0; k < 2 + n % 3; ++k) {
            const Produit& p = produits.at((n + 2 * k) % produits.size());
            const qint64 q = 1 + (n + k) % 5;
            lines << DemandeDetail { std::nullopt, 0, p.id.value_or(0), q, p.prix, double(q) * p.prix, std::nullopt };
            d.total += double(q) * p.prix;
        }
        d.createdAt = d.date.toMSecsSinceEpoch();
        // The request is created first so that its id can go into each line.
        const qint64 id = db.createDemande(d);
        for (DemandeDetail& l : lines) {
            l.demandeId = id;
            db.createDemandeDetail(l);
        }
        ++n;
    }
}

// The first waiting quote and proforma of the demo shop, as printed.
QStringList writeDemandePdfs(const QString& outDir, QStringList* failed)
{
    QStringList written;
    const QList<Produit> produits = ProduitDB().getAllProduits();
    bool devisDone = false;
    bool proformaDone = false;
    // Takes the first request of each type, in the order getAllDemandes() returns them, whose
    // client can still be loaded; the request with the deleted client is passed over.
    for (const Demande& d : DemandeDB().getAllDemandes()) {
        const bool devis = d.type == QLatin1String("devis");
        const std::optional<Client> client = ClientDB().getClientById(d.clientId);
        if (!client || (devis ? devisDone : proformaDone))
            continue;
        const QString path = outDir + (devis ? QStringLiteral("/demande_devis.pdf") : QStringLiteral("/demande_proforma.pdf"));
        const QList<DemandeDetail> details = DemandeDB().getDetailsForDemande(*d.id);
        QFile file(path);
        const QByteArray pdf = devis ? PrintModule::devisPdf(d, *client, details, produits)
                                     : PrintModule::proformaPdf(d, *client, details, produits);
        // A file counts as written only when every byte went out; otherwise its path goes to
        // failed. Either way its type is marked done, so no second request of that type is tried.
        if (file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size())
            written << path;
        else
            *failed << path;
        (devis ? devisDone : proformaDone) = true;
    }
    return written;
}

// The reports of the demo shop as printed, each as a PDF and one PNG per page: the statistics and
// the profitability of the last thirty days, and this month's expenses.
QStringList writeReportDocuments(const QString& outDir, QStringList* failed)
{
    QStringList written;
    // Writes one document as base.pdf, and its pages rendered at scale 2.0 as base-1.png,
    // base-2.png and so on. Every file's path ends up in written or failed.
    const auto write = [&](const QString& base, const documents::Document& document) {
        const QString pdf = outDir + QLatin1Char('/') + base + QStringLiteral(".pdf");
        QFile file(pdf);
        const QByteArray bytes = document.toPdf();
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            written << pdf;
        else
            *failed << pdf;
        const QList<QImage> pages = document.renderPages(2.0);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            const QString png = QStringLiteral("%1/%2-%3.png").arg(outDir, base).arg(i + 1);
            (pages.at(i).save(png) ? written : *failed) << png;
        }
    };
    const Boutique boutique = BoutiqueDB().getBoutique();
    const QDate today = Clock::now().date();
    // Statistics over the custom period of the last thirty days.
    write(QStringLiteral("rapport_statistiques"),
        PrintModule::buildStatistiques(boutique,
            reporting::calculerStatistiques(
                reporting::chargerSource(), reporting::PeriodKind::Personnalisee, today, lastThirtyDays())));
    write(QStringLiteral("analyse_rentabilite"),
        PrintModule::buildRentabilite(boutique,
            reporting::RentabiliteAnalyse::charger(today).rapport(reporting::PeriodKind::Personnalisee, lastThirtyDays())));
    depenses::DepenseFilter filter;
    // This month's expenses, from its first day to today, ordered by date.
    filter.start = QDate(today.year(), today.month(), 1);
    filter.end = today;
    const QList<depenses::DepenseRow> rows = depenses::prepareDepenses(DepenseDB().getAllDepenses());
    const QList<int> shown
        = depenses::filterDepenses(rows, filter, depenses::depenseOrder(rows, depenses::DepenseSort::Date, false));
    write(QStringLiteral("liste_depenses"), PrintModule::buildDepenses(boutique, depenses::listeDepenses(rows, shown, filter)));
    // A sheet of labels: three of each demo product without a maker's code.
    QList<documents::Etiquette> etiquettes = documents::etiquettesPossibles(catalogue::loadProduits());
    for (documents::Etiquette& e : etiquettes)
        e.quantite = 3;
    // At most the first eight possible labels go on the sheet.
    write(QStringLiteral("etiquettes"), documents::buildEtiquettes(etiquettes.mid(0, 8)));
    // The receipt of the morning's sale on both rolls, and the day's closing as it would print.
    write(QStringLiteral("ticket"), PrintModule::ticket(receiptSale(), documents::kRouleauLarge));
    write(QStringLiteral("ticket_58mm"), PrintModule::ticket(receiptSale(), documents::kRouleauEtroit));
    // The day's closing uses counted cash 500 below the expected amount, matching the closing
    // screenshot.
    const sales::EtatCloture etat = sales::loadCloture(today, 0);
    write(QStringLiteral("cloture_caisse"),
        PrintModule::buildCloture(boutique,
            sales::clotureDe(today, 0, QString(), etat.figures, etat.figures.attendu - 500, 1,
                QStringLiteral("Administrateur Principal"), Clock::nowMs())));
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    // Without a display, Qt's offscreen platform lets every window and document render; a platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // These names choose the preferences that every plain QSettings() opens during the run.
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationName(QStringLiteral("VelmoraScreenshots"));
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    // Checked after QApplication has removed the Qt options it recognises.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: velmora-screenshots <dossier>\n");
        return 2;
    }
    // Made absolute so every printed path is complete.
    const QString outDir = QDir(args.at(1)).absolutePath();
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "Impossible de créer le dossier %s\n", qPrintable(outDir));
        return 1;
    }

    // Everything the run writes, apart from the output, goes under this folder, which is removed
    // when main returns. Paths and the INI preferences are redirected here before anything first
    // uses them.
    QTemporaryDir temp;
    Paths::redirect(temp.path());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, temp.path() + QStringLiteral("/settings"));
    // The data store's asset points at a file that this folder does not hold.
    DatabaseService::setAssetPath(temp.path() + QStringLiteral("/no-asset.db"));
    // A fixed clock makes the dates, periods and file names the same on every run.
    Clock::pin(QDateTime(QDate(2026, 12, 15), QTime(10, 15)));
    Log::setConsoleEnabled(false);

    ui::setupApplication(app);
    ui::MyApp::applyTheme(app);
    try {
        // The order matters. seedDemo makes the products, clients and suppliers that later seeds
        // pick by position, and seedCounterSales sets the receipt id that the documents read. Any
        // exception ends the run with status 1.
        startup::prepareDataStore();
        AuthService::initialize();
        seedDemo();
        seedSales();
        seedExpenses();
        seedCounterSales();
        seedProfile();
        seedDemandes();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Base de démonstration impossible: %s\n", e.what());
        return 1;
    }

    int failures = 0;
    // Each shot gets a new window, which is logged out when its Session ends with the iteration.
    for (const Shot& shot : shots()) {
        Session session;
        shot.prepare(session);
        const QString path = outDir + QLatin1Char('/') + shot.file;
        // A shot with its own capture writes its file itself; for the others the window, or a
        // dialog open over it, is grabbed.
        if (shot.capture ? shot.capture(session, path) : session.save(path)) {
            std::printf("%s\n", qPrintable(path));
        } else {
            std::fprintf(stderr, "Échec: %s\n", qPrintable(path));
            ++failures;
        }
    }
    QStringList failed;
    // The documents are written after every shot, from the same database. Their failures are
    // gathered in failed and counted together with the shots'.
    for (const QString& path : writeReportDocuments(outDir, &failed))
        std::printf("%s\n", qPrintable(path));
    for (const QString& path : writeDemandePdfs(outDir, &failed))
        std::printf("%s\n", qPrintable(path));
    for (const QString& path : documents::writeSamples(outDir, &failed))
        std::printf("%s\n", qPrintable(path));
    for (const QString& path : failed)
        std::fprintf(stderr, "Échec: %s\n", qPrintable(path));
    failures += static_cast<int>(failed.size());
    if (!writeSampleExports(outDir))
        ++failures;
    // The shared database connection is closed before main returns and temp removes its folder.
    DatabaseService::closeShared();
    // Status 1 when any picture, document or export failed, though every one was attempted.
    return failures == 0 ? 0 : 1;
}
