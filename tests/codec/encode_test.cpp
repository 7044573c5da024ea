#include "codecfixture.h"
#include "encodequestions.h"

#include <algorithm>
#include <map>

namespace {
std::string Header(const std::string& mode, const std::string& name) {
    return "Created with Ostrel\r\n\r\ntable\r\n !\"#$%&'()*+,-./0123456789:;<=>?\r\n"
           "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_\r\nbegin " +
           mode + " " + name + "\r\n";
}
std::string Trailer(const std::string& size) {
    return "end\r\noriginal file size " + size + " bytes\r\n";
}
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
    EXPECT_EQ(from, text.size()) << "text after the last line end";
    return lines;
}
std::size_t FullLines(const std::string& text) {
    auto lines = CrLfLines(text);
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [](const std::string& l) { return l.size() == 61 && l[0] == 'M'; }));
}
} // namespace

TEST_F(CodecTest, ExactBytesOfSmallInputs) {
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
    for (const Case& c : cases) {
        auto parts = EncodeBytes(c.input);
        ASSERT_EQ(parts, std::vector<std::string>{dir.file("x.000")}) << c.name;
        EXPECT_EQ(ReadFile(parts[0]),
                  Header("644", "x.txt") + c.body + Trailer(std::to_string(c.input.size())))
            << c.name;
    }
}

TEST_F(CodecTest, HundredBytesGiveTwoFullLinesAndOneOfTen) {
    auto parts = EncodeBytes(Bytes(100));
    auto lines = CrLfLines(ReadFile(parts[0]));
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[6].substr(0, 1), "M");
    EXPECT_EQ(lines[7].size(), 61u);
    EXPECT_EQ(lines[8][0], '\x2A');
    EXPECT_EQ(lines[8].size(), 17u);
    EXPECT_EQ(lines[9], "end");
    EXPECT_EQ(lines[10], "original file size 100 bytes");
    for (const std::string& line : lines)
        EXPECT_EQ(line.find('`'), std::string::npos);
}

