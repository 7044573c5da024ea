/*
 * Checks how DriveComboBox sizes itself. Its minimum size and drop-down height are checked as pure
 * functions of a font with fixed metrics. On a live combo box under the test application, showing
 * the list grows the box to fit its visible rows while keeping the top edge. A later resize, or
 * computing the minimum size, closes the list.
 */
#include "drivecombobox.h"
#include "ifont.h"
#include "uitestapp.h"

#include <gtest/gtest.h>

namespace {
// A font with average character width 6 (every letter 6 wide), height 14 and descent 3.
IFont TestFont() {
    IFont::WidthTable widths{};
    widths.fill(6);
    return IFont(widths, 14, 3);
}
} // namespace

TEST(DriveComboBox, MinimumSizeFromTheFont) {
    EXPECT_EQ(DriveComboBox::MinimumSizeFor(TestFont()), ISize(116, 19));
}

TEST(DriveComboBox, DroppedHeightFitsRowsAndTheRoomBelow) {
    struct Case {
        const char* name;
        int rows;
        long room;
        long height;
    } cases[] = {
        {"five rows", 5, 1000, 102},
        {"five rows, 80 above the bottom", 5, 80, 80},
        {"ten rows (not set up)", 10, 1000, 187},
    };
    // The height is (rows + 1) × (char height + descent), so five rows give 6 × 17 = 102 and ten
    // rows give 11 × 17 = 187. Only 80 units of room below caps the five-row case at 80.
    for (const Case& c : cases)
        EXPECT_EQ(DriveComboBox::DropDownHeightFor(TestFont(), c.rows, c.room), c.height) << c.name;
}

TEST(DriveComboBox, ShowingTheListFitsTheHeightAndAResizeClosesIt) {
    // The test application must exist before the combo box's window is created.
    TestApp();
    DriveComboBox combo(1009, nullptr, nullptr, IRectangle(100, 100, 300, 125),
                        IComboBox::visible | IComboBox::dropDownType);
    combo.visibleRows = 5;
    for (const char* entry : {"/", "/home", "/media/stick"})
        combo.addAsLast(entry);
    IFont font(&combo);
    // This is the same formula as in the pure case, here taken from the font the live box actually
    // uses.
    long wanted = static_cast<long>((5 + 1) * (font.maxCharHeight() + font.maxDescender()));
    combo.showList();
    EXPECT_TRUE(combo.isListShowing()) << "the size change while showing does not close it";
    EXPECT_EQ(combo.size().height(), wanted);
    EXPECT_EQ(combo.position(), IPoint(100, 100)) << "the top edge stays";
    combo.hideList();
    combo.showList();
    EXPECT_EQ(combo.size().height(), wanted) << "already the wanted height: nothing changes";
    combo.sizeTo(ISize(200, 25));
    EXPECT_FALSE(combo.isListShowing());
    combo.showList();
    combo.calcMinimumSize();
    EXPECT_FALSE(combo.isListShowing()) << "computing the minimum size closes the list";
}
