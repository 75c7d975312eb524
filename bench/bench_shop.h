#pragma once

#include <QString>

namespace velmora::bench {

// Opens a scratch copy of the reference shop (100 000 sales, 2 000 products, 5 000 clients),
// generating the reference once into <executable folder>/bench-data. The copy lives until
// the process ends. With BENCH_INDEXES set, the copy gets indexes on the columns that link sales,
// lines, payments and clients. Prints what it did; returns false on failure.
bool openReferenceShop();

} // namespace velmora::bench
