#include "reference_shop.h"

#include "database/database_service.h"
#include "devtools/demo_generator.h"
#include "util/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace velmora::bench {

QString referenceShop()
{
    demo::GeneratorOptions options;
    options.now = QDateTime(QDate(2026, 12, 15), QTime(10, 15));
    const QString cache
        = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-data/seed-%1-%2").arg(options.seed).arg(options.ventes);
    const QString reference = cache + QStringLiteral("/appdata/data1.db");
    if (QFile::exists(reference))
        return reference;
    QDir(cache).removeRecursively();
    Paths::redirect(cache);
    DatabaseService::setAssetPath(cache + QStringLiteral("/no-asset.db"));
    const demo::GeneratorReport report = demo::generate(options);
    DatabaseService::closeShared();
    Paths::reset();
    std::printf("Reference shop generated in %lld ms:", static_cast<long long>(report.elapsedMs));
    for (auto it = report.rows.cbegin(); it != report.rows.cend(); ++it)
        std::printf(" %s %lld", qPrintable(it.key()), static_cast<long long>(it.value()));
    std::printf("\n");
    return QFile::exists(reference) ? reference : QString();
}

} // namespace velmora::bench
