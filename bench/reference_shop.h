#pragma once

#include <QTemporaryDir>

#include <memory>

namespace velmora::bench {

// The generated 100 000-sale shop, made once into <build>/bench-data (the generation time is
// printed) and copied to a scratch folder that the shared database then uses, so a benchmark
// that writes never changes the reference. The clock stays pinned to the generator's "now".
// Returns the scratch folder (kept while it lives), or null when the copy failed.
std::unique_ptr<QTemporaryDir> openReferenceShop();

// With BENCH_INDEXES set in the environment, adds to the open copy the indexes on the columns
// that link sales, lines, payments and clients (to measure a file that has them).
void addLinkIndexesWhenAsked();

} // namespace velmora::bench
