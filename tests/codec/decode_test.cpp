/*
 * Tests UUDecode at two levels. First come its steps: reading windows of up to four lines, looking
 * ahead for an end line, finding the encoded run, decoding lines, and counting lines for the
 * percentage. Then come whole jobs through the fixture's Decode: round trips with the encoder and
 * with the sharutils tools, damaged input, refused outputs, stop requests and missing parts. Many
 * tests run a case both with fullWindows on and with it off, and expect the same bytes, reports
 * and percentages either way. DecodeTest::Open writes a text to in.uue and opens it as a job's
 * input, and NextLine shows where the stream was left.
 */
#include "classictext.h"
#include "codecfixture.h"
#include "messagetext.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {
// A full line whose 60 data characters are all c (a character of the code).
std::string Full(char c = '!') {
    // A 61-character line whose first character, 'M', gives the length 45 bytes.
    std::string line(61, c);
    line[0] = 'M';
    return line;
}
// Appends the line end to every line, the last one included, so the text always ends with a line
// end.
std::string Join(const std::vector<std::string>& lines, const char* end = "\n") {
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}
std::vector<std::string> Repeat(std::size_t n, const std::string& line) {
    return std::vector<std::string>(n, line);
}
// Joins two line lists, so a test text can be written as a sum of runs.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Runs the command through the shell and returns std::system's status, where 0 means success.
int Shell(const std::string& command) {
    return std::system(command.c_str());
}
} // namespace

// Gives the tests direct access to one job's input stream, so they can call UUDecode's steps one
// at a time.
class DecodeTest : public CodecTest {
protected:
    // A job over the text, written to a file and opened as its input.
    UUDecode& Open(const std::string& text) {
        // Each call rewrites in.uue and replaces the job, so a case never sees what an earlier one
        // read.
        WriteFile(dir.file("in.uue"), text);
        job = std::make_unique<UUDecode>(DecodeEntry(), &progress);
        EXPECT_TRUE(job->inputFile.open(dir.file("in.uue").c_str(), FileMode::text));
        return *job;
    }
    // Reads the next line, at most 299 characters, to show where the last step left the stream.
    std::string NextLine() {
        char line[300];
        job->inputFile.getline(line, sizeof line);
        return line;
    }
    std::unique_ptr<UUDecode> job;
};

// The count is the number of lines in the window that can be decoded. A short line counts only
// when an end line follows it within the lines looked at, and an end line stops the count. The
// window always reads up to four lines, or fewer on a shorter input.
TEST_F(DecodeTest, WindowCounts) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        unsigned count;
    } cases[] = {
        {"four full lines", Repeat(4, Full()), 4},
        {"full, full, short, end", {Full(), Full(), "&!!!!", "end"}, 3},
        {"full, short, end, any", {Full(), "&!!!!", "end", "xyz"}, 2},
        {"end first", {"end", Full(), Full(), Full()}, 0},
        {"end ahead of the window", {Full(), Full(), Full(), "&!!!!", "end"}, 4},
        {"no end line at all", {Full(), Full(), "&!!!!"}, 2},
        {"end line too far ahead", {Full(), "&!!!!", "x", "x", "x", "x", "x", "x", "end"}, 1},
        {"longer word after end", {Full(), "ending"}, 1},
        {"nothing full", {"abc", "def", "ghi", "jkl"}, 0},
        {"empty input", {}, 0},
    };
    for (const Case& c : cases) {
        UUDecode& decoder = Open(Join(c.lines));
        DecodeWindow window;
        EXPECT_EQ(decoder.ReadWindow(window), c.count) << c.name;
        EXPECT_EQ(window.linesRead, std::min<std::size_t>(4, c.lines.size())) << c.name;
    }
}

// After one line is read, EndAhead finds the end line two lines on, and the next read still gives
// "x", with the stream in a good state.
TEST_F(DecodeTest, EndAheadLeavesTheStreamWhereItWas) {
    UUDecode& decoder = Open(Join({Full(), "x", "end", "y"}));
    NextLine();
    EXPECT_EQ(decoder.EndAhead(), 1);
    EXPECT_EQ(NextLine(), "x");
    EXPECT_TRUE(decoder.inputFile.good());
}

