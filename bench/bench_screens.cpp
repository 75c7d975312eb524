// Screens over the reference shop of 100 000 sales: opening a screen until its figures are
// shown (the loading indicator is painted first), a period change of the profitability and the
// statistics screens and a keystroke in the expense search box, each repainted. Run in a Release build (offscreen by default).
#include "reference_shop.h"

#include "database/database_service.h"
#include "ui/components/drop_down.h"
#include "ui/components/searchable_field.h"
#include "ui/expenses/depense_management.h"
#include "ui/reporting/dashboard_page.h"
#include "ui/reporting/rentabilite_page.h"
#include "ui/reporting/statistiques_page.h"
#include "ui/ui_setup.h"
#include "util/log.h"

#include <QApplication>
#include <QElapsedTimer>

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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setupApplication(app);
    Log::setConsoleEnabled(false);
    return bench::runOnReferenceShop(argc, argv);
}
