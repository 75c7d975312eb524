// The users screen and the profile over the reference shop (reference_shop.h), logged in as its
// administrator: opening the users screen (shown, painted, read, listed) and the profile, and a
// keystroke in the users search box, with the shop's own accounts and with 1 000 more. Run in a
// Release build (offscreen by default).
#include "reference_shop.h"

#include "accounts/auth_provider.h"
#include "accounts/user_db.h"
#include "database/database_service.h"
#include "ui/accounts/profile_page.h"
#include "ui/accounts/users_page.h"
#include "ui/components/searchable_field.h"
#include "ui/shell/my_app.h"
#include "ui/ui_setup.h"
#include "util/log.h"
#include "util/settings.h"

#include <QApplication>
#include <QSettings>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

using namespace velmora;

namespace {

AuthProvider* session()
{
    static AuthProvider* auth = [] {
        auto* a = new AuthProvider;
        if (!a->login(QStringLiteral("admin"), Settings::defaultAdminPassword()))
            qFatal("the shop's administrator could not log in");
        return a;
    }();
    return auth;
}

void addAccounts(int count)
{
    static int added = 0;
    const User model = User::createUser(QStringLiteral("x@shop.bf"), QStringLiteral("Compte de test"),
        QStringLiteral("motdepasse"), UserRole::vendeur, QString());
    DatabaseService::transaction([&] {
        for (; added < count; ++added) {
            User u = model;
            u.username = QStringLiteral("compte%1").arg(added, 4, 10, QLatin1Char('0'));
            u.email = u.username + QStringLiteral("@shop.bf");
            UserDB().create(u);
        }
    });
}

std::unique_ptr<ui::UsersPage> openUsers()
{
    auto screen = std::make_unique<ui::UsersPage>(session());
    screen->resize(1116, 646); // its place in a 1366 x 768 window with the sidebar, header and notice
    screen->show();
    if (!QTest::qWaitFor([&] { return screen->isLoaded(); }, 10000))
        qFatal("the users screen did not load");
    return screen;
}

void BM_OpenUsers(benchmark::State& state)
{
    addAccounts(int(state.range(0)));
    for (auto _ : state) {
        auto screen = openUsers();
        benchmark::DoNotOptimize(screen->table()->rowCount());
        state.counters["rows"] = screen->table()->rowCount();
        state.PauseTiming();
        screen.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Typing one more letter, then taking it back: two keystrokes per iteration.
void BM_UsersKeystroke(benchmark::State& state)
{
    addAccounts(int(state.range(0)));
    auto screen = openUsers();
    ui::SearchableField* search = screen->filterPanel()->searchField();
    for (auto _ : state) {
        search->setText(QStringLiteral("co"));
        screen->repaint();
        search->setText(QStringLiteral("c"));
        screen->repaint();
    }
    state.counters["rows"] = screen->table()->rowCount();
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_OpenProfile(benchmark::State& state)
{
    for (auto _ : state) {
        auto page = std::make_unique<ui::ProfilePage>(*session());
        page->resize(1366, 768);
        page->show();
        page->repaint();
        state.PauseTiming();
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The shop's own accounts first, then 1 000 more (added once, so in this order).
BENCHMARK(BM_OpenUsers)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersKeystroke)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenUsers)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersKeystroke)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Log::setConsoleEnabled(false);
    ui::setupApplication(app);
    ui::MyApp::applyTheme(app);
    return bench::runOnReferenceShop(argc, argv, [](const QTemporaryDir& scratch) {
        // The session of the login lives in the scratch folder too.
        QApplication::setOrganizationName(QStringLiteral("Velmora"));
        QApplication::setApplicationName(QStringLiteral("VelmoraBench"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch.path() + QStringLiteral("/settings"));
    });
}
