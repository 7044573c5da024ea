/*
 * Tests the uuencode job end to end. Small inputs are compared byte for byte with a header, body
 * and trailer built by the helpers below; larger ones are checked through their CR LF lines and
 * their count of full lines. Other tests drive UUEncode step by step, calling OpenInput before
 * WriteHeader and closing partOutput before asking NextPartName for the next name. They check the
 * begin line's mode, where parts split at a size bound, the percentages sent to progress, and how
 * part names are made, derived, asked for and refused. dir, progress, theSettings and
 * stopRequested are state shared with the fixture.
 */
#include "codecfixture.h"
#include "encodequestions.h"

#include "messagetext.h"
#include <algorithm>
#include <map>
#include <set>
#include <unistd.h>

namespace {
// Expected start of a file: a credit line, a blank line, "table", then the 64 code characters from
// blank (0x20) to underscore (0x5F) in two lines of 32, then the begin line with mode and name;
// every line ends in CR LF.
std::string Header(const std::string& mode, const std::string& name) {
    return "Created with Ostrel\r\n\r\ntable\r\n !\"#$%&'()*+,-./0123456789:;<=>?\r\n"
           "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_\r\nbegin " +
           mode + " " + name + "\r\n";
}
// The size is inserted as given, e.g. "100" gives "original file size 100 bytes".
std::string Trailer(const std::string& size) {
    return "end\r\noriginal file size " + size + " bytes\r\n";
}
// Deterministic varied bytes: byte i is the low eight bits of i * 7 + 3, so Bytes(3) is 3, 10, 17,
// and from byte 37 on the values wrap (262 becomes 6).
std::string Bytes(std::size_t n) {
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(i * 7 + 3);
    return bytes;
}
// The lines of a file in text mode (CR LF required at every line end).
std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(text.substr(from, at - from));
    // from reaches the text's size only if the last line is closed by CR LF; empty text gives no
    // lines and passes.
    EXPECT_EQ(from, text.size()) << "text after the last line end";
    return lines;
}
std::size_t FullLines(const std::string& text) {
    auto lines = CrLfLines(text);
    // A full line holds 45 bytes: the length character M (0x20 + 45) and 15 groups of four
    // characters, 61 in all without the line end.
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [](const std::string& l) { return l.size() == 61 && l[0] == 'M'; }));
}
} // namespace

TEST_F(CodecTest, ExactBytesOfSmallInputs) {
    // 45 bytes are exactly one full line, and zero values are written as blanks.
    const std::string x = std::string(45, '\0');
    std::string blanks(61, ' '); // a full line of zero bytes
    blanks[0] = 'M';
    struct Case {
        const char* name;
        std::string input;
        std::string body;
    } cases[] = {
        {"empty input: a single blank line", "", " \r\n"},
        {"abc", "abc", "#86)C\r\n"},
        {"45 zero bytes: full line of blanks, then the zero-length line", x, blanks + "\r\n \r\n"},
        {"46 bytes: one full line, then a line of one byte", x + "a", blanks + "\r\n!80  \r\n"},
    };
    // Worked rows: abc has length # (0x20 + 3) and groups 0x61 0x62 0x63 -> 24 22 9 35 -> "86)C";
    // the 46th byte 'a' is padded with zero bits to 24 16 0 0, giving "80" and two blanks; a lone
    // blank (zero-length line) follows only a full last line or empty input.
    for (const Case& c : cases) {
        auto parts = EncodeBytes(c.input);
        // The expected header shows the input as x.txt with mode 644, so its one part is x.000.
        ASSERT_EQ(parts, std::vector<std::string>{dir.file("x.000")}) << c.name;
        EXPECT_EQ(ReadFile(parts[0]),
                  Header("644", "x.txt") + c.body + Trailer(std::to_string(c.input.size())))
            << c.name;
    }
}

TEST_F(CodecTest, HundredBytesGiveTwoFullLinesAndOneOfTen) {
    auto parts = EncodeBytes(Bytes(100));
    auto lines = CrLfLines(ReadFile(parts[0]));
    // Six header lines, two full lines, the 10-byte line, end and the size line: no zero-length
    // line follows a short last line.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[6].substr(0, 1), "M");
    EXPECT_EQ(lines[7].size(), 61u);
    // Length character for 10 bytes is 0x20 + 10; four groups make 1 + 16 = 17 characters.
    EXPECT_EQ(lines[8][0], '\x2A');
    EXPECT_EQ(lines[8].size(), 17u);
    EXPECT_EQ(lines[9], "end");
    EXPECT_EQ(lines[10], "original file size 100 bytes");
    // Zero values are written as blanks, so the backquote never appears.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find('`'), std::string::npos);
}

