/*
 * Checks how ProcessFiles::CheckEncoded sorts a file: 0 for a part with a begin line (whose name
 * it hands back), 1 for a later or last part of a set, 2 for anything else or an unreadable path,
 * and 3 for a begin line whose name is refused. The first two tests write small texts to one
 * temporary file, built from runs of repeated lines, and compare the result. The third encodes
 * real files with the codec fixture, in single and multi-part form, and checks that every part
 * written is recognised.
 */
#include "codecfixture.h"
#include "processfiles.h"
#include "tempdir.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {
// A full uuencoded line: 'M' is the length character for 45 bytes, and 45 bytes take 60 characters
// of the code.
const std::string full = "M" + std::string(60, '!');

// Each pair is a repeat count and a line; {{2, "a"}, {1, "b"}} gives "a\r\na\r\nb\r\n" with the
// default line end.
std::string Lines(std::vector<std::pair<std::size_t, std::string>> runs, const char* lineEnd = "\r\n") {
    std::string text;
    for (const auto& [count, line] : runs)
        for (std::size_t i = 0; i < count; ++i)
            text += line + lineEnd;
    return text;
}
} // namespace

// The cases fix where a run of eight full lines counts: it must be unbroken, and it must start
// within the first 505 lines read. A begin line decides the answer only when it comes before the
// run. Shorter data counts only next to a begin line or before an end line, and an end line
// preceded by plain text doesn't count.
TEST(CheckEncoded, Recognition) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string text;
        int result;
    } cases[] = {
        {"begin line and eight full lines", Lines({{1, "begin 644 x.txt"}, {8, full}, {1, "end"}}), 0},
        {"eight full lines without begin: a later part", Lines({{8, full}}), 1},
        {"seven full lines after a begin line",
         Lines({{1, "begin 644 x.txt"}, {7, full}, {1, "#86)C"}, {1, "end"}}), 0},
        {"full, other, eight full: the restart loses the run",
         Lines({{1, full}, {1, "x"}, {8, full}, {1, "x"}}), 2},
        {"full, other, eight full reaching an end line: the last lines of a set",
         Lines({{1, full}, {1, "x"}, {8, full}, {1, "end"}}), 1},
        {"full, other, ten full", Lines({{1, full}, {1, "x"}, {10, full}}), 1},
        {"four, other, four: not consecutive although a run follows",
         Lines({{4, full}, {1, "x"}, {4, full}, {1, "x"}, {20, full}}), 2},
        {"run starting at the 505th read", Lines({{504, "x"}, {8, full}}), 1},
        {"run starting after the 505th read", Lines({{505, "x"}, {10, full}}), 2},
        {"begin among other lines before the run",
         Lines({{3, "x"}, {1, "begin 600 a.bin"}, {1, "x"}, {8, full}}), 0},
        {"a begin line after the run is not read", Lines({{8, full}, {1, "begin 600 late.bin"}}), 1},
        {"begin without the blank", Lines({{1, "begin"}, {8, full}}), 1},
        {"capital B", Lines({{1, "Begin 644 x"}, {8, full}}), 1},
        {"LF line ends", Lines({{1, "begin 644 x"}, {8, full}}, "\n"), 0},
        {"empty file", "", 2},
        {"long lines come in pieces of 510, none of them a full line", std::string(510 * 9, 'M') + "\n", 2},
        // Encoded text with fewer than eight full lines: a begin line and a full line after it,
        // or body lines that reach an end line (the last lines of a set).
        {"a begin line, one full line, a short one and end",
         Lines({{1, "begin 644 x.txt"}, {1, full}, {1, "#86)C"}, {1, "end"}}), 0},
        {"a begin line, a short line and end", Lines({{1, "begin 644 x.txt"}, {1, "#86)C"}, {1, "end"}}), 0},
        {"a begin line, the zero-length line and end", Lines({{1, "begin 644 x.txt"}, {1, " "}, {1, "end"}}),
         0},
        {"a comment between the begin line and the data",
         Lines({{1, "begin 644 x.txt"}, {1, "# packed by hand"}, {1, full}, {1, " "}, {1, "end"}}), 0},
        {"the last lines of a set: two full lines, a short one, end",
         Lines({{2, full}, {1, "#86)C"}, {1, "end"}, {1, "original file size 2000 bytes"}}), 1},
        {"the last lines of a set after a header",
         Lines({{1, "_=_ Part 003 of 003"}, {1, ""}, {1, full}, {1, "`"}, {1, "end"}}), 1},
        {"a short line and the trailer alone",
         Lines({{1, "#86)C"}, {1, "end"}, {1, "original file size 93 bytes"}}), 1},
        {"the zero-length line and this program's trailer",
         Lines({{1, " "}, {1, "end"}, {1, "original file size 450 bytes"}}), 1},
        {"body lines ending in tabs",
         Lines({{1, "begin 644 x.txt\t"}, {2, full + "\t"}, {1, "#86)C\t"}, {1, "end\t"}}), 0},
        {"a byte-order mark before the begin line",
         "\xEF\xBB\xBF" + Lines({{1, "begin 644 x.txt"}, {1, "#86)C"}, {1, "end"}}), 0},
        {"begin with a tab after it is no begin line", Lines({{1, "begin\t644 x.txt"}, {8, full}}), 1},
        // Text is not encoded text.
        {"a blank line and end, without the trailer", Lines({{1, "text"}, {1, " "}, {1, "end"}}), 2},
        {"source code ending in end", Lines({{1, "def x"}, {1, "  1"}, {1, ""}, {1, "end"}}), 2},
        {"a log whose lines begin with M",
         Lines({{12, "MAIN: THE SERVICE STARTED AT 10:00 ON PORT 8080 (PID 4242)"}}), 2},
        {"full-length lines of text beginning with M",
         Lines({{10, "Meanwhile the lines of this text are all sixty-one long......"}}), 2},
        {"a line of text of a full line's length and first character breaks the run",
         Lines({{4, full}, {1, "MA" + std::string(58, 'a') + "A"}, {4, full}}), 2},
        {"a begin line followed by prose",
         Lines({{1, "begin 644 x.txt"}, {20, "and then some text"}, {1, "end"}}), 2},
        {"a begin line and a short line without an end line", Lines({{1, "begin 644 x.txt"}, {1, "#86)C"}}),
         2},
    };
    // The same file is rewritten for each case, so each result depends only on that case's text.
    for (const Case& c : cases) {
        WriteFile(dir.file("f"), c.text);
        IString name;
        // The case's name goes into the failure message, so a failing case can be told apart from
        // the others.
        EXPECT_EQ(ProcessFiles::CheckEncoded(dir.file("f").c_str(), name), c.result) << c.name;
    }
    IString name;
    // A path that is missing and a path that is a directory both count as not encoded, and neither
    // is an error.
    EXPECT_EQ(ProcessFiles::CheckEncoded(dir.file("missing").c_str(), name), 2);
    EXPECT_EQ(ProcessFiles::CheckEncoded(dir.path().c_str(), name), 2) << "a directory";
}

