#pragma once

#include <QTemporaryDir>

namespace velmora::bench {

// Generates the 100 000-sale reference shop once into <build>/bench-data (printing the time it
// took), copies it into scratch and opens it there, so that benchmarks never change the
// reference. Returns false (after printing why) when the copy fails.
bool openReferenceShop(const QTemporaryDir& scratch);

// Peak resident memory of the process so far, in MiB (0 where unknown).
double peakMemoryMiB();

} // namespace velmora::bench
