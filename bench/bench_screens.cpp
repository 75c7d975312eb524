// Opening the dashboard and the expense screen on the reference shop of 100 000 sales, as a
// person sees it: the screen built, shown at 1366 x 768, its first read done and the result
// painted. Run in a Release build, after velmora-bench-data has generated the reference shop
// (or with VELMORA_BENCH_DB pointing at any database file).
#include "database/database_service.h"
#include "ui/components/searchable_field.h"
#include "ui/pages/dashboard_page.h"
#include "ui/pages/depense_management.h"
#include "ui/ui_setup.h"
#include "util/clock.h"
#include "util/log.h"
#include "util/paths.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace velmora;

namespace {

// Shows a fresh screen and waits until its first read is painted.
template <typename Screen> void openScreen(benchmark::State& state)
{
    for (auto _ : state) {
        auto screen = std::make_unique<Screen>();
        screen->resize(1366, 768);
        screen->show();
        while (!screen->isLoaded())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        screen->repaint();
        state.PauseTiming();
        screen.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_OpenDashboard(benchmark::State& state) { openScreen<ui::DashboardPage>(state); }
BENCHMARK(BM_OpenDashboard)->Unit(benchmark::kMillisecond);

void BM_OpenDepenses(benchmark::State& state) { openScreen<ui::DepenseManagement>(state); }
BENCHMARK(BM_OpenDepenses)->Unit(benchmark::kMillisecond);

// One typed character in the expense search box: filter, figures, rows and the repaint.
void BM_DepensesKeystroke(benchmark::State& state)
{
    ui::DepenseManagement screen;
    screen.resize(1366, 768);
    screen.show();
    while (!screen.isLoaded())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    auto* search = screen.findChild<ui::SearchableField*>(QStringLiteral("searchField"));
    const QString typed = QStringLiteral("loyer");
    int k = 0;
    for (auto _ : state) {
        const int n = k++ % (typed.size() + 1);
        search->setText(typed.left(n));
        screen.repaint();
    }
}
BENCHMARK(BM_DepensesKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Log::setConsoleEnabled(false);
    ui::setupApplication(app);

    QString reference = qEnvironmentVariable("VELMORA_BENCH_DB");
    if (reference.isEmpty())
        reference = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-data/seed-20261215-100000/appdata/data1.db");
    if (!QFile::exists(reference)) {
        std::fprintf(stderr, "no reference shop at %s: run velmora-bench-data first\n", qPrintable(reference));
        return 1;
    }
    QTemporaryDir scratch;
    Paths::redirect(scratch.path());
    if (!QFile::copy(reference, Paths::appSupportDir() + QStringLiteral("/data1.db"))) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(reference));
        return 1;
    }
    Clock::pin(QDateTime(QDate(2026, 12, 15), QTime(10, 15)));
    DatabaseService().database();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatabaseService::closeShared();
    return 0;
}