// A begin line's name becomes a plain file name in the target directory, or the file is told
// apart as a begin part whose name is refused (with the name as the line has it).
TEST(CheckEncoded, NamesFromBeginLines) {
    TempDir dir;
    struct Case {
        std::string line;
        int result;
        std::string name;
    } cases[] = {
        {"begin 644 report.txt", 0, "report.txt"},
        {"begin 644 two words", 0, "two words"},
        {"begin 644 my file.bin \t ", 0, "my file.bin"},
        {"begin 644  x", 0, "x"},
        {"begin 644 ../x", 0, "x"},
        {"begin 644 /etc/x", 0, "x"},
        {"begin 644 a/b", 0, "b"},
        {"begin 644 a\\b", 0, "b"},
        {"begin 644 ..\\..\\x", 0, "x"},
        {"begin 644 " + std::string(255, 'n'), 0, std::string(255, 'n')},
        {"begin 644 ..", 3, ".."},
        {"begin 644 .", 3, "."},
        {"begin 644 a/..", 3, "a/.."},
        {"begin 644 dir/", 3, "dir/"},
        {"begin 644 ", 3, ""},
        {"begin 644", 3, ""},
        {"begin x.txt", 3, ""},
        {"begin 644 " + std::string(300, 'n'), 3, std::string(300, 'n')},
        {"begin 7777777777777777777777777777777777 huge.mode", 0, "huge.mode"},
    };
    for (const Case& c : cases) {
        // Eight full lines follow each begin line, so the file is encoded text in every case and
        // only the begin line decides between 0 and 3.
        WriteFile(dir.file("f"), c.line + "\r\n" + Lines({{8, full}}));
        // The name starts out non-empty, so the cases that expect "" show that a refused or
        // missing name clears it.
        IString name = "before";
        EXPECT_EQ(ProcessFiles::CheckEncoded(dir.file("f").c_str(), name), c.result) << c.line;
        EXPECT_EQ(name.str(), c.name) << c.line;
    }
}

