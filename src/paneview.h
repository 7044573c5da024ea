#pragma once
// Where a user stands in a pane's list, kept across a re-reading of the same directory: which
// records are selected, which has the cursor, which is on the first line. Records are new after
// a re-read, so they are told by name; a record that is gone leaves its place to the one that
// took it.
// User-interface thread only.

#include "icnrctl.h"
#include "istring.h"

#include <cstddef>
#include <string>
#include <unordered_set>

class PaneView {
public:
    // Notes the container's selection, cursor and first line.
    static PaneView Of(const ICnrCtl& container);
    // Gives the records of the same names the selection, the cursor and the first line again.
    void RestoreIn(ICnrCtl& container) const;

private:
    std::unordered_set<std::string> selected;
    IString cursor;
    std::size_t cursorPlace = 0;
    bool hasCursor = false;
    IString top;
    std::size_t topPlace = 0;
    bool hasTop = false;
};
