/*
 * Checks the arithmetic that sizes the progress area as a percentage of the window height, with a
 * row height of 24 and a cap of 40. One row's share is 100 / height × 24 × 2.6, which is 10.4 for
 * a height of 600. Adding a row adds the share, truncated, to the percentage. The first row also
 * adds 3, and the result is capped. Removing rows subtracts shares, and the percentage is left
 * unchanged (nullopt) when nothing needs to change.
 */
#include "progressarea.h"

#include <gtest/gtest.h>

TEST(ProgressArea, GrowingByRows) {
    struct Case {
        const char* name;
        unsigned long p;
        unsigned long rowsBefore;
        long windowHeight;
        unsigned long expected;
    } cases[] = {
        {"first row of the worked example: 10.4 + 3", 0, 0, 600, 13},
        {"second row", 13, 1, 600, 23},
        {"third row", 23, 2, 600, 33},
        {"fourth row is capped", 33, 3, 600, 40},
        {"the 3 is added after truncating", 0, 0, 700, 11}, // trunc(8.914...) + 3
        {"the cap applies after the 3", 38, 0, 600, 40},
        {"a tall window gives small shares", 0, 1, 6240, 1},
        {"a share below one percent adds nothing", 5, 1, 10000, 5},
        {"a height of 0 gives no share", 0, 0, 0, 3},
        {"a tiny window is capped", 0, 0, 1, 40},
    };
    for (const Case& test : cases)
        EXPECT_EQ(PercentAfterAdd(test.p, test.rowsBefore, test.windowHeight, 24, 40), test.expected)
            << test.name;
    // 100 / 600 × 62.4 = 10.4, the share that the worked cases above and below are built on.
    EXPECT_DOUBLE_EQ(RowShare(600, 24), (100.0 / 600) * (24 * 2.6));
}

TEST(ProgressArea, ShrinkingByRows) {
    struct Case {
        const char* name;
        unsigned long p;
        long contentHeight;
        unsigned long rowsAfter;
        long windowHeight;
        std::optional<unsigned long> expected;
    } cases[] = {
        {"worked example: 40 less 10.4", 40, 5 * 24, 1, 600, 29},
        {"the last row closes the area", 13, 24, 0, 600, 0},
        {"the last row closes even a large area", 40, 24, 0, 6000, 0},
        {"no content: the area stays", 13, 0, 0, 600, std::nullopt},
        {"dragged shut: nothing changes", 0, 48, 1, 600, std::nullopt},
        {"content not taller than the rows left need", 33, 62, 1, 600, std::nullopt},
        {"content just taller than they need", 33, 63, 1, 600, 22},
        {"never below 0", 5, 100, 1, 600, 0},
        {"a height of 0 gives no share", 20, 100, 1, 0, 20},
    };
    // In the first case, 40 − 10.4 = 29.6, truncated to 29. A content height of 62 does not exceed
    // the one remaining row's 62.4, so nothing changes; 63 does exceed it, so 33 − 10.4 gives 22.
    for (const Case& test : cases)
        EXPECT_EQ(PercentAfterRemove(test.p, test.contentHeight, test.rowsAfter, test.windowHeight, 24),
                  test.expected)
            << test.name;
}
