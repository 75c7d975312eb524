// Backups of a generated 100 000-sale shop against the sqlite3 shell: extraction and JSON
// encoding versus ".dump", and a full restore (decoding the body, copying the file aside,
// emptying and refilling the tables) versus reading that dump back into a new file.
// Needs the sqlite3 program. Run in a Release build; --db PATH runs it on a copy of a real shop.
#include "backups/backup.h"
#include "backups/backup_extractor.h"
#include "backups/backup_restorer.h"
#include "database/database_service.h"
#include "database/scoped_connection.h"
#include "reference_shop.h"
#include "util/json_writer.h"
#include "util/log.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace velmora;

namespace {

QString g_reference;
QString g_scratch;
QByteArray g_restoreBody; // {"data": {table: rows}}, as the server answers a restore

QString scratch(const char* name) { return g_scratch + QLatin1Char('/') + QLatin1String(name); }

void BM_ExtractAndEncode(benchmark::State& state)
{
    for (auto _ : state) {
        ScopedConnection connection(g_reference, true);
        BackupCreateRequest request;
        request.nom = QStringLiteral("Bench");
        request.backupData = BackupExtractor::extractAllData(connection.database());
        const QByteArray body = request.toJson();
        state.counters["MB"] = double(body.size()) / 1048576.0;
    }
}
BENCHMARK(BM_ExtractAndEncode)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SqliteDump(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess dump;
        dump.setStandardOutputFile(scratch("shop.sql"));
        dump.start(QStringLiteral("sqlite3"), { g_reference, QStringLiteral(".dump") });
        if (!dump.waitForFinished(-1) || dump.exitCode() != 0)
            state.SkipWithError("sqlite3 .dump failed");
    }
    state.counters["MB"] = double(QFile(scratch("shop.sql")).size()) / 1048576.0;
}
BENCHMARK(BM_SqliteDump)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreDecode(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(g_restoreBody));
}
BENCHMARK(BM_RestoreDecode)->Unit(benchmark::kMillisecond)->Iterations(3);

// Decoding, the copy of the file, emptying and refilling the twelve tables in one transaction.
void BM_FullRestore(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(scratch("restore.db"));
        QFile::remove(scratch("copy.db"));
        QFile::copy(g_reference, scratch("restore.db"));
        state.ResumeTiming();
        const QJsonObject body = QJsonDocument::fromJson(g_restoreBody).object();
        ScopedConnection connection(scratch("restore.db"), false);
        const BackupRestorer::Outcome outcome = BackupRestorer::apply(connection.database(), body, scratch("copy.db"));
        if (!outcome.success)
            state.SkipWithError(qPrintable(outcome.error));
    }
}
BENCHMARK(BM_FullRestore)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SqliteReadDump(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(scratch("dump.db"));
        state.ResumeTiming();
        QProcess read;
        read.setStandardInputFile(scratch("shop.sql"));
        read.start(QStringLiteral("sqlite3"), { scratch("dump.db") });
        if (!read.waitForFinished(-1) || read.exitCode() != 0)
            state.SkipWithError("sqlite3 could not read the dump");
    }
}
BENCHMARK(BM_SqliteReadDump)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Log::setConsoleEnabled(false);
    const auto shop = bench::openReferenceShop(argc, argv);
    if (!shop)
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    g_reference = DatabaseService().database().databaseName();
    QTemporaryDir dir;
    g_scratch = dir.path();

    ScopedConnection connection(g_reference, true);
    JsonWriter w(&g_restoreBody);
    w.beginObject();
    w.key("data");
    w.beginObject();
    for (const BackupData& table : BackupExtractor::extractAllData(connection.database())) {
        w.key(table.tableName);
        w.rawValue(table.rowsJson);
    }
    w.endObject();
    w.endObject();
    std::printf("Restore body: %.1f MB\n", double(g_restoreBody.size()) / 1048576.0);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatabaseService::closeShared();
    return 0;
}