TEST_F(CodecTest, ModeFollowsReadPermissionAndHeaderCounts106ForXTxt) {
    const std::string input = dir.file("x.txt");
    WriteFile(input, "data");
    // In these rows the mode is 644 when the owner write bit is set and 444 otherwise; group and
    // other bits change nothing.
    for (auto [permissions, mode] : {std::pair{0444, "444"}, {0644, "644"}, {0600, "644"}, {0400, "444"}}) {
        chmod(input.c_str(), static_cast<mode_t>(permissions));
        UUEncode job(input.c_str(), (dir.path() + "/").c_str(), &progress);
        // The input is opened before the header is written; fileSize is then the 4 bytes of
        // "data".
        ASSERT_TRUE(job.OpenInput());
        OutFileStream out;
        ASSERT_TRUE(out.open(dir.file("header").c_str(), FileMode::text));
        job.WriteHeader(out);
        ASSERT_TRUE(out.close());
        EXPECT_EQ(ReadFile(dir.file("header")), Header(mode, "x.txt")) << permissions;
        EXPECT_EQ(job.charactersWritten, 106u); // the begin line is 15 characters for either mode
        EXPECT_EQ(job.fileSize, 4u);
    }
}

TEST_F(CodecTest, NameWithBlanksIsWrittenWhole) {
    const std::string input = dir.file("my file.txt");
    WriteFile(input, "x");
    chmod(input.c_str(), 0644);
    auto parts = Encode(input, dir.path() + "/");
    ASSERT_EQ(parts.size(), 1u);
    // Only the extension is replaced by the part number; the blank stays in the part name and in
    // the begin line, the file's sixth line.
    EXPECT_EQ(parts[0], dir.file("my file.000"));
    EXPECT_EQ(CrLfLines(ReadFile(parts[0]))[5], "begin 644 my file.txt");
}

// "max part-size" 1 and a header of 106: the parts end at W = 1051, 2059, 3130 and 4138.
TEST_F(CodecTest, PartBoundOfOneKilobyte) {
    // 70 full lines and a 10-byte line, at a bound of one kilobyte per part.
    auto parts = EncodeBytes(Bytes(70 * 45 + 10), 1);
    ASSERT_EQ(parts.size(), 5u);
    // The counts add up to the input's 70 full lines; the 10-byte line and the trailer fall in the
    // fifth part.
    const std::size_t expected[] = {15, 16, 17, 16, 6};
    for (std::size_t k = 0; k < parts.size(); ++k) {
        EXPECT_EQ(parts[k], dir.file("x.00" + std::to_string(k)));
        const std::string text = ReadFile(parts[k]);
        EXPECT_EQ(FullLines(text), expected[k]) << "part " << k + 1;
        // Only the first part holds the begin line and only the last holds end.
        EXPECT_EQ(text.find("begin ") != std::string::npos, k == 0);
        EXPECT_EQ(text.find("\r\nend\r\n") != std::string::npos, k == 4);
    }
}

TEST_F(CodecTest, PartSizeZeroPutsOneBodyLineInEveryPart) {
    // 100 bytes with a bound of 0: each part closes after its first body line.
    auto parts = EncodeBytes(Bytes(100), 0);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(CrLfLines(ReadFile(parts[0])).size(), 7u); // header and one full line
    EXPECT_EQ(CrLfLines(ReadFile(parts[1])).size(), 1u);
    // The last part is exactly the 10-byte line followed by the trailer.
    EXPECT_EQ(ReadFile(parts[2]), CrLfLines(ReadFile(parts[2]))[0] + "\r\n" + Trailer("100"));
}