// After a successful search, the stream stands at the first line of the run. After a begin line,
// it stands at the line that follows the begin line.
TEST_F(DecodeTest, SearchFindsTheRun) {
    struct Case {
        const char* name;
        std::string text;
        bool found;
        std::string nextLine; // the line the stream stands at afterwards
    } cases[] = {
        {"run after two full lines and a gap",
         Join(Repeat(2, Full('A')) + std::vector<std::string>{"x"} + Repeat(8, Full('B'))), true, Full('B')},
        {"CR LF line ends", Join({"header", Full('A'), "x"}, "\r\n") + Join(Repeat(9, Full('B')), "\r\n"),
         true, Full('B')},
        {"line feed only", Join({"header", "table", " !\"#"}) + Join(Repeat(9, Full('C'))), true, Full('C')},
        {"seven full lines", Join(Repeat(7, Full())), false, ""},
        {"begin line before few lines", Join({"junk", "begin 644 x", "#86)C", "end"}), true, "#86)C"},
        {"empty file", "", false, ""},
    };
    for (const Case& c : cases) {
        UUDecode& decoder = Open(c.text);
        EXPECT_EQ(decoder.SeekEncodedData(), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(NextLine(), c.nextLine) << c.name;
        }
    }
}

// 252 junk lines plus four of the run make the 256 lines the first search reads. The second search
// must find the whole run and stand at its first line, not at its fifth.
TEST_F(DecodeTest, RunCutByTheSearchLimitIsSearchedAgainWhole) {
    UUDecode& decoder = Open(Join(Repeat(252, "junk") + Repeat(10, Full('Z'))));
    EXPECT_FALSE(decoder.SeekEncodedData()); // 256 lines read, four of the run among them
    EXPECT_TRUE(decoder.SeekEncodedData());
    EXPECT_EQ(NextLine(), Full('Z'));
}

// Three full lines, a gap, then five full lines: the run breaks and starts again, which counts as
// damaged data and not as "not found".
TEST_F(DecodeTest, LinesOutOfOrderGiveError5001) {
    UUDecode& decoder = Open(Join(Repeat(3, Full()) + std::vector<std::string>{"gap"} + Repeat(5, Full())));
    try {
        decoder.SeekEncodedData();
        FAIL() << "no error";
    } catch (const IInvalidRequest& error) {
        ExpectError(error, "The encoded data is damaged: lines are missing or out of order.", 0, "decode",
                    "UUDecode::SeekEncodedData()", 413);
    }
}

// Characters 1 to 4 of a line form its first group and 5 to 8 its second, so index 9 starts the
// third group. Two full lines and two groups of 3 bytes come before it: 45 × 2 + 6 = 96 bytes are
// written before the error.
TEST_F(DecodeTest, InvalidCharacterGivesError5002AfterTheBytesBeforeIt) {
    std::string bad = Full();
    bad[9] = 'a'; // the third group of the line
    UUDecode& decoder = Open(Join({Full(), Full(), bad, Full(), "end"}));
    OutFileStream out;
    ASSERT_TRUE(out.open(dir.file("out").c_str(), FileMode::binary));
    try {
        decoder.Decode(out);
        FAIL() << "no error";
    } catch (const IInvalidRequest& error) {
        ExpectError(error,
                    "The encoded data contains an invalid character.\nThe decoded file may be incomplete.", 0,
                    "decode", "UUDecode::Decode(ofstream&)", 510);
    }
    out.close();
    EXPECT_EQ(ReadFile(dir.file("out")).size(), 45u * 2 + 6);
}

