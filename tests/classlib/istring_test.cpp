/*
 * Tests IString's 1-based positions, where 0 means "not found" and out-of-range indexing yields
 * NUL, along with byte-exact storage and ordering, replacement without rescanning, chained
 * in-place edits, and decimal parsing that clamps to int range.
 */
#include "istring.h"

#include <climits>
#include <gtest/gtest.h>

TEST(IString, PositionsCountFromOne) {
    IString s("a/b/c");
    EXPECT_EQ(s[1], 'a');
    EXPECT_EQ(s[5], 'c');
    EXPECT_EQ(s[0], '\0');
    EXPECT_EQ(s[6], '\0');
    EXPECT_EQ(s.indexOf('/'), 2u);
    EXPECT_EQ(s.lastIndexOf('/'), 4u);
    EXPECT_EQ(s.indexOf('x'), 0u);
    // The search starts at position 3 and finds the second slash at 4. The backward search from 3
    // finds the first slash at 2.
    EXPECT_EQ(s.indexOf("/", 3), 4u);
    EXPECT_EQ(s.lastIndexOf('/', 3), 2u);
    EXPECT_EQ(s.subString(3), IString("b/c"));
    EXPECT_EQ(s.subString(3, 1), IString("b"));
    EXPECT_EQ(s.subString(9), IString(""));
}

TEST(IString, KeepsEveryByte) {
    const char raw[] = {'a', '\0', '\xff', '\n'};
    IString s(raw, sizeof raw);
    EXPECT_EQ(s.length(), 4u);
    EXPECT_EQ(s[3], '\xff');
    EXPECT_LT(IString("A"), IString("a")); // byte order, case significant
    EXPECT_LT(IString("a"), IString("\xe4"));
}

TEST(IString, ChangeNeverRescansItsReplacement) {
    IString s("%# and %#");
    s.change("%#", "%#%#", 1, 1);
    EXPECT_EQ(s, IString("%#%# and %#"));
    IString all("aaa");
    // Each of the three original "a"s becomes "aa" exactly once, giving six.
    all.change("a", "aa");
    EXPECT_EQ(all, IString("aaaaaa"));
}

TEST(IString, EditsInPlace) {
    IString s("abcdef");
    // remove(2, 2) drops "bc", leaving "adef". insert then places "XY" after position 1.
    s.remove(2, 2).insert("XY", 1);
    EXPECT_EQ(s, IString("aXYdef"));
    IString padded("  x y  ");
    EXPECT_EQ(padded.strip(), IString("x y"));
}

TEST(IString, DecimalConversion) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"7", 7},
        {"-1", -1},
        {"  42", 42},
        {"+3", 3},
        {"2x", 2},
        {"1 ", 1},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"4294967295", INT_MAX},
        {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"007", 7},
    };
    // Leading blanks and a sign are accepted, and parsing stops at the first non-digit. No digits
    // gives 0, and overflow clamps to INT_MAX or INT_MIN.
    for (const Case& c : cases)
        EXPECT_EQ(IString(c.text).asInt(), c.value) << '"' << c.text << '"';
    EXPECT_EQ(IString("-1").asUnsigned(), 4294967295u);
    EXPECT_EQ(IString(4294967295u), IString("4294967295"));
}