TEST_F(CodecTest, BoundOnTheLastFullLine) {
    // 15 full lines reach the bound exactly at the end of an input of 15 x 45 bytes.
    auto parts = EncodeBytes(Bytes(15 * 45), 1);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(FullLines(ReadFile(parts[0])), 15u);
    // The zero-length line due after a full last line spills into a second part together with the
    // trailer.
    EXPECT_EQ(ReadFile(parts[1]), " \r\n" + Trailer("675"));
    // The bound reached on the short last line: that line and the trailer stay in the part.
    parts = EncodeBytes(Bytes(14 * 45 + 44), 1);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_NE(ReadFile(parts[0]).find(Trailer("674")), std::string::npos);
}

TEST_F(CodecTest, PercentShownOnlyWhenItGrows) {
    EncodeBytes("abc");
    EXPECT_EQ(progress.percents, std::vector<unsigned>{99}); // 100 / 3 in single precision, times 3
    progress.percents.clear();
    EncodeBytes(Bytes(45 * 1000));
    // 45,000 bytes are 1000 full lines, giving a hundred reports in rising order.
    EXPECT_EQ(progress.percents.size(), 100u);
    EXPECT_TRUE(std::is_sorted(progress.percents.begin(), progress.percents.end()));
    progress.percents.clear();
    EncodeBytes("");
    // An empty input reports no percentage at all.
    EXPECT_TRUE(progress.percents.empty());
}

// Runs of full lines are encoded together where their bytes lie, as many as the buffers hold, up to
// the line that fills a part or may change the percentage: the parts, every byte of them and the
// percentages are those of lines encoded one by one, whatever the size (also across refills of the
// input's buffer) and the part bound.
TEST_F(CodecTest, LineRunsEncodeAsLineByLine) {
    // Sizes around a line's 45 bytes, a single byte after full lines, and inputs up to 700000
    // bytes.
    const std::size_t sizes[] = {0, 1, 44, 45, 46, 90, 23 * 45 + 1, 100 * 45, 1000 * 45 + 17, 300001, 700000};
    for (const std::size_t size : sizes)
        for (const int partKb : {-1, 0, 1, 3, 64}) {
            if (partKb == 0 && size > 100 * 45)
                continue; // a part for every line: a thousand parts say nothing more
            // The input is written once per row and shared by both runs; seeding by size gives
            // each size its own bytes.
            WriteFile(dir.file("x.txt"), RandomBytes(size, static_cast<unsigned>(size)));
            ::chmod(dir.file("x.txt").c_str(), 0644);
            struct Outcome {
                std::vector<std::string> names, texts;
                std::vector<unsigned> percents;
            } outcomes[2];
            for (int runs = 0; runs < 2; ++runs) {
                const std::string target = dir.file("runs" + std::to_string(size) + "-" +
                                                    std::to_string(partKb) + "-" + std::to_string(runs));
                ::mkdir(target.c_str(), 0700);
                progress.created.clear();
                progress.percents.clear();
                // Run 0 encodes line by line, run 1 in runs of lines.
                lineRuns = runs == 1;
                for (const std::string& part : Encode(dir.file("x.txt"), target + "/", partKb)) {
                    outcomes[runs].names.push_back(part.substr(target.size()));
                    outcomes[runs].texts.push_back(ReadFile(part));
                    ::unlink(part.c_str());
                }
                outcomes[runs].percents = progress.percents;
            }
            const std::string where = std::to_string(size) + " bytes, part size " + std::to_string(partKb);
            EXPECT_EQ(outcomes[1].names, outcomes[0].names) << where;
            // EXPECT_TRUE keeps a failure from printing whole part texts.
            EXPECT_TRUE(outcomes[1].texts == outcomes[0].texts) << where;
            EXPECT_EQ(outcomes[1].percents, outcomes[0].percents) << where;
        }
}