// Traced on "#8": '#' gives a length of 3, '8' gives 24 (011000), and the missing characters count
// as 0. The first byte is therefore 01100000, which is '`', and the other two are 0. For "#86" cut
// off by a NUL, "86" gives 'a', then '`', then 0.
TEST_F(DecodeTest, LineFormsDecode) {
    struct Case {
        const char* name;
        std::string line;
        std::string bytes;
    } cases[] = {
        {"abc", "#86)C", "abc"},
        {"backquote is zero", "#````", std::string(3, '\0')},
        {"missing characters are blanks", "#8", std::string("`\0\0", 3)},
        {"one character after the groups ignored", "!80  x", "a"},
        {"blanks and tabs after the groups ignored", "!80 \t \t", "a"},
        {"a line longer than its groups and one more is text", "!80  xyz", ""},
        {"zero-length blank", " ", ""},
        {"zero-length backquote", "`", ""},
        {"zero-length empty line", "", ""},
        {"NUL ends the text", std::string("#86\0)C", 6), std::string("a`\0", 3)},
    };
    for (const Case& c : cases) {
        // Each as the one body line after a begin line, where the search leaves it.
        UUDecode& decoder = Open(Join({"begin 644 x", c.line, "end"}));
        decoder.SeekEncodedData();
        OutFileStream out;
        ASSERT_TRUE(out.open(dir.file("out").c_str(), FileMode::binary));
        // Decode returns 1 in every case here, the zero-length and text-line cases included.
        EXPECT_EQ(decoder.Decode(out), 1) << c.name;
        out.close();
        EXPECT_EQ(ReadFile(dir.file("out")), c.bytes) << c.name;
    }
}

// Every size from 0 to 400 covers each remainder modulo 45 and many counts of lines.
TEST_F(DecodeTest, RoundTripOfEverySizeUpTo400) {
    for (std::size_t size = 0; size <= 400; ++size) {
        const std::string bytes = RandomBytes(size, static_cast<unsigned>(size));
        auto parts = EncodeBytes(bytes);
        ASSERT_EQ(Decode(parts, dir.file("out")), 0) << size;
        ASSERT_EQ(ReadFile(dir.file("out")), bytes) << size;
        // Multi-part with one body line per part: every later part continues the data.
        parts = EncodeBytes(bytes, 0);
        ASSERT_EQ(Decode(parts, dir.file("out")), 0) << size;
        ASSERT_EQ(ReadFile(dir.file("out")), bytes) << size << " in " << parts.size() << " parts";
    }
    EXPECT_TRUE(progress.errors.empty());
}

// 3 MB plus 17 bytes, as a single file, in parts of at most 32 KB and in parts of at most 1000 KB.
TEST_F(DecodeTest, RoundTripOfMegabytesSingleAndMultiPart) {
    const std::string bytes = RandomBytes(3 * 1024 * 1024 + 17, 7);
    for (int maxPartKb : {-1, 32, 1000}) {
        auto parts = EncodeBytes(bytes, maxPartKb);
        progress.percents.clear();
        EXPECT_EQ(Decode(parts, dir.file("out")), 0);
        EXPECT_EQ(ReadFile(dir.file("out")), bytes) << maxPartKb << " KB parts: " << parts.size();
        EXPECT_TRUE(std::is_sorted(progress.percents.begin(), progress.percents.end()));
        // The percentages must never fall and must reach at least 95 by the end.
        EXPECT_GE(progress.percents.back(), 95u); // the line estimate is a little high
    }
    EXPECT_TRUE(progress.errors.empty());
}

// sharutils writes LF-only text; the assert on '\r' confirms that these cases exercise LF line
// ends.
TEST_F(DecodeTest, SharutilsTextDecodes) {
    for (std::size_t size : {0u, 1u, 44u, 45u, 100u, 359u, 360u, 10000u, 1048576u}) {
        WriteFile(dir.file("data"), RandomBytes(size, 3));
        ASSERT_EQ(Shell("cd '" + dir.path() + "' && uuencode data data > data.uue"), 0)
            << "sharutils missing";
        const std::string text = ReadFile(dir.file("data.uue"));
        ASSERT_EQ(text.find('\r'), std::string::npos);
        ASSERT_EQ(Decode({dir.file("data.uue")}, dir.file("out")), 0) << size;
        EXPECT_EQ(ReadFile(dir.file("out")), ReadFile(dir.file("data"))) << size;
    }
}

