// The report screens over the reference shop of 100 000 sales: opening a screen until its
// figures are shown (the loading indicator is painted first), and a period change of the
// profitability screen repainted. Run in a Release build (offscreen by default).
#include "reference_shop.h"

#include "database/database_service.h"
#include "ui/components/drop_down.h"
#include "ui/pages/rentabilite_page.h"
#include "ui/pages/statistiques_page.h"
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

// One period chosen in the selector, the screen repainted.
void BM_ChangerPeriodeEcran(benchmark::State& state)
{
    ui::RentabilitePage screen;
    screen.resize(1116, 708);
    screen.show();
    while (!screen.isLoaded())
        QApplication::processEvents();
    auto* selector = screen.findChild<ui::DropDown*>(QStringLiteral("periodeSelector"));
    int i = 0;
    for (auto _ : state) {
        selector->setCurrentIndex(i++ % 4);
        screen.repaint();
    }
}
BENCHMARK(BM_ChangerPeriodeEcran)->Unit(benchmark::kMillisecond)->UseRealTime();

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