TEST_F(CodecTest, ModeFollowsReadPermissionAndHeaderCounts106ForXTxt) {
    const std::string input = dir.file("x.txt");
    WriteFile(input, "data");
    for (auto [permissions, mode] : {std::pair{0444, "444"}, {0644, "644"}, {0600, "644"}, {0400, "444"}}) {
        chmod(input.c_str(), static_cast<mode_t>(permissions));
        UUEncode job(input.c_str(), (dir.path() + "/").c_str(), &progress);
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
    EXPECT_EQ(parts[0], dir.file("my file.000"));
    EXPECT_EQ(CrLfLines(ReadFile(parts[0]))[5], "begin 644 my file.txt");
}

// "max part-size" 1 and a header of 106: the parts end at W = 1051, 2059, 3130 and 4138.
TEST_F(CodecTest, PartBoundOfOneKilobyte) {
    auto parts = EncodeBytes(Bytes(70 * 45 + 10), 1);
    ASSERT_EQ(parts.size(), 5u);
    const std::size_t expected[] = {15, 16, 17, 16, 6};
    for (std::size_t k = 0; k < parts.size(); ++k) {
        EXPECT_EQ(parts[k], dir.file("x.00" + std::to_string(k)));
        const std::string text = ReadFile(parts[k]);
        EXPECT_EQ(FullLines(text), expected[k]) << "part " << k + 1;
        EXPECT_EQ(text.find("begin ") != std::string::npos, k == 0);
        EXPECT_EQ(text.find("\r\nend\r\n") != std::string::npos, k == 4);
    }
}

TEST_F(CodecTest, PartSizeZeroPutsOneBodyLineInEveryPart) {
    auto parts = EncodeBytes(Bytes(100), 0);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(CrLfLines(ReadFile(parts[0])).size(), 7u); // header and one full line
    EXPECT_EQ(CrLfLines(ReadFile(parts[1])).size(), 1u);
    EXPECT_EQ(ReadFile(parts[2]), CrLfLines(ReadFile(parts[2]))[0] + "\r\n" + Trailer("100"));
}

TEST_F(CodecTest, BoundOnTheLastFullLine) {
    // 15 full lines reach the bound exactly at the end of an input of 15 x 45 bytes.
    auto parts = EncodeBytes(Bytes(15 * 45), 1);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(FullLines(ReadFile(parts[0])), 15u);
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
    EXPECT_EQ(progress.percents.size(), 100u);
    EXPECT_TRUE(std::is_sorted(progress.percents.begin(), progress.percents.end()));
    progress.percents.clear();
    EncodeBytes("");
    EXPECT_TRUE(progress.percents.empty());
}

TEST_F(CodecTest, PartThatCannotBeCreatedIsReportedAndNotAnnounced) {
    const std::string input = dir.file("x.txt");
    WriteFile(input, Bytes(1000));
    UUEncode job(input.c_str(), (dir.path() + "/missing/").c_str(), &progress);
    ASSERT_TRUE(job.OpenInput());
    IString name;
    ASSERT_EQ(job.NextPartName(name), 0);
    EXPECT_EQ(job.WriteParts(name), 1);
    EXPECT_TRUE(progress.created.empty());
    ASSERT_EQ(progress.errors.size(), 1u);
    EXPECT_NE(progress.errors[0].text().str().find("x.000"), std::string::npos);
}

TEST_F(CodecTest, FstatFailureThrowsAccessError) {
    UUEncode job("/in/gone.bin", "/out/", &progress);
    try {
        job.throwFstatException();
        FAIL();
    } catch (const IAccessError& error) {
        ExpectError(error, "The size of the file gone.bin could not be read.", 1, "encode",
                    "UUEncode::throwFstatException()", 68);
    }
}

namespace {
// Answers the name dialog with a fixed name and the overwrite question from a list.
class ScriptedQuestions : public EncodeQuestions {
public:
    int AskOutputName(IString& name, int& autoNumberParts) override {
        name = outputName;
        autoNumberParts = 1;
        return 1;
    }
    int AskOverwrite(const IString& existingName, IString& newName) override {
        asked.push_back(existingName.str());
        auto [answer, name] = answers.at(asked.size() - 1);
        newName = name.c_str();
        return answer;
    }
    IString outputName;
    std::vector<std::pair<int, std::string>> answers;
    std::vector<std::string> asked;
};
} // namespace

TEST_F(CodecTest, PartNames) {
    struct Case {
        const char* name;
        const char* input;    // automatic names when set
        const char* chosen;   // else the name chosen in the dialog
        const char* previous; // a later part derived from this one, when set
        std::vector<std::string> names;
    } cases[] = {
        {"automatic", "/in/report.txt", nullptr, nullptr, {"/out/report.000", "/out/report.001"}},
        {"automatic, long extension",
         "/in/archive.tar.gz",
         nullptr,
         nullptr,
         {"/out/archive.tar.gz000", "/out/archive.tar.gz001"}},
        {"automatic, three after the dot", "/in/a.b.c", nullptr, nullptr, {"/out/a.000", "/out/a.001"}},
        {"automatic, short extension", "/in/x.c", nullptr, nullptr, {"/out/x.000", "/out/x.001"}},
        {"automatic, no dot", "/in/ab", nullptr, nullptr, {"/out/ab000", "/out/ab001"}},
        {"derived", nullptr, "/out/data.001", nullptr, {"/out/data.001", "/out/data.002"}},
        {"derived, carry", nullptr, nullptr, "/out/data.009", {"/out/data.010"}},
        {"derived, more digits", nullptr, nullptr, "/out/data.999", {"/out/data1000"}},
        {"derived, no dot", nullptr, "/out/data", nullptr, {"/out/data", "/out/data001", "/out/data001002"}},
        {"derived, letters never repeat a part",
         nullptr,
         "/out/o.uue",
         nullptr,
         {"/out/o.uue", "/out/o.uu1", "/out/o.uu1002"}},
    };
    for (const Case& c : cases) {
        theSettings->SetAutoOutputFileName(c.input ? 1 : 0);
        ScriptedQuestions questions;
        questions.outputName = c.chosen ? c.chosen : "";
        UUEncode job(c.input ? c.input : "/in/data", "/out/", &progress, &questions);
        IString name = c.previous ? c.previous : "";
        job.deriveNames = c.previous ? 1 : 0;
        if (c.previous)
            job.partCounter = 1;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            ASSERT_EQ(job.NextPartName(name), 0) << c.name;
            names.push_back(name.str());
        }
        EXPECT_EQ(names, c.names) << c.name;
    }
}

TEST_F(CodecTest, The1001stAutomaticPartHasFourDigits) {
    UUEncode job("/in/x.txt", "/out/", &progress);
    job.partCounter = 1000;
    IString name;
    ASSERT_EQ(job.NextPartName(name), 0);
    EXPECT_EQ(name, IString("/out/x.1000"));
    EXPECT_EQ(job.partCounter, 1001u);
}

TEST_F(CodecTest, AtMostAThousandPartsTheLastTakesTheRest) {
    auto parts = EncodeBytes(Bytes(1005 * 45), 0);
    ASSERT_EQ(parts.size(), 1000u);
    EXPECT_EQ(parts.back(), dir.file("x.999"));
    EXPECT_EQ(FullLines(ReadFile(parts.back())), 6u);
}

TEST_F(CodecTest, ExistingPartNameIsAskedAbout) {
    theSettings->SetOverwriteEncodedFiles(0);
    WriteFile(dir.file("x.000"), "old");
    WriteFile(dir.file("y.000"), "old too");
    ScriptedQuestions questions;
    questions.answers = {{1, dir.file("y.000")}, {1, dir.file("z.000")}};
    UUEncode job(dir.file("x.txt").c_str(), (dir.path() + "/").c_str(), &progress, &questions);
    IString name;
    ASSERT_EQ(job.NextPartName(name), 0);
    EXPECT_EQ(name, IString(dir.file("z.000").c_str()));
    EXPECT_EQ(questions.asked, (std::vector<std::string>{dir.file("x.000"), dir.file("y.000")}));

    ScriptedQuestions cancelling;
    cancelling.answers = {{3, ""}};
    UUEncode second(dir.file("x.txt").c_str(), (dir.path() + "/").c_str(), &progress, &cancelling);
    name = "unchanged";
    EXPECT_EQ(second.NextPartName(name), 1);
    EXPECT_EQ(name, IString("unchanged"));
    EXPECT_EQ(stopRequested.load(), 1);
}