// sharutils wants a zero-length line before "end"; our text has one only when the input's size
// is a multiple of 45 (the empty input included). Other sizes end in "Short file" there.
TEST_F(DecodeTest, SharutilsDecodesOurTextOfWholeLines) {
    const std::string sharOut = dir.file("shar.out");
    for (std::size_t size : {0u, 45u, 450u, 45u * 7000u}) {
        const std::string bytes = RandomBytes(size, 5);
        auto parts = EncodeBytes(bytes);
        // For sizes that are multiples of 45, sharutils reads our single file whole.
        ASSERT_EQ(Shell("uudecode -o '" + sharOut + "' '" + parts[0] + "'"), 0) << size;
        EXPECT_EQ(ReadFile(sharOut), bytes) << size;
        // Parts only as one text: sharutils reads one file from its begin line to "end".
        parts = EncodeBytes(bytes, 2);
        std::string all;
        for (const std::string& part : parts)
            all += ReadFile(part);
        WriteFile(dir.file("all.uue"), all);
        ASSERT_EQ(Shell("uudecode -o '" + sharOut + "' '" + dir.file("all.uue") + "'"), 0) << size;
        EXPECT_EQ(ReadFile(sharOut), bytes) << size;
    }
    auto parts = EncodeBytes(RandomBytes(100, 5));
    // 100 bytes is not a multiple of 45, so sharutils must fail on this text.
    EXPECT_NE(Shell("uudecode -o '" + sharOut + "' '" + parts[0] + "' 2>/dev/null"), 0);
}

// Each damaged copy comes from one encoded file of 1000 bytes, which is 22 full lines (990 bytes)
// and a 10-byte line.
TEST_F(DecodeTest, BadInput) {
    const std::string text = ReadFile(EncodeBytes(RandomBytes(1000, 9))[0]);
    std::string lowerCase = text;
    // Position 20 after the first "\nM" lies inside the first full line, in its data characters.
    lowerCase[lowerCase.find("\nM") + 20] = 'q';
    std::string ctrlZ = text;
    ctrlZ[ctrlZ.find("\nM") + 30] = '\x1a';
    std::string withNul = text;
    // Searching again one past the first "\nM" finds the second full line, so the NUL lands there.
    withNul[withNul.find("\nM", withNul.find("\nM") + 1) + 10] = '\0'; // in the second full line
    std::string crOnly = text;
    for (char& c : crOnly)
        if (c == '\n')
            c = '\r';
    // The cut keeps the 10-byte line but drops the end line. That line is then not decoded, which
    // leaves the 990 bytes of the full lines.
    std::string noEnd = text.substr(0, text.find("end\r\n"));
    std::string truncated = text.substr(0, text.size() / 2);
    struct Case {
        const char* name;
        std::string text;
        int failure;
        std::size_t errors;
        std::size_t outputSize;
    } cases[] = {
        // Data that never reaches its end line is an incomplete output: reported, a failure.
        {"lower-case letter in a group", lowerCase, 1, 1, 0},
        {"Ctrl-Z in the middle", ctrlZ, 1, 1, 0},
        {"NUL byte: the rest of the line is blanks", withNul, 0, 0, 1000},
        {"CR without LF: one long line, no data", crOnly, 1, 1, 0},
        {"missing end: reported, what was decoded stays", noEnd, 1, 1, 990},
        {"truncated in the middle of a line", truncated, 1, 1, 0},
        {"lines of 10,000 characters", std::string(10000, 'M') + "\n" + std::string(10000, '!') + "\n", 1, 1,
         0},
        {"empty file", "", 1, 1, 0},
        {"begin line with no name and a huge mode", "begin 77777777777777777777777777\n#86)C\nend\n", 0, 0,
         3},
    };
    // Every case must give the same failure, the same reports and the same output both with and
    // without whole windows.
    for (bool whole : {true, false})
        for (const Case& c : cases) {
            fullWindows = whole;
            WriteFile(dir.file("bad.uue"), c.text);
            progress.errors.clear();
            EXPECT_EQ(Decode({dir.file("bad.uue")}, dir.file("out")), c.failure) << c.name << whole;
            EXPECT_EQ(progress.errors.size(), c.errors) << c.name << whole;
            // An outputSize of 0 skips the size check, since those cases leave no decoded file to
            // measure.
            if (c.outputSize) {
                EXPECT_EQ(ReadFile(dir.file("out")).size(), c.outputSize) << c.name << whole;
            }
        }
}

