#pragma once

#include "util/format.h"

#include <QString>

namespace velmora::test {

// QCOMPARE on doubles forgives a relative difference of 1e-12. Comparing the shortest texts
// that read back as each value tells any two different doubles apart:
// QCOMPARE(exact(a), exact(b)).
inline QString exact(double value) { return format::shortestReal(value); }

} // namespace velmora::test