TEST_F(CodecTest, PartThatCannotBeCreatedIsReportedWithItsCause) {
    ::mkdir(dir.file("x.000").c_str(), 0700); // a directory stands at the first part's name
    // 250 letters, ".text" and the appended "000" make a 258-character name.
    const std::string longName(250, 'l');
    const struct Case {
        std::string input, target, text;
    } cases[] = {
        {"x.txt", dir.path() + "/missing/",
         "The file x.000 could not be created: the directory does not exist."},
        {"x.txt", dir.path() + "/", "The file x.000 could not be created: a directory has that name."},
        {longName + ".text", dir.path() + "/",
         "The file " + longName + ".text000 could not be created: the name is too long."},
    };
    // A directory the user may not write into (root may: that row needs an ordinary user).
    ::mkdir(dir.file("closed").c_str(), 0500);
    std::vector<Case> rows(std::begin(cases), std::end(cases));
    if (::geteuid() != 0)
        rows.push_back(
            {"x.txt", dir.path() + "/closed/", "The file x.000 could not be created: access was denied."});
    for (const Case& c : rows) {
        progress.errors.clear();
        UUEncode job(dir.file(c.input).c_str(), c.target.c_str(), &progress);
        IString name = "unchanged";
        // On failure NextPartName returns 1, leaves name as it was, reports nothing created and
        // exactly one error naming the cause.
        EXPECT_EQ(job.NextPartName(name), 1) << c.text;
        EXPECT_EQ(name, IString("unchanged"));
        EXPECT_TRUE(progress.created.empty());
        ASSERT_EQ(progress.errors.size(), 1u) << c.text;
        EXPECT_EQ(progress.errors[0].text().str(), c.text);
    }
}

TEST_F(CodecTest, FstatFailureThrowsAccessError) {
    UUEncode job("/in/gone.bin", "/out/", &progress);
    try {
        // The message names the file by its base name only, without "/in/".
        job.throwFstatException();
        FAIL();
    } catch (const IAccessError& error) {
        ExpectError(error, "The size of the file gone.bin could not be read.", 1, "encode",
                    "UUEncode::throwFstatException()", 68);
    }
}

TEST_F(CodecTest, AutomaticPartNames) {
    const struct Case {
        const char* input;
        std::vector<std::string> names;
    } cases[] = {
        {"report.txt", {"report.000", "report.001"}},
        {"archive.tar.gz", {"archive.tar.gz000", "archive.tar.gz001"}},
        {"a.b.c", {"a.000", "a.001"}},
        {"x.c", {"x.000", "x.001"}},
        {"ab", {"ab000", "ab001"}},
    };
    // Each row asks one job for two consecutive automatic names.
    theSettings->SetAutoOutputFileName(1);
    const std::string target = dir.file("out") + "/";
    ::mkdir(target.c_str(), 0700);
    for (const Case& c : cases) {
        // The input's directory "/in.d/" holds a dot, and the expected names show it is not taken
        // as the extension.
        UUEncode job((std::string("/in.d/") + c.input).c_str(), target.c_str(), &progress);
        std::vector<std::string> names;
        IString name;
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            ASSERT_EQ(job.NextPartName(name), 0) << c.input;
            // NextPartName opens the part; it is closed before the next name is asked for.
            job.partOutput.close();
            names.push_back(name.str().substr(target.size()));
        }
        EXPECT_EQ(names, c.names) << c.input;
    }
}

TEST_F(CodecTest, DerivedPartNamesSortInPartOrderAndKeepTheirLength) {
    const struct Case {
        const char* base;
        std::vector<std::pair<std::uint32_t, std::string>> names; // index, name
    } cases[] = {
        {"/out/data.001",
         {{1, "/out/data.002"}, {8, "/out/data.009"}, {9, "/out/data.010"}, {998, "/out/data.999"}}},
        {"/out/data.999", {{1, "/out/data1000"}, {999, "/out/data1998"}}},
        {"/out/data", {{1, "/out/data001"}, {2, "/out/data002"}, {999, "/out/data999"}}},
        {"/out/o.uue", {{1, "/out/o.uue001"}, {2, "/out/o.uue002"}}},
        {"/home/a.b/data.001", {{1, "/home/a.b/data.002"}}},
        {"/home/a.b/data", {{1, "/home/a.b/data001"}}},
        {"/out/d.9", {{1, "/out/d10"}, {90, "/out/d99"}, {91, "/out/d99001"}, {999, "/out/d99909"}}},
        {"/out/d.05", {{94, "/out/d.99"}, {95, "/out/d100"}, {994, "/out/d999"}, {995, "/out/d999001"}}},
        {"/out/x.1a", {{1, "/out/x.1a001"}}},
    };
    // The rows show counting first in the digits after the dot (data.009 -> data.010), then taking
    // the dot's place (data.999 + 1 = data1000, d.9 + 1 = d10), then appending three digits (d.9
    // with index 91 gives d99001); bases with no digits after a dot get 001, 002 appended, and a
    // dot in a directory is left alone.
    for (const Case& c : cases)
        for (const auto& [index, name] : c.names)
            EXPECT_EQ(UUEncode::DerivedPartName(c.base, index).str(), name) << c.base << " " << index;

    // Over a whole job of parts, from every kind of base: the names sort in part order, byte by
    // byte as the decoder orders them, and grow at most once.
    for (const char* base : {"/out/data.000", "/out/data.001", "/out/data.500", "/out/data.999", "/out/d.1",
                             "/out/d.9", "/out/d.05", "/out/o.uue", "/out/data", "/out/x.abcd"}) {
        std::vector<std::string> names{base};
        std::set<std::size_t> lengths;
        // Indices 1 up to maxParts - 1, with the base itself standing as the first part.
        for (std::uint32_t i = 1; i < UUEncode::maxParts; ++i) {
            names.push_back(UUEncode::DerivedPartName(base, i).str());
            lengths.insert(names.back().size());
        }
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << base;
        // No two parts of a job share a name.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << base;
        EXPECT_LE(lengths.size(), 3u) << base; // the dot's place taken, then one count appended
        EXPECT_LE(*lengths.rbegin(), std::string(base).size() + 5) << base;
    }
}