// Every part this program writes is told for what it is: the first by its begin line, with the
// whole name, every later one as a continuation part, the last one too when it holds a few full
// lines or none, and a whole file of fewer than eight full lines.
TEST_F(CodecTest, EveryPartOfOurOwnSetsIsRecognised) {
    ::mkdir(dir.file("enc").c_str(), 0700);
    // Gathers how many full lines each set's last part held, to check afterwards that every count
    // from 0 to 8 came up.
    std::set<std::size_t> lastPartFullLines;
    // 44, 45 and 46 lie around one full line, and 359 and 360 around eight of them (8 × 45 = 360).
    std::vector<std::size_t> sizes = {0, 1, 44, 45, 46, 100, 300, 359, 360, 17605};
    // Exact multiples of 45 and multiples plus 7 bytes, from 14 to 50 lines, shift where the part
    // limits fall, so the last parts end up holding different numbers of full lines.
    for (std::size_t lines = 14; lines <= 50; ++lines) {
        sizes.push_back(45 * lines);
        sizes.push_back(45 * lines + 7);
    }
    for (const std::string name : {"x.txt", "my file.bin"}) {
        const std::string input = dir.file(name);
        for (std::size_t size : sizes) {
            // Seeding with the size keeps each input the same from run to run.
            WriteFile(input, RandomBytes(size, static_cast<unsigned>(size)));
            // -1 writes a single file; 1, 2 and 4 are maximum part sizes in kilobytes.
            for (int kb : {-1, 1, 2, 4}) {
                // The fixture's Encode returns progress.created, so it is cleared first to hold
                // only this set's parts.
                progress.created.clear();
                const std::vector<std::string> parts = Encode(input, dir.file("enc") + "/", kb);
                ASSERT_FALSE(parts.empty());
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    IString found;
                    // Only the first part may carry the begin line; every later one, the last
                    // included, must come out as a continuation.
                    EXPECT_EQ(ProcessFiles::CheckEncoded(parts[i].c_str(), found), i == 0 ? 0 : 1)
                        << name << ", " << size << " bytes, " << kb << " KB, part " << i;
                    if (i == 0) {
                        EXPECT_EQ(found.str(), name);
                    }
                }
                if (parts.size() > 1) {
                    const std::string last = ReadFile(parts.back());
                    std::size_t full = 0;
                    // Counts the full lines that follow a CR LF; a search step of 2 moves past the
                    // match's "\r\n".
                    for (std::size_t at = 0; (at = last.find("\r\nM", at)) != std::string::npos; at += 2)
                        ++full;
                    // A part whose first line is a full line has no CR LF before it, so that line
                    // is counted here.
                    full += last.rfind("M", 0) == 0;
                    lastPartFullLines.insert(full);
                }
                // Removing the parts keeps the next set's files from mixing with them in the
                // shared directory.
                for (const std::string& part : parts)
                    ::unlink(part.c_str());
            }
        }
    }
    // Each count from 0 to 8 must occur in at least one set, so the last-part cases with few full
    // lines are really exercised.
    for (std::size_t full = 0; full <= 8; ++full)
        EXPECT_TRUE(lastPartFullLines.count(full))
            << "no set whose last part holds " << full << " full lines";
}