// Windows of four full lines are decoded whole, where they lie, as many at a time as the buffers
// hold (at most 64); any other line leaves that way for the line-by-line one from the start of its
// window. Both ways give the same bytes, the same reports and the same percentages, whatever line
// comes at whatever place of a window or of a run of windows.
TEST_F(DecodeTest, FullWindowsDecodeAsLineByLine) {
    // 1200 full lines and a 20-byte line, so the data spans several batches of 64 windows.
    const std::string bytes = RandomBytes(1200 * 45 + 20, 3);
    const std::vector<std::string> data = ClassicBody(bytes, '`');
    // A copy of one of the data's full lines, used as the base of the altered lines.
    const std::string full = data[5];
    auto with = [&](std::size_t at, char c) {
        std::string line = full;
        line[at] = c;
        return line;
    };
    const struct {
        const char* name;
        std::string line;
    } others[] = {
        {"none", ""}, // the data as it is
        {"62 characters", full + "!"},
        {"62 characters, the last outside the code", full + "a"},
        {"63 characters", full + "!!"},
        {"60 characters", full.substr(0, 60)},
        {"a carriage return inside", full.substr(0, 30) + "\r" + full.substr(30)},
        {"a carriage return at the end", full + "\r"},
        {"a tab at the end", full + "\t"},
        {"a letter outside the code", with(30, 'a')},
        {"a NUL byte", with(20, '\0')},
        {"a Ctrl-Z", with(40, '\x1a')},
        {"a short line", "#86)C"},
        {"a line of text", "Hello, world"},
        {"an empty line", ""},
        {"a blank", " "},
        {"an end line", "end"},
    };
    for (const char* lineEnd : {"\n", "\r\n"})
        for (const auto& other : others)
            for (std::size_t at :
                 {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,   11,   100,  101,
                  102, 103, 256, 257, 258, 259, 260, 261, 262, 263, 1000, 1001, 1002, 1003}) {
                std::vector<std::string> lines = data;
                // The "none" case leaves the data unchanged, and serves as the check that the
                // plain data decodes correctly.
                if (other.name != std::string("none"))
                    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), other.line);
                const std::string text = Join(std::vector<std::string>{"begin 644 x.bin"} + lines +
                                                  std::vector<std::string>{"end"},
                                              lineEnd);
                WriteFile(dir.file("in.uue"), text);
                struct Outcome {
                    int failure;
                    bool written;
                    std::string bytes;
                    std::vector<std::string> errors;
                    std::vector<unsigned> percents;
                } outcomes[2];
                // Pass 0 decodes line by line, pass 1 in whole windows; out is removed first so
                // that "written" tells whether this pass created it.
                for (int whole = 0; whole < 2; ++whole) {
                    ::unlink(dir.file("out").c_str());
                    progress.errors.clear();
                    progress.percents.clear();
                    fullWindows = whole == 1;
                    Outcome& o = outcomes[whole];
                    o.failure = Decode({dir.file("in.uue")}, dir.file("out"));
                    o.written = FileExists(dir.file("out"));
                    o.bytes = o.written ? ReadFile(dir.file("out")) : "";
                    for (const IException& error : progress.errors)
                        o.errors.push_back(error.text().str());
                    o.percents = progress.percents;
                }
                const std::string where = std::string(other.name) + " at line " + std::to_string(at) +
                                          (lineEnd[0] == '\r' ? " (CR LF)" : " (LF)");
                EXPECT_EQ(outcomes[1].failure, outcomes[0].failure) << where;
                EXPECT_EQ(outcomes[1].written, outcomes[0].written) << where;
                EXPECT_TRUE(outcomes[1].bytes == outcomes[0].bytes) << where;
                EXPECT_EQ(outcomes[1].errors, outcomes[0].errors) << where;
                EXPECT_EQ(outcomes[1].percents, outcomes[0].percents) << where;
                // Without an inserted line the decode must succeed and reproduce the input.
                if (other.name == std::string("none")) {
                    EXPECT_EQ(outcomes[1].failure, 0);
                    EXPECT_TRUE(outcomes[1].bytes == bytes);
                }
            }
}

