// Data-layer benchmarks over a generated shop of 100 000 sales, or over a copy of any shop file
// given with --db PATH.
//
// The reference shop (reference_shop.h) is copied for every run, so the writing benchmarks
// never change it. Run in a Release build.
#include "reference_shop.h"

#include "catalogue/produit_db.h"
#include "catalogue/stock_db.h"
#include "database/database_service.h"
#include "database/sql.h"
#include "expenses/depense_db.h"
#include "expenses/depense_rules.h"
#include "reporting/dashboard_figures.h"
#include "requests/demande_db.h"
#include "sales/payment_db.h"
#include "sales/vente_db.h"
#include "util/clock.h"
#include "util/log.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace velmora;

namespace {

// Returns the largest id of the table; toLongLong turns a null or non-numeric result into 0, which
// is what an empty table gives. The table name is pasted into the SQL text, so it must be one of
// this file's fixed names.
qint64 maxId(const char* table)
{
    return sql::scalar(QStringLiteral("SELECT MAX(id) FROM %1").arg(QLatin1String(table))).toLongLong();
}

// The ids of a table, from the middle on, for the benchmarks that delete one row per run.
QList<qint64> idsFromTheMiddle(const char* table)
{
    // Ids are read in ascending order and only the upper half is kept. For 10 ids, mid(5) leaves
    // the last 5; for a single id, mid(0) keeps it; for none, the list is empty.
    QList<qint64> ids;
    QSqlQuery q = sql::exec(QStringLiteral("SELECT id FROM %1 ORDER BY id").arg(QLatin1String(table)));
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids.mid(ids.size() / 2);
}

void BM_ReadSalesWithPaidAmounts(benchmark::State& state)
{
    // What is still owed is added up over every sale. paid.value gives 0 for a sale with no
    // payment, so that sale counts with its whole total. *v.id requires every sale read to carry
    // an id.
    for (auto _ : state) {
        const QList<Vente> ventes = VenteDB().getAllVentes();
        const QHash<qint64, double> paid = PaymentDB().getPaidAmountsByVente();
        double remaining = 0;
        for (const Vente& v : ventes)
            remaining += v.total - paid.value(*v.id);
        benchmark::DoNotOptimize(remaining);
        state.counters["sales"] = double(ventes.size());
    }
}
BENCHMARK(BM_ReadSalesWithPaidAmounts)->Unit(benchmark::kMillisecond);

void BM_GetAllVentes(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(VenteDB().getAllVentes());
}
BENCHMARK(BM_GetAllVentes)->Unit(benchmark::kMillisecond);

// The same read through generic row maps, as a reference for the row reader.
void BM_GetAllVentesThroughMaps(benchmark::State& state)
{
    for (auto _ : state) {
        QList<Vente> out;
        // Each row is first built as a QVariantMap and only then turned into a Vente, so the timed
        // work includes both steps.
        for (const QVariantMap& row : sql::selectMaps(QStringLiteral("SELECT * FROM ventes")))
            out << Vente::fromMap(row);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_GetAllVentesThroughMaps)->Unit(benchmark::kMillisecond);

void BM_GetPaidAmountsByVente(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PaymentDB().getPaidAmountsByVente());
}
BENCHMARK(BM_GetPaidAmountsByVente)->Unit(benchmark::kMillisecond);

void BM_GetAllPayments(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PaymentDB().getAllPayments());
}
BENCHMARK(BM_GetAllPayments)->Unit(benchmark::kMillisecond);

void BM_GetAllProduits(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ProduitDB().getAllProduits());
}
BENCHMARK(BM_GetAllProduits)->Unit(benchmark::kMillisecond);

void BM_GetAllDemandes(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DemandeDB().getAllDemandes());
}
BENCHMARK(BM_GetAllDemandes)->Unit(benchmark::kMillisecond);

// One sale's lines and payments (through the lookup indexes ix_vente_details_venteId and
// ix_payments_venteId; a table scan each without them).
void BM_OneSaleDetailsAndPayments(benchmark::State& state)
{
    // Ids are walked downward from the largest, wrapping back to it after 1, so each iteration
    // asks for another sale. With an empty table, last is 0 and id stays 0.
    const qint64 last = maxId("ventes");
    qint64 id = last;
    for (auto _ : state) {
        benchmark::DoNotOptimize(VenteDB().getDetailsForVente(id));
        benchmark::DoNotOptimize(PaymentDB().getPaymentsByVenteId(id));
        id = id > 1 ? id - 1 : last;
    }
}
BENCHMARK(BM_OneSaleDetailsAndPayments)->Unit(benchmark::kMillisecond);

// One client's sales (ix_ventes_clientId).
void BM_SalesOfOneClient(benchmark::State& state)
{
    // The same downward walk with wrap-around, over client ids.
    const qint64 last = maxId("clients");
    qint64 id = last;
    for (auto _ : state) {
        benchmark::DoNotOptimize(VenteDB().getVentesByClientId(id));
        id = id > 1 ? id - 1 : last;
    }
}
BENCHMARK(BM_SalesOfOneClient)->Unit(benchmark::kMillisecond);

