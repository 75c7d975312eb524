// The update's digest check on an installer-sized file: the whole check, and one slice (what
// the event loop waits for at most between two repaints of the progress dialog).
#include "updates/update_service.h"
#include "util/log.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace velmora;

namespace {

// Holds a temporary file of the given number of mebibytes and the file's SHA-256 digest in
// lowercase hex, computed while the file is written. The QTemporaryDir member deletes the file
// when the Installer is destroyed.
struct Installer {
    QTemporaryDir dir;
    QString path;
    QString digest;

    explicit Installer(qint64 mib)
    {
        path = dir.filePath(QStringLiteral("setup.exe"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // One 1 MiB block is reused and refilled for each mebibyte. Its bytes depend on the block
        // index i, so the file is not one block repeated.
        QByteArray block(1 << 20, Qt::Uninitialized);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (qint64 i = 0; i < mib; ++i) {
            for (int j = 0; j < block.size(); ++j)
                block[j] = char((i * 31 + j * 7) ^ (j >> 5));
            file.write(block);
            hash.addData(block);
        }
        digest = QString::fromLatin1(hash.result().toHex());
    }
};

void BM_VerifyChecksum(benchmark::State& state)
{
    const Installer installer(state.range(0));
    UpdateService service;
    for (auto _ : state) {
        // The callback sets done and ok. The loop below pumps events until the callback has run,
        // and the fresh context object stays alive for the whole wait.
        bool done = false;
        bool ok = false;
        QObject context;
        // The expected digest is passed in upper case, so an iteration ends without error only if
        // verifyChecksum accepts that form.
        service.verifyChecksum(installer.path, installer.digest.toUpper(), &context, [&](bool verified) {
            ok = verified;
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!ok)
            state.SkipWithError("digest differs");
    }
    // Reports file bytes per iteration. For example, 5 iterations of 64 give 5 × 64 × 1 048 576 =
    // 335 544 320 bytes.
    state.SetBytesProcessed(state.iterations() * state.range(0) * (1 << 20));
}
// Uses a 64 MiB file.
BENCHMARK(BM_VerifyChecksum)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_OneSlice(benchmark::State& state)
{
    const QByteArray slice(1 << 20, 'x');
    for (auto _ : state) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(slice);
        // The result goes to DoNotOptimize so the hashing is not dropped.
        benchmark::DoNotOptimize(hash.result());
    }
}
BENCHMARK(BM_OneSlice)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The event loop that verifyChecksum's wait pumps needs this application object.
    QCoreApplication app(argc, argv);
    Log::setConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
