// Screens over the reference shop of 100 000 sales: opening a screen until its figures are
// shown (the loading indicator is painted first), a period change of the profitability and the
// statistics screens and a keystroke in the expense search box, each repainted. Run in a Release build (offscreen by default).
#include "reference_shop.h"

#include "accounts/auth_provider.h"
#include "database/database_service.h"
#include "ui/components/drop_down.h"
#include "ui/components/searchable_field.h"
#include "ui/expenses/depense_management.h"
#include "ui/reporting/dashboard_page.h"
#include "ui/reporting/rentabilite_page.h"
#include "ui/reporting/statistiques_page.h"
#include "ui/sales/cloture_page.h"
#include "ui/shell/screens.h"
#include "ui/ui_setup.h"
#include "util/clock.h"
#include "util/log.h"
#include "util/settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

using namespace velmora;

namespace {

// Opens the screen and waits for its figures; reports the time until the loading indicator
// was first painted.
template <typename Screen> void openScreen(benchmark::State& state)
{
    double firstPaintMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Screen screen;
        screen.resize(1116, 708);
        screen.show();
        qint64 painted = -1;
        // Sent once the loading indicator has been painted, as the read begins.
        QObject::connect(&screen, &ui::ManagementScreen::loadStarted, [&] { painted = timer.nsecsElapsed(); });
        while (!screen.isLoaded())
            QApplication::processEvents();
        screen.repaint();
        firstPaintMs += double(painted) / 1e6;
    }
    state.counters["firstPaintMs"] = benchmark::Counter(firstPaintMs, benchmark::Counter::kAvgIterations);
}

void BM_OpenStatistiques(benchmark::State& state) { openScreen<ui::StatistiquesPage>(state); }
BENCHMARK(BM_OpenStatistiques)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_OpenRentabilite(benchmark::State& state) { openScreen<ui::RentabilitePage>(state); }
BENCHMARK(BM_OpenRentabilite)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_OpenDashboard(benchmark::State& state) { openScreen<ui::DashboardPage>(state); }
BENCHMARK(BM_OpenDashboard)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_OpenDepenses(benchmark::State& state) { openScreen<ui::DepenseManagement>(state); }
BENCHMARK(BM_OpenDepenses)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// One character typed in or erased from the expense search box: filter, figures, rows, repaint.
// "Clôture de caisse" opened on the reference shop's last day, until its figures are read; then
// a change of day (one range read of that day's records each).
void BM_OpenCloture(benchmark::State& state)
{
    for (auto _ : state) {
        ui::CloturePage page;
        page.resize(1116, 708);
        page.show();
        while (!page.etat())
            QApplication::processEvents();
        page.repaint();
    }
}
BENCHMARK(BM_OpenCloture)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_ClotureChangerJour(benchmark::State& state)
{
    ui::CloturePage page;
    page.resize(1116, 708);
    page.show();
    while (!page.etat())
        QApplication::processEvents();
    QDate day = Clock::now().date();
    for (auto _ : state) {
        day = day.addDays(-1);
        page.setJour(day);
        page.repaint();
    }
}
BENCHMARK(BM_ClotureChangerJour)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();

void BM_DepensesKeystroke(benchmark::State& state)
{
    ui::DepenseManagement screen;
    screen.resize(1116, 708);
    screen.show();
    while (!screen.isLoaded())
        QApplication::processEvents();
    auto* search = screen.findChild<ui::SearchableField*>(QStringLiteral("searchField"));
    const QString typed = QStringLiteral("loyer");
    int k = 0;
    for (auto _ : state) {
        search->setText(typed.left(k++ % (typed.size() + 1)));
        screen.repaint();
    }
}
BENCHMARK(BM_DepensesKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

// One period chosen in the selector (each of the six named periods in turn), the screen
// repainted: the time an owner waits after a choice.
template <typename Screen> void changePeriod(benchmark::State& state)
{
    Screen screen;
    screen.resize(1116, 708);
    screen.show();
    while (!screen.isLoaded())
        QApplication::processEvents();
    auto* selector = screen.template findChild<ui::DropDown*>(QStringLiteral("periodeSelector"));
    int i = 0;
    for (auto _ : state) {
        selector->setCurrentIndex(i++ % 6);
        screen.repaint();
    }
}

void BM_ChangerPeriodeRentabiliteEcran(benchmark::State& state) { changePeriod<ui::RentabilitePage>(state); }
BENCHMARK(BM_ChangerPeriodeRentabiliteEcran)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChangerPeriodeStatistiquesEcran(benchmark::State& state) { changePeriod<ui::StatistiquesPage>(state); }
BENCHMARK(BM_ChangerPeriodeStatistiquesEcran)->Unit(benchmark::kMillisecond)->UseRealTime();

// Memory: every entry of the menu opened one after the other in one 1366 x 768 window, as the
// menu does (each loaded and painted, the one before it deleted); the resident size at the
// end and the peak.
double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields.at(1).toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

void BM_EveryScreenMemory(benchmark::State& state)
{
    static auto* auth = new AuthProvider; // lives as long as the program
    if (!auth->isLoggedIn() && !auth->login(QStringLiteral("admin"), Settings::defaultAdminPassword())) {
        state.SkipWithError("the shop's administrator could not log in");
        return;
    }
    const QStringList titles { QStringLiteral("Dashboard"), QStringLiteral("Vente comptoir"), QStringLiteral("Ventes"),
        QStringLiteral("Demandes"), QStringLiteral("Paiements"), QStringLiteral("Dépenses"), QStringLiteral("Clôture de caisse"),
        QStringLiteral("Produits"), QStringLiteral("Stock"), QStringLiteral("Catégories"), QStringLiteral("Clients"),
        QStringLiteral("Fournisseurs"), QStringLiteral("Statistiques"), QStringLiteral("Rentabilité"),
        QStringLiteral("Utilisateurs"), QStringLiteral("Backups"), QStringLiteral("Paramètres") };
    for (auto _ : state) {
        const double before = residentMb();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        window.resize(1366, 768);
        window.show();
        QWidget* shown = nullptr;
        for (const QString& title : titles) {
            QWidget* screen = ui::screens::create(title, { auth, nullptr });
            if (shown) {
                layout->removeWidget(shown);
                shown->hide();
                shown->deleteLater();
            }
            layout->addWidget(screen);
            shown = screen;
            if (auto* managed = qobject_cast<ui::ManagementScreen*>(screen)) {
                QElapsedTimer waited;
                waited.start();
                while (!managed->isLoaded() && waited.elapsed() < 30000)
                    QApplication::processEvents();
            }
            for (int i = 0; i < 20; ++i)
                QApplication::processEvents(); // background answers
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            window.repaint();
        }
        struct rusage usage { };
        getrusage(RUSAGE_SELF, &usage);
        state.counters["beforeMB"] = before;
        state.counters["openMB"] = residentMb();
        state.counters["peakMB"] = double(usage.ru_maxrss) / 1024.0;
    }
}
BENCHMARK(BM_EveryScreenMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setupApplication(app);
    Log::setConsoleEnabled(false);
    return bench::runOnReferenceShop(argc, argv, [](const QTemporaryDir& scratch) {
        // The session of the login lives in the scratch folder too.
        QApplication::setOrganizationName(QStringLiteral("Velmora"));
        QApplication::setApplicationName(QStringLiteral("VelmoraBench"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch.path() + QStringLiteral("/settings"));
    });
}