// Lines counted together leave the count and the percentage as lines counted one by one, and show
// the same percentages: with and without an estimate, small and huge ones, past the estimate, and
// where the line count wraps (between two lines from which the percentage may change, too).
TEST_F(DecodeTest, LinesCountedTogetherAsOneByOne) {
    // Cases cover no estimate, a small estimate, a large estimate, a count already past its
    // estimate, and a line count close to the top of uint32_t, with the percentage state preset.
    const struct Case {
        const char* name;
        std::uint32_t estimate, linesRead, percentCheckAt, lastPercent;
        bool shown; // any percentage is shown
    } cases[] = {
        {"no estimate", 0, 0, 0, 0, false},
        {"a small input", 7, 0, 0, 0, true},
        {"a large input", 1000003, 0, 0, 0, true},
        {"past the estimate", 300, 400, 0, 0, false},
        {"the count wraps", 4294967295u, 4294000000u, 0, 0, true},
        {"the count wraps before the next change", 4000000, 4294967295u, 5, 3, true},
    };
    for (const Case& c : cases) {
        RecordingProgress oneByOne, together;
        UUDecode one(DecodeEntry(), &oneByOne), all(DecodeEntry(), &together);
        for (UUDecode* job : {&one, &all}) {
            // Both jobs start from the same counters, so any difference comes from counting
            // together rather than one by one.
            job->lineEstimate = c.estimate;
            job->linesRead = c.linesRead;
            job->percentCheckAt = c.percentCheckAt;
            job->lastPercent = c.lastPercent;
        }
        // Without an estimate, each line adds 0 percent.
        const double percentPerLine = c.estimate ? 100.0 / c.estimate : 0.0;
        std::mt19937 random(9);
        for (int step = 0; step < 4000; ++step) {
            // Batches of 0 to 299 lines, from a fixed seed; a batch of 0 must change nothing.
            const std::size_t lines = random() % 300;
            for (std::size_t i = 0; i < lines; ++i)
                one.CountDecodedLine(percentPerLine);
            all.CountDecodedLines(lines, percentPerLine);
            // All four counters must match after every batch, and not only at the end.
            ASSERT_EQ(all.linesRead, one.linesRead) << c.name << " step " << step;
            ASSERT_EQ(all.lastPercent, one.lastPercent) << c.name << " step " << step;
            ASSERT_EQ(all.previousPercent, one.previousPercent) << c.name << " step " << step;
            ASSERT_EQ(all.percentCheckAt, one.percentCheckAt) << c.name << " step " << step;
        }
        EXPECT_EQ(together.percents, oneByOne.percents) << c.name;
        EXPECT_EQ(oneByOne.percents.empty(), !c.shown) << c.name;
    }
}

// A directory among the parts is reported as "could not be opened", and the job fails.
TEST_F(DecodeTest, DirectoryOrMissingPartIsReportedAndKept) {
    auto parts = EncodeBytes(RandomBytes(500, 1));
    EXPECT_EQ(Decode({dir.path(), parts[0]}, dir.file("out")), 1);
    ASSERT_EQ(progress.errors.size(), 1u);
    EXPECT_NE(progress.errors[0].text().str().find("could not be opened"), std::string::npos);
    progress.errors.clear();
    // An output in a missing directory gets its own message, with the file's bare name in it.
    EXPECT_EQ(Decode(parts, dir.file("no/such/dir/out")), 1);
    ASSERT_EQ(progress.errors.size(), 1u);
    EXPECT_EQ(progress.errors[0].text().str(),
              "The file out could not be created: the directory does not exist.");
}

