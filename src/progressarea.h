#pragma once
// The arithmetic of the progress area: how many percent of the client the area takes as job
// rows come and go. H is the main window's height, h a row's height, p the area's percentage.

#include <optional>

// A row's share of the main window in percent: (100.0 / H) * (h * 2.6), in this order. A height
// H of 0 or less gives no share (nothing to divide by).
double RowShare(long windowHeight, long rowHeight);
// The percentage after a row is added while p is below maxPercent: trunc(p + share), 3 more
// for the first row (rowsBefore 0), at most maxPercent.
unsigned long PercentAfterAdd(unsigned long p, unsigned long rowsBefore, long windowHeight, long rowHeight,
                              unsigned long maxPercent);
// The percentage after a row is removed, or nothing when the area keeps its size: when it is
// closed (p 0) or its content (contentHeight) is not taller than the rowsAfter rows left need.
// The last row closes the area.
std::optional<unsigned long> PercentAfterRemove(unsigned long p, long contentHeight, unsigned long rowsAfter,
                                                long windowHeight, long rowHeight);