TEST_F(CodecTest, NamesFromTheNameDialogAreDerivedFromTheFileNameAlone) {
    theSettings->SetAutoOutputFileName(0);
    const std::string target = dir.file("a.b") + "/";
    ::mkdir(target.c_str(), 0700);
    WriteFile(dir.file("x.txt"), Bytes(10));
    for (const char* chosen : {"data.001", "o.uue", "data"}) {
        ScriptedQuestions questions;
        questions.names = {target + chosen};
        // The dialog supplies the first name only; later parts are derived from that chosen name
        // with indices 1 and 2.
        UUEncode job(dir.file("x.txt").c_str(), target.c_str(), &progress, &questions);
        std::vector<std::string> names;
        IString name;
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(job.NextPartName(name), 0) << chosen;
            job.partOutput.close();
            names.push_back(name.str().substr(target.size()));
        }
        EXPECT_EQ(names, (std::vector<std::string>{chosen, UUEncode::DerivedPartName(chosen, 1).str(),
                                                   UUEncode::DerivedPartName(chosen, 2).str()}));
        EXPECT_TRUE(questions.names.empty()) << "asked once";
    }
}

TEST_F(CodecTest, The1001stAutomaticPartHasFourDigits) {
    UUEncode job("/in/x.txt", (dir.path() + "/").c_str(), &progress);
    // Past 999 the automatic name takes four digits, and the counter advances by one.
    job.partCounter = 1000;
    IString name;
    ASSERT_EQ(job.NextPartName(name), 0);
    EXPECT_EQ(name, IString(dir.file("x.1000").c_str()));
    EXPECT_EQ(job.partCounter, 1001u);
}

TEST_F(CodecTest, AtMostAThousandPartsTheLastTakesTheRest) {
    // 1005 full lines at one line per part: the 1000th part, x.999, takes the six left over.
    auto parts = EncodeBytes(Bytes(1005 * 45), 0);
    ASSERT_EQ(parts.size(), 1000u);
    EXPECT_EQ(parts.back(), dir.file("x.999"));
    EXPECT_EQ(FullLines(ReadFile(parts.back())), 6u);
}

TEST_F(CodecTest, ExistingPartNameIsAskedAbout) {
    // With overwriting off, an existing name is put to the questions object.
    theSettings->SetOverwriteEncodedFiles(0);
    WriteFile(dir.file("x.000"), "old");
    WriteFile(dir.file("y.000"), "old too");
    ScriptedQuestions questions;
    // Answer 1 with a name tries that name: y.000 exists too and is asked about in turn, while
    // z.000 is free.
    questions.answers = {{1, dir.file("y.000")}, {1, dir.file("z.000")}};
    UUEncode job(dir.file("x.txt").c_str(), (dir.path() + "/").c_str(), &progress, &questions);
    IString name;
    ASSERT_EQ(job.NextPartName(name), 0);
    EXPECT_EQ(name, IString(dir.file("z.000").c_str()));
    EXPECT_EQ(questions.asked, (std::vector<std::string>{dir.file("x.000"), dir.file("y.000")}));

    ScriptedQuestions cancelling;
    // Answer 3 stops the job: NextPartName returns 1, name keeps its value and stopRequested
    // becomes 1.
    cancelling.answers = {{3, ""}};
    UUEncode second(dir.file("x.txt").c_str(), (dir.path() + "/").c_str(), &progress, &cancelling);
    name = "unchanged";
    EXPECT_EQ(second.NextPartName(name), 1);
    EXPECT_EQ(name, IString("unchanged"));
    EXPECT_EQ(stopRequested.load(), 1);
}

