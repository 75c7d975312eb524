// Automatic local copies of the reference shop (100 000 sales) against the sqlite3 shell's
// ".backup", and the counter's sale written while a copy runs on its own thread.
// Needs the sqlite3 program. Run in a Release build; --db PATH runs it on a copy of a real shop.
#include "backups/local_backup.h"
#include "backups/local_copy_db.h"
#include "catalogue/produit_db.h"
#include "database/database_service.h"
#include "reference_shop.h"
#include "sales/client_db.h"
#include "sales/counter_sale.h"
#include "sales/vente_recording.h"
#include "util/clock.h"
#include "util/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace velmora;
using namespace velmora::sales;

namespace {

QString g_database;
QString g_scratch;

QString folder()
{
    const QString path = g_scratch + QStringLiteral("/copies");
    QDir().mkpath(path);
    return path;
}

// The whole local copy: online backup into a temporary name, quick_check, rename, rotation.
void BM_LocalCopy(benchmark::State& state)
{
    int minute = 0;
    for (auto _ : state) {
        const LocalBackup::Outcome outcome = LocalBackup::takeCopy(g_database, folder(), Clock::now().addSecs(60 * ++minute), 2);
        if (!outcome.success)
            state.SkipWithError(qPrintable(outcome.reason));
        state.counters["MB"] = double(outcome.bytes) / 1048576.0;
    }
}
BENCHMARK(BM_LocalCopy)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Its online backup alone (no check).
void BM_OnlineCopyOnly(benchmark::State& state)
{
    const QString target = g_scratch + QStringLiteral("/online.db");
    for (auto _ : state) {
        QFile::remove(target);
        if (!LocalCopyDB::onlineCopy(g_database, target).ok)
            state.SkipWithError("copy failed");
    }
}
BENCHMARK(BM_OnlineCopyOnly)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The checks of a copy: quick_check (what each copy runs) and integrity_check (before a restore).
void BM_QuickCheck(benchmark::State& state)
{
    const QString target = g_scratch + QStringLiteral("/online.db");
    for (auto _ : state)
        if (LocalCopyDB::integrityCheck(target, false) != QLatin1String("ok"))
            state.SkipWithError("damaged copy");
}
BENCHMARK(BM_QuickCheck)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_IntegrityCheck(benchmark::State& state)
{
    const QString target = g_scratch + QStringLiteral("/online.db");
    for (auto _ : state)
        if (LocalCopyDB::integrityCheck(target) != QLatin1String("ok"))
            state.SkipWithError("damaged copy");
}
BENCHMARK(BM_IntegrityCheck)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The reference: sqlite3 data1.db ".backup out.db" (a process start included).
void BM_SqliteShellBackup(benchmark::State& state)
{
    const QString target = g_scratch + QStringLiteral("/shell.db");
    for (auto _ : state) {
        QFile::remove(target);
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"), { g_database, QStringLiteral(".backup '%1'").arg(target) });
        if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
            state.SkipWithError("sqlite3 .backup failed");
    }
}
BENCHMARK(BM_SqliteShellBackup)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Counter sales (5 lines and a payment, recordVente as "Valider la vente" writes them) made one
// after another while a local copy runs on its own thread; the iteration time is one sale's and
// "max_ms" the slowest. The sales stop once the copy has ended.
void BM_CounterSaleDuringCopy(benchmark::State& state)
{
    const QList<Produit> produits = ProduitDB().getAllProduits();
    const QList<Client> clients = ClientDB().getAllClients();
    std::atomic<bool> copying { true };
    std::atomic<qint64> copyMs { 0 };
    int minute = 1000;
    std::thread copier;
    const auto startCopy = [&] {
        copying = true;
        copier = std::thread([&, at = Clock::now().addSecs(60 * ++minute)] {
            QElapsedTimer timer;
            timer.start();
            LocalBackup::takeCopy(g_database, folder(), at, 2);
            copyMs = timer.elapsed();
            copying = false;
        });
    };
    startCopy();
    double slowest = 0;
    int next = 0;
    int duringCopy = 0;
    for (auto _ : state) {
        Cart cart;
        for (int i = 0; i < 5; ++i) {
            const Produit& p = produits.at((next * 5 + i * 7) % produits.size());
            cart.add(CartItem { p, 2, p.prix, 10 });
        }
        const Client& c = clients.at(next++ % clients.size());
        const bool during = copying.load();
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(recordVente(buildCounterSale(
            c, cart, Clock::now(), cart.total(), QStringLiteral("Espèces"), QStringLiteral("livré"), Clock::nowMs())));
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (during) {
            ++duringCopy;
            slowest = std::max(slowest, ms);
        }
        state.PauseTiming();
        // A cashier's pace, far faster than a real one: a sale every 50 ms. A copy that ended
        // is started again, so that every sale is made during one.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!copying.load()) {
            copier.join();
            startCopy();
        }
        state.ResumeTiming();
    }
    copier.join();
    state.counters["max_ms"] = slowest;
    state.counters["sales_during_copy"] = duringCopy;
    state.counters["last_copy_ms"] = double(copyMs.load());
}
BENCHMARK(BM_CounterSaleDuringCopy)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

// For comparison: the same sales without a copy running.
void BM_CounterSaleAlone(benchmark::State& state)
{
    const QList<Produit> produits = ProduitDB().getAllProduits();
    const QList<Client> clients = ClientDB().getAllClients();
    int next = 0;
    double slowest = 0;
    for (auto _ : state) {
        Cart cart;
        for (int i = 0; i < 5; ++i) {
            const Produit& p = produits.at((next * 5 + i * 7) % produits.size());
            cart.add(CartItem { p, 2, p.prix, 10 });
        }
        const Client& c = clients.at(next++ % clients.size());
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(recordVente(buildCounterSale(
            c, cart, Clock::now(), cart.total(), QStringLiteral("Espèces"), QStringLiteral("livré"), Clock::nowMs())));
        slowest = std::max(slowest, double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["max_ms"] = slowest;
}
BENCHMARK(BM_CounterSaleAlone)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Log::setConsoleEnabled(false);
    return bench::runOnReferenceShop(argc, argv, [](const QTemporaryDir& scratch) {
        g_scratch = scratch.path();
        g_database = DatabaseService().database().databaseName();
    });
}
