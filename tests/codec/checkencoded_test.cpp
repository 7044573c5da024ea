#include "processfiles.h"
#include "tempdir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
const std::string full = "M" + std::string(60, '!');

std::string Lines(std::vector<std::pair<std::size_t, std::string>> runs, const char* lineEnd = "\r\n") {
    std::string text;
    for (const auto& [count, line] : runs)
        for (std::size_t i = 0; i < count; ++i)
            text += line + lineEnd;
    return text;
}
} // namespace

TEST(CheckEncoded, Recognition) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string text;
        int result;
    } cases[] = {
        {"begin line and eight full lines", Lines({{1, "begin 644 x.txt"}, {8, full}, {1, "end"}}), 0},
        {"eight full lines without begin: a later part", Lines({{8, full}}), 1},
        {"seven full lines after a begin line", Lines({{1, "begin 644 x.txt"}, {7, full}, {1, "#86)C"}, {1, "end"}}), 0},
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
    };
    for (const Case& c : cases) {
        WriteFile(dir.file("f"), c.text);
        IString name;
        EXPECT_EQ(ProcessFiles::CheckEncoded(dir.file("f").c_str(), name), c.result) << c.name;
    }
    IString name;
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
        WriteFile(dir.file("f"), c.line + "\r\n" + Lines({{8, full}}));
        IString name = "before";
        EXPECT_EQ(ProcessFiles::CheckEncoded(dir.file("f").c_str(), name), c.result) << c.line;
        EXPECT_EQ(name.str(), c.name) << c.line;
    }
}
