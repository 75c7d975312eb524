#include "reference_shop.h"

#include "database/database_service.h"
#include "devtools/demo_generator.h"
#include "util/clock.h"
#include "util/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace velmora::bench {

std::unique_ptr<QTemporaryDir> openReferenceShop()
{
    demo::GeneratorOptions options;
    options.now = QDateTime(QDate(2026, 12, 15), QTime(10, 15));
    Clock::pin(options.now);
    const QString cache
        = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-data/seed-%1-%2").arg(options.seed).arg(options.ventes);
    const QString reference = cache + QStringLiteral("/appdata/data1.db");
    if (!QFile::exists(reference)) {
        QDir(cache).removeRecursively();
        Paths::redirect(cache);
        DatabaseService::setAssetPath(cache + QStringLiteral("/no-asset.db"));
        const demo::GeneratorReport report = demo::generate(options);
        DatabaseService::closeShared();
        std::printf("Reference shop generated in %lld ms:", static_cast<long long>(report.elapsedMs));
        for (auto it = report.rows.cbegin(); it != report.rows.cend(); ++it)
            std::printf(" %s %lld", qPrintable(it.key()), static_cast<long long>(it.value()));
        std::printf("\n");
    }
    auto scratch = std::make_unique<QTemporaryDir>();
    Paths::redirect(scratch->path());
    DatabaseService::setAssetPath(scratch->path() + QStringLiteral("/no-asset.db"));
    if (!QFile::copy(reference, Paths::appSupportDir() + QStringLiteral("/data1.db"))) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(reference));
        return nullptr;
    }
    QElapsedTimer open;
    open.start();
    DatabaseService().database();
    std::printf("Database opened in %lld ms\n", static_cast<long long>(open.elapsed()));
    return scratch;
}

} // namespace velmora::bench
