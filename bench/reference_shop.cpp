/*
 * Prepares the shop the benchmarks run on: either the file named by --db or a shop generated once
 * into a cache beside the executable. In both cases it is copied into a fresh scratch folder, and
 * the program's folders are redirected there. openReferenceShop opens the copy once through
 * DatabaseService, so a broken file fails before any benchmark runs. runOnReferenceShop then
 * passes the scratch folder to prepare, runs Google Benchmark and closes the shared database. The
 * scratch folder is deleted when runOnReferenceShop returns.
 */
#include "reference_shop.h"

#include "bench_shop.h"
#include "database/database_service.h"
#include "devtools/demo_generator.h"
#include "util/clock.h"
#include "util/paths.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace velmora::bench {

namespace {

// Generates the reference shop once; returns the path of its file.
QString generatedShop()
{
    demo::GeneratorOptions options;
    options.now = QDateTime(QDate(2026, 12, 15), QTime(10, 15));
    // The clock is pinned whether the cached file is reused or regenerated. It is not pinned with
    // --db, because this function is not called then.
    Clock::pin(options.now);
    const QString cache
        = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-data/seed-%1-%2").arg(options.seed).arg(options.ventes);
    const QString reference = cache + QStringLiteral("/appdata/data1.db");
    if (!QFile::exists(reference)) {
        // Anything left in a cache folder that has no data1.db is cleared before generating.
        QDir(cache).removeRecursively();
        Paths::redirect(cache);
        DatabaseService::setAssetPath(cache + QStringLiteral("/no-asset.db"));
        const demo::GeneratorReport report = demo::generate(options);
        // The generated database is closed before it is copied.
        DatabaseService::closeShared();
        std::printf("Reference shop generated in %lld ms:", static_cast<long long>(report.elapsedMs));
        for (auto it = report.rows.cbegin(); it != report.rows.cend(); ++it)
            std::printf(" %s %lld", qPrintable(it.key()), static_cast<long long>(it.value()));
        std::printf("\n");
    }
    return reference;
}

} // namespace

std::unique_ptr<QTemporaryDir> openReferenceShop(int& argc, char** argv)
{
    bool missing = false;
    // --db is removed here, before benchmark::Initialize, so ReportUnrecognizedArguments does not
    // reject it.
    QString reference = takeDbArgument(argc, argv, &missing);
    if (missing) {
        std::fprintf(stderr, "--db needs the path of a shop file\n");
        return nullptr;
    }
    if (reference.isEmpty())
        reference = generatedShop();

    auto scratch = std::make_unique<QTemporaryDir>();
    const QString failure = useCopyOf(reference, scratch->path());
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return nullptr;
    }
    std::printf("Working on a copy of %s\n", qPrintable(QFileInfo(reference).absoluteFilePath()));
    QElapsedTimer open;
    open.start();
    try {
        // Opening the copy throws std::exception on failure, and the opening time is printed.
        DatabaseService().database();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot open the copy: %s\n", e.what());
        return nullptr;
    }
    std::printf("Database opened in %lld ms\n", static_cast<long long>(open.elapsed()));
    return scratch;
}

int runOnReferenceShop(int& argc, char** argv, const std::function<void(const QTemporaryDir&)>& prepare)
{
    const auto scratch = openReferenceShop(argc, argv);
    if (!scratch)
        return 1;
    // prepare runs after the paths are redirected and before any benchmark.
    if (prepare)
        prepare(*scratch);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatabaseService::closeShared();
    return 0;
}

} // namespace velmora::bench
