#pragma once

#include <QString>

namespace velmora::bench {

// The reference database of a generated 100 000-sale shop, made once in <bench dir>/bench-data
// and reused by every benchmark (the generation time is printed when it is made). Returns its
// path, or an empty text when it could not be made.
QString referenceShop();

} // namespace velmora::bench