void BM_RecordSaleOfFiveLinesWithPayment(benchmark::State& state)
{
    const QList<Produit> produits = ProduitDB().getAllProduits();
    // The product index below is taken modulo produits.size(), so an empty catalogue has to stop
    // the benchmark before the loop.
    if (produits.isEmpty()) {
        state.SkipWithError("no product in the shop");
        return;
    }
    int next = 0;
    for (auto _ : state) {
        // The sale, its five lines and its payment are written inside one
        // DatabaseService::transaction call per iteration.
        DatabaseService::transaction([&] {
            Vente v { std::nullopt, 1, Clock::now(), 0, Clock::nowMs(), std::nullopt };
            double total = 0;
            QList<VenteDetail> lines;
            for (int i = 0; i < 5; ++i) {
                // next advances once per line and is multiplied by 7. The first sale takes indexes
                // 0, 7, 14, 21, 28, the next one 35, 42 and so on, all modulo the product count.
                const Produit& p = produits.at((next++ * 7) % produits.size());
                // venteId is 0 here and is set once createVente has returned the new sale's id.
                lines << VenteDetail { std::nullopt, 0, *p.id, 2, p.prix, 2 * p.prix };
                total += 2 * p.prix;
            }
            v.total = total;
            const qint64 id = VenteDB().createVente(v);
            // The lines can only be written after the sale exists, because each one needs its id.
            for (VenteDetail& d : lines) {
                d.venteId = id;
                VenteDB().createVenteDetail(d);
            }
            // A single payment covers the whole total of the sale.
            PaymentDB().create(
                Payment { std::nullopt, id, total, Clock::nowMs(), std::nullopt, QStringLiteral("Paiement Espèces") });
        });
    }
}
BENCHMARK(BM_RecordSaleOfFiveLinesWithPayment)->Unit(benchmark::kMillisecond);

// Deletes a different existing sale each time, across the runs the library makes.
void BM_DeleteVente(benchmark::State& state)
{
    // The ids and the position are static, so they survive the repeated calls the library makes to
    // this function and no sale is deleted twice. The loop stops with an error when the upper half
    // is used up or when deleteVente returns anything but 1.
    static const QList<qint64> ids = idsFromTheMiddle("ventes");
    static qsizetype next = 0;
    for (auto _ : state) {
        if (next >= ids.size() || VenteDB().deleteVente(ids.at(next++)) != 1) {
            state.SkipWithError("no sale left to delete");
            break;
        }
    }
}
BENCHMARK(BM_DeleteVente)->Unit(benchmark::kMillisecond);

// The dashboard's figures: the day and the month from the kept sums, the counts, what clients owe.
void BM_DashboardFigures(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(reporting::readDashboardFigures(Clock::now()));
}
BENCHMARK(BM_DashboardFigures)->Unit(benchmark::kMillisecond);

// The expense screen's load: every expense read, its texts prepared, sorted, filtered, figures.
void BM_DepensesLoad(benchmark::State& state)
{
    for (auto _ : state) {
        // The screen's whole path runs each time: preparation, order by creation date, an empty
        // filter, then the figures of the rows shown.
        const QList<depenses::DepenseRow> rows = depenses::prepareDepenses(DepenseDB().getAllDepenses());
        const QList<int> order = depenses::depenseOrder(rows, depenses::DepenseSort::CreatedAt, false);
        const QList<int> shown = depenses::filterDepenses(rows, {}, order);
        benchmark::DoNotOptimize(depenses::depenseFigures(rows, shown));
        state.counters["expenses"] = double(rows.size());
    }
}
BENCHMARK(BM_DepensesLoad)->Unit(benchmark::kMillisecond);

// One keystroke in the expense search box: filter along the kept order and the figures.
void BM_DepensesKeystroke(benchmark::State& state)
{
    // Rows and their order are built once outside the loop, so each iteration times only the
    // filter along that order and the figures. The search text and the minimum amount are given as
    // text, as typed.
    const QList<depenses::DepenseRow> rows = depenses::prepareDepenses(DepenseDB().getAllDepenses());
    const QList<int> order = depenses::depenseOrder(rows, depenses::DepenseSort::CreatedAt, false);
    depenses::DepenseFilter filter;
    filter.search = QStringLiteral("loy");
    filter.minAmount = QStringLiteral("1000");
    for (auto _ : state) {
        const QList<int> shown = depenses::filterDepenses(rows, filter, order);
        benchmark::DoNotOptimize(depenses::depenseFigures(rows, shown));
    }
}
BENCHMARK(BM_DepensesKeystroke)->Unit(benchmark::kMillisecond);

Stock benchEntry(qint64 produitId, qint64 quantite)
{
    return Stock { std::nullopt, 1, produitId, quantite, 1000, Clock::now(), Clock::nowMs(), std::nullopt };
}

void BM_StockCreate(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(StockDB().create(benchEntry(1, 10)));
}
BENCHMARK(BM_StockCreate)->Unit(benchmark::kMillisecond);

void BM_StockUpdate(benchmark::State& state)
{
    // One entry is created before the loop and the same row is updated each time, so the values
    // differ from one iteration to the next. n = 0 gives quantity 10 and produit 1, n = 1 gives 11
    // and 2, n = 2 gives 10 and 3.
    Stock s = benchEntry(1, 10);
    s.id = StockDB().create(s);
    qint64 n = 0;
    for (auto _ : state) {
        s.quantite = 10 + (n % 2);
        s.produitId = 1 + (n++ % 3);
        benchmark::DoNotOptimize(StockDB().update(s));
    }
}
BENCHMARK(BM_StockUpdate)->Unit(benchmark::kMillisecond);

void BM_StockDelete(benchmark::State& state)
{
    // The same static list and position as BM_DeleteVente. Here only the list running out stops
    // the loop; the result of remove is not checked.
    static const QList<qint64> ids = idsFromTheMiddle("stocks");
    static qsizetype next = 0;
    for (auto _ : state) {
        if (next >= ids.size()) {
            state.SkipWithError("no stock entry left to delete");
            break;
        }
        benchmark::DoNotOptimize(StockDB().remove(ids.at(next++)));
    }
}
BENCHMARK(BM_StockDelete)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Console logging is switched off so that only the benchmark library's report reaches the
    // terminal.
    QCoreApplication app(argc, argv);
    Log::setConsoleEnabled(false);
    return bench::runOnReferenceShop(argc, argv);
}
