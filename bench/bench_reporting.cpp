// Reporting figures over the reference shop of 100 000 sales (the dashboard's are in
// bench_data): the activity prepared in memory from the whole tables (the reference the kept
// sums are tested against), the statistics and profitability loads from the kept sums, and a
// period change on either screen, which sums the period's months and days. Run in a Release build.
#include "reference_shop.h"

#include "database/database_service.h"
#include "reporting/montants_db.h"
#include "reporting/rentabilite_analyse.h"
#include "reporting/statistiques.h"
#include "sales/payment_db.h"
#include "util/clock.h"
#include "util/log.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace velmora;
using reporting::PeriodKind;

namespace {

// The custom period of the benchmarks: the last three months.
reporting::Period custom(const QDate& today) { return { today.addMonths(-3), today }; }

// The reads the loads are made of.
void BM_Lecture(benchmark::State& state)
{
    const MontantsDB db;
    const int which = int(state.range(0));
    for (auto _ : state) {
        switch (which) {
        case 0:
            benchmark::DoNotOptimize(db.ventes());
            break;
        case 1:
            benchmark::DoNotOptimize(db.lignesVendues());
            break;
        case 2:
            benchmark::DoNotOptimize(db.entreesStock());
            break;
        case 3:
            benchmark::DoNotOptimize(db.depenses());
            break;
        default:
            benchmark::DoNotOptimize(PaymentDB().getPaidAmountsByVente());
        }
    }
    const char* const names[] = { "ventes", "lignes", "entrées de stock", "dépenses", "montants payés" };
    state.SetLabel(names[which]);
}
BENCHMARK(BM_Lecture)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The activity prepared from what was read (no read).
void BM_PreparerActivite(benchmark::State& state)
{
    const MontantsDB db;
    const auto ventes = db.ventes();
    const auto lignes = db.lignesVendues();
    const auto entrees = db.entreesStock();
    const auto depenses = db.depenses();
    for (auto _ : state)
        benchmark::DoNotOptimize(reporting::Activite(ventes, lignes, entrees, depenses));
}
BENCHMARK(BM_PreparerActivite)->Unit(benchmark::kMillisecond);

void BM_ChargerStatistiques(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(reporting::chargerSource());
}
BENCHMARK(BM_ChargerStatistiques)->Unit(benchmark::kMillisecond);

void BM_ChargerRentabilite(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(reporting::RentabiliteAnalyse::charger(Clock::now().date()));
}
BENCHMARK(BM_ChargerRentabilite)->Unit(benchmark::kMillisecond);

// One period chosen on the statistics screen: the chosen period, the month and the year, each
// with the one before it, and the figures over all time.
void BM_ChangerPeriodeStatistiques(benchmark::State& state)
{
    const reporting::StatistiquesSource source = reporting::chargerSource();
    const PeriodKind kind = reporting::periodKinds().at(state.range(0));
    const QDate today = Clock::now().date();
    for (auto _ : state)
        benchmark::DoNotOptimize(reporting::calculerStatistiques(source, kind, today, custom(today)));
    state.SetLabel(reporting::periodKindLabel(kind).toStdString());
}
BENCHMARK(BM_ChangerPeriodeStatistiques)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

// One period chosen on the profitability screen: the period and the one before it, the table.
void BM_ChangerPeriodeRentabilite(benchmark::State& state)
{
    const reporting::RentabiliteAnalyse analyse = reporting::RentabiliteAnalyse::charger(Clock::now().date());
    const PeriodKind kind = reporting::periodKinds().at(state.range(0));
    const QDate today = Clock::now().date();
    for (auto _ : state)
        benchmark::DoNotOptimize(analyse.rapport(kind, reporting::periodOf(kind, today, custom(today))));
    state.SetLabel(reporting::periodKindLabel(kind).toStdString());
}
BENCHMARK(BM_ChangerPeriodeRentabilite)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Log::setConsoleEnabled(false);
    return bench::runOnReferenceShop(argc, argv);
}