// A part name is never the job's input, an earlier part of the job or another running job's
// file, however it is spelled and whatever "uuencode overwrite files" says; the user is told why
// and chooses again where the name came from.
TEST_F(CodecTest, NoPartIsWrittenOverAnInputAnEarlierPartOrAnotherJobsFile) {
    const std::string d = dir.path() + "/";
    ::mkdir(dir.file("sub").c_str(), 0700);
    WriteFile(d + "r.000", "input r");
    WriteFile(d + "x.txt", "input x");
    WriteFile(d + "x.bin", "input x too");
    // Refusal texts come from a message id filled with the file's base name.
    const auto text = [](unsigned long id, const char* name) { return MessageText(id, {name}).str(); };

    // Automatic names: input r.000 would be its own first part.
    theSettings->SetAutoOutputFileName(1);
    ScriptedQuestions ownInput;
    ownInput.answers = {{0, ""}, {1, d + "r.uue"}}; // overwrite is refused again, then a new name
    UUEncode r((d + "r.000").c_str(), d.c_str(), &progress, &ownInput);
    ASSERT_TRUE(r.OpenInput());
    IString name;
    ASSERT_EQ(r.NextPartName(name), 0);
    EXPECT_EQ(name.str(), d + "r.uue");
    // The automatic name and the overwrite answer for it are both refused with the same text, and
    // the input keeps its contents.
    EXPECT_EQ(ownInput.refusals, (std::vector<std::string>{text(5150, "r.000"), text(5150, "r.000")}));
    EXPECT_EQ(ReadFile(d + "r.000"), "input r");

    // Two jobs, one automatic name: the second is refused while the first runs, not afterwards.
    UUEncode first((d + "x.txt").c_str(), d.c_str(), &progress);
    ASSERT_TRUE(first.OpenInput());
    ASSERT_EQ(first.NextPartName(name), 0);
    ScriptedQuestions other;
    UUEncode second((d + "x.bin").c_str(), d.c_str(), &progress, &other);
    ASSERT_TRUE(second.OpenInput());
    // While the first job holds x.000, the second is refused, asked once, and returns 1.
    EXPECT_EQ(second.NextPartName(name), 1) << "skipped";
    EXPECT_EQ(other.refusals, std::vector<std::string>{text(5152, "x.000")});
    EXPECT_EQ(other.asked, std::vector<std::string>{d + "x.000"});
    first.partOutput.close();
    first.claims.ReleaseAll();
    // After the first job's part is closed and its claims released, the same name is accepted.
    ASSERT_EQ(second.NextPartName(name), 0) << "a finished job's part is a user's file";
    second.partOutput.close();

    // Names typed for each part: an earlier part spelled another way is refused.
    theSettings->SetAutoOutputFileName(0);
    ScriptedQuestions typed;
    typed.derive = 0;
    // p1.uue spelled through sub/.. and with a doubled slash is refused as the earlier part, and
    // the empty name is refused with its own message.
    typed.names = {d + "p1.uue", d + "sub/../p1.uue", d + "/p1.uue", "", d + "p2.uue"};
    UUEncode p((d + "x.txt").c_str(), d.c_str(), &progress, &typed);
    ASSERT_EQ(p.NextPartName(name), 0);
    p.partOutput.write("part 1");
    p.partOutput.close();
    ASSERT_EQ(p.NextPartName(name), 0);
    EXPECT_EQ(name.str(), d + "p2.uue");
    EXPECT_EQ(typed.refusals, (std::vector<std::string>{text(5151, "p1.uue"), text(5151, "p1.uue"),
                                                        MessageText(5154).str()}));
    // The earlier part waits, untouched, until the whole output goes under its names.
    EXPECT_EQ(ReadFile(FileClaims::TemporaryNameOf((d + "p1.uue").c_str()).str()), "part 1");
    EXPECT_FALSE(FileExists(d + "p1.uue"));
}
