/*
 * Turns job rows into the percentage of the main window that the progress area takes. Each row
 * counts as 2.6 row heights. Adding a row grows the area up to a cap, and removing one shrinks it
 * or leaves its size alone.
 */
#include "progressarea.h"

#include <algorithm>
#include <cmath>

double RowShare(long windowHeight, long rowHeight) {
    if (windowHeight <= 0)
        return 0.0;
    return (100.0 / static_cast<double>(windowHeight)) * (static_cast<double>(rowHeight) * 2.6);
}

unsigned long PercentAfterAdd(unsigned long p, unsigned long rowsBefore, long windowHeight, long rowHeight,
                              unsigned long maxPercent) {
    double grown = std::trunc(static_cast<double>(p) + RowShare(windowHeight, rowHeight));
    // Example: p 20, H 500 and h 20 give a share of 10.4, so 30, then 33 for the first row. The
    // bound here keeps the double small before it becomes unsigned.
    unsigned long q = static_cast<unsigned long>(std::min(grown, static_cast<double>(maxPercent) + 3.0));
    if (rowsBefore == 0)
        q += 3;
    return std::min(q, maxPercent);
}

std::optional<unsigned long> PercentAfterRemove(unsigned long p, long contentHeight, unsigned long rowsAfter,
                                                long windowHeight, long rowHeight) {
    if (p == 0)
        return std::nullopt;
    if (static_cast<double>(contentHeight) <=
        static_cast<double>(rowsAfter) * (static_cast<double>(rowHeight) * 2.6))
        return std::nullopt;
    double shrunk = std::trunc(static_cast<double>(p) - RowShare(windowHeight, rowHeight));
    // A result below zero, or no rows left, closes the area at 0.
    if (shrunk < 0 || rowsAfter == 0)
        return 0UL;
    return static_cast<unsigned long>(shrunk);
}
