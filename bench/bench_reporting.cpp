// Reporting figures over the reference shop of 100 000 sales: the statistics load, the
// profitability load (sales, expenses, products and every line in one query) and a period
// change, which reads nothing. Run in a Release build.
#include "reference_shop.h"

#include "database/database_service.h"
#include "database/vente_db.h"
#include "reporting/rentabilite_analyse.h"
#include "reporting/statistiques.h"
#include "util/clock.h"
#include "util/log.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace velmora;

namespace {

void BM_ChargerStatistiques(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(reporting::chargerStatistiques(Clock::now()));
}
BENCHMARK(BM_ChargerStatistiques)->Unit(benchmark::kMillisecond);

void BM_GetDetailsByVente(benchmark::State& state)
{
    for (auto _ : state) {
        const auto details = VenteDB().getDetailsByVente();
        state.counters["sales"] = double(details.size());
    }
}
BENCHMARK(BM_GetDetailsByVente)->Unit(benchmark::kMillisecond);

void BM_ChargerRentabilite(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(reporting::RentabiliteAnalyse::charger());
}
BENCHMARK(BM_ChargerRentabilite)->Unit(benchmark::kMillisecond);

// One period change: the bounds and the seven figures, from the prepared amounts.
void BM_ChangerPeriode(benchmark::State& state)
{
    const reporting::RentabiliteAnalyse analyse = reporting::RentabiliteAnalyse::charger();
    const QString periode = reporting::kPeriodes.at(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(analyse.figures(reporting::initializeDateRange(periode, Clock::now())));
    state.SetLabel(periode.toStdString());
}
BENCHMARK(BM_ChangerPeriode)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Log::setConsoleEnabled(false);
    return bench::runOnReferenceShop(argc, argv);
}
