/*
 * Computes the slice of a list shown on one page, after clamping out-of-range input. With count 25
 * and size 10, page 3 shows rows 21 to 25 and has no next page.
 */
#include "util/paging.h"

#include <algorithm>

namespace velmora::paging {

Window window(int count, int page, int size)
{
    Window w;
    size = std::max(1, size);
    page = std::max(1, page);
    count = std::max(0, count);
    w.pages = (count + size - 1) / size;
    w.first = (page - 1) * size;
    w.shown = w.first < count ? std::min(size, count - w.first) : 0;
    w.from = w.shown > 0 ? w.first + 1 : 0;
    w.to = w.first + w.shown;
    w.hasPrevious = page >= 2;
    w.hasNext = page < w.pages;
    return w;
}

} // namespace velmora::paging
