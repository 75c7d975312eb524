#pragma once

namespace velmora::paging {

// One page of a list of count rows: rows [first, first + shown) are shown. A page past the
// end shows nothing (from = 0), so that deleting the last row of the last page leaves that
// page empty until the user moves.
struct Window {
    int pages = 0; // ceiling(count / size), 0 when there is no row
    int first = 0; // index of the first row shown
    int shown = 0; // rows on this page
    int from = 0; // "Affichage {from} - {to}": 1-based, 0 when nothing is shown
    int to = 0;
    bool hasPrevious = false; // page >= 2
    bool hasNext = false; // page < pages
};

// page counts from 1; size > 0.
Window window(int count, int page, int size);

} // namespace velmora::paging
