// Exports of the 100 000 sales of the reference shop (see reference_shop.h). Run one
// benchmark per process to read its own peak memory, e.g.
//   velmora-bench-export --benchmark_filter=Csv
// Run in a Release build.
#include "database/database_service.h"
#include "documents/export_service.h"
#include "util/log.h"

#include "reference_shop.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

using namespace velmora;

namespace {

// Peak resident memory of the process so far, in MiB (0 where unknown).
double peakMemoryMiB()
{
#if defined(Q_OS_UNIX)
    rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
#endif
    return 0;
}

// Reading the sales into export rows (the part that runs on the window's thread).
void BM_GetModelDataVentes(benchmark::State& state)
{
    for (auto _ : state) {
        const ExportTable table = ExportService::getModelData(QStringLiteral("ventes"));
        state.counters["rows"] = double(table.size());
    }
    state.counters["peakMiB"] = peakMemoryMiB();
}
BENCHMARK(BM_GetModelDataVentes)->Unit(benchmark::kMillisecond);

// The whole export: reading, converting and writing the file in place.
void exportVentes(benchmark::State& state, ExportService::Format format)
{
    QTemporaryDir out;
    const QString path = out.path() + QStringLiteral("/ventes.") + ExportService::extension(format);
    for (auto _ : state) {
        const ExportTable table = ExportService::getModelData(QStringLiteral("ventes"));
        if (!ExportService::writeFile(table, format, path))
            state.SkipWithError("stopped");
    }
    state.counters["fileMiB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["peakMiB"] = peakMemoryMiB();
}

void BM_ExportVentesCsv(benchmark::State& state) { exportVentes(state, ExportService::Format::Csv); }
BENCHMARK(BM_ExportVentesCsv)->Unit(benchmark::kMillisecond);

void BM_ExportVentesExcel(benchmark::State& state) { exportVentes(state, ExportService::Format::Excel); }
BENCHMARK(BM_ExportVentesExcel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Log::setConsoleEnabled(false);
    return bench::runOnReferenceShop(
        argc, argv, [](const QTemporaryDir&) { std::printf("Peak memory after opening: %.1f MiB\n", peakMemoryMiB()); });
}