// An output that is one of its own parts, however spelled, or that another running job writes,
// is refused: nothing is written, the parts stay and the reason is given.
TEST_F(DecodeTest, OutputThatIsAPartOrAnotherJobsFileIsRefused) {
    // 3000 bytes fit in one part, so the output can be spelled as the only part.
    auto parts = EncodeBytes(RandomBytes(3000, 4));
    ASSERT_EQ(parts.size(), 1u);
    const std::string before = ReadFile(parts[0]);
    // The double slash spells the part's path differently, and the output must still be recognised
    // as the part itself.
    const std::string spelled = dir.path() + "//" + parts[0].substr(parts[0].rfind('/') + 1);
    EXPECT_EQ(Decode(parts, spelled), 1);
    ASSERT_EQ(progress.errors.size(), 1u);
    EXPECT_EQ(progress.errors[0].text(), MessageText(5150, {"x.000"}));
    EXPECT_EQ(ReadFile(parts[0]), before);

    progress.errors.clear();
    // A second FileClaims opens and commits out, standing for another running job that holds the
    // file.
    FileClaims otherJob;
    OutFileStream held;
    int error = 0;
    ASSERT_EQ(otherJob.OpenOutput(dir.file("out").c_str(), false, held, FileMode::binary, error),
              FileClaims::opened);
    held.write("other job's data");
    held.close();
    ASSERT_EQ(otherJob.CommitOutput(dir.file("out").c_str(), 0644, false, error), FileClaims::opened);
    EXPECT_EQ(Decode(parts, dir.file("out")), 1);
    ASSERT_EQ(progress.errors.size(), 1u);
    EXPECT_EQ(progress.errors[0].text(), MessageText(5152, {"out"}));
    EXPECT_EQ(ReadFile(dir.file("out")), "other job's data");
    // Once the claims are released, the same output is accepted, and the earlier file is replaced.
    otherJob.ReleaseAll();
    EXPECT_EQ(Decode(parts, dir.file("out")), 0) << "once that job is done, the file is the user's";
}

// A stop request ends the job after the window it is seen in; the cut output is not left behind,
// and a user's file that it was to replace stays as it was.
TEST_F(DecodeTest, StopRequestEndsAfterOneWindowAndLeavesNoCutOutput) {
    // 100 full lines make more than one window, so the job has data left when the stop is seen.
    auto parts = EncodeBytes(RandomBytes(45 * 100, 2));
    for (const bool userFile : {false, true}) {
        if (userFile)
            WriteFile(dir.file("out"), "the user's file");
        // The directory's listing from before the decode must match the listing after it.
        const auto before = Listing(dir.path());
        // The stop is requested before the job starts, so it is seen in the first window.
        stopRequested = 1;
        EXPECT_EQ(Decode(parts, dir.file("out")), 1) << userFile;
        stopRequested = 0;
        EXPECT_EQ(Listing(dir.path()), before) << userFile << ": no cut output, no temporary file";
        if (userFile) {
            EXPECT_EQ(ReadFile(dir.file("out")), "the user's file");
        }
        EXPECT_TRUE(progress.errors.empty()) << "a stop is no failure to report";
    }
}

TEST_F(DecodeTest, AMissingLastPartIsReportedAsAFailure) {
    // 20000 bytes in parts of at most 4 KB make at least three parts; dropping the last one leaves
    // the data without its end line.
    auto parts = EncodeBytes(RandomBytes(20000, 5), 4);
    ASSERT_GE(parts.size(), 3u);
    parts.pop_back(); // the part with the end line never arrives
    EXPECT_EQ(Decode(parts, dir.file("out")), 1);
    ASSERT_EQ(progress.errors.size(), 1u);
    // A set that never reaches its end line gets the same message 5001 as lines that are missing
    // or out of order.
    EXPECT_EQ(progress.errors[0].text(), MessageText(5001));
}
