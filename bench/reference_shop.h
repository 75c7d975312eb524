#pragma once

#include <QTemporaryDir>

#include <memory>

namespace velmora::bench {

// The generated 100 000-sale shop, made once into <build>/bench-data (the generation time is
// printed) and copied to a scratch folder that the shared database then uses, so a benchmark
// that writes never changes the reference. The clock stays pinned to the generator's "now".
// Returns the scratch folder (kept while it lives), or null when the copy failed.
std::unique_ptr<QTemporaryDir> openReferenceShop();

} // namespace velmora::bench
