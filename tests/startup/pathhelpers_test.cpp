/*
 * Checks the path helpers against tables of inputs and expected results: adding a trailing
 * separator, taking the name after the last separator, and shortening a path to a width with a dot
 * ellipsis. A font in which every byte is one unit wide turns widths into byte counts, so the
 * shortened strings can be written out directly. A real font, which needs an application object,
 * then checks the same width bound with actual metrics.
 */
#include "iapplication.h"
#include "ifont.h"
#include "pathhelpers.h"

#include <gtest/gtest.h>

namespace {
// With every table entry 1, each byte adds one unit, as the UTF-8 cases show: "/a\xC3\x9Cxy/f.txt"
// measures 12 and so must shrink to fit 11.
IFont UnitFont() {
    IFont::WidthTable widths;
    widths.fill(1);
    return IFont(widths, 10);
}
} // namespace

TEST(PathHelpers, AppendBackslash) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"/dir", "/dir/"}, {"/dir/", "/dir/"}, {"/", "/"}, {"", "/"}, {"rel", "rel/"}};
    for (const Case& c : cases) {
        IString path = c.in;
        AppendBackslash(path);
        EXPECT_EQ(path, IString(c.out)) << c.in;
    }
}

TEST(PathHelpers, FileNameOf) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"/dir/file.txt", "file.txt"}, {"file.txt", "file.txt"}, {"/dir/", ""}, {"c:file", "c:file"}};
    for (const Case& c : cases)
        EXPECT_EQ(FileNameOf(c.in), IString(c.out)) << c.in;
}

TEST(PathHelpers, ShortenPathWithUnitWidths) {
    struct Case {
        const char* in;
        unsigned long width;
        const char* out;
    } cases[] = {
        {"c:/dir1/dir2/file.txt", 21, "c:/dir1/dir2/file.txt"}, // equal width: unchanged
        {"c:/dir1/dir2/file.txt", 20, "c:/dir1/d.../file.txt"},
        {"c:/dir1/dir2/file.txt", 18, "c:/dir1.../file.txt"}, // the separator before dir2 goes too
        {"/report.txt", 9, "/report..."},                     // nothing before the only separator
        {"c:/some/dir/", 9, "c:/som.../"},                    // trailing separator stays
        {"/x/", 2, "..."},                                    // then the end cut takes the separator
        {"noseparator", 7, "nosep..."},
        {"abc", 1, "..."}, // narrower than the reserve: ends empty
        {"", 0, ""},
        {"/a\xC3\x9Cxy/f.txt", 11, "/a.../f.txt"}, // UTF-8: whole characters go
        {"ab\xC3\x9C", 3, "a..."},                 // also in an end cut
        {"/\xF0\x9F\x98\x80\xC3\x9C/f", 6, "/.../f"},
        {"/a\xC3\x9C\xFFy/f.txt", 11, "/a\xC3.../f.txt"}, // not UTF-8: byte by byte
    };
    IFont font = UnitFont();
    for (const Case& c : cases) {
        IString path = c.in;
        ShortenPath(c.width, font, path, '.');
        EXPECT_EQ(path, IString(c.out)) << c.in << " in " << c.width;
        // The one-dot bound is checked only when shortening was needed and the width is at least
        // 2; at widths 0 and 1 the result "..." would be wider still.
        if (font.textWidth(c.in) > c.width && c.width >= 2) {
            EXPECT_LE(font.textWidth(path), c.width + 1) << "at most one dot wider";
        }
    }
}

TEST(PathHelpers, ShortenPathWithARealFont) {
    IApplication app;
    IFont font;
    ASSERT_GT(font.charWidth('m'), 0u);
    IString path = "/home/user/a rather long directory name/another level/deeper still/file name.txt";
    // Leaves room for the head, the file name and some slack, but not for the middle levels, so a
    // cut in the middle is forced.
    const unsigned long width = font.textWidth("/home/user/file name.txt") + 10;
    ShortenPath(width, font, path, '.');
    EXPECT_LE(font.textWidth(path), width + font.charWidth('.'));
    // IString positions start at 1, so indexOf returning 0 means not found; the ellipsis must
    // stand directly before the file name.
    EXPECT_NE(path.indexOf(".../file name.txt"), 0u) << path;
    EXPECT_EQ(path.subString(1, 5), IString("/home"));
}
