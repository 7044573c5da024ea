// Jobs meeting bad data, outputs that cannot be written, a full disk and vanished inputs: each
// reported, the sources kept, nothing announced that is not whole.
#include "jobfixture.h"
#include "messagetext.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {
const std::string fullLine = "M" + std::string(60, '!') + "\r\n";

std::string Lines(int n, const std::string& line = fullLine) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += line;
    return text;
}

class JobFailureTest : public JobFixture {
protected:
    void SetUp() override {
        JobFixture::SetUp();
        theSettings->SetDeleteDecodeSource(1);
    }
};

TEST_F(JobFailureTest, BadDataIsShownAndThePartsAreKept) {
    const struct {
        const char* name;
        std::string body;
        unsigned long message;
    } cases[] = {
        {"invalid character", Lines(3) + "M" + std::string(59, '!') + "a\r\n" + Lines(8), 5002},
        {"lines out of order", Lines(10) + "#!!!!\r\n" + Lines(3) + "x\r\n" + Lines(5), 5001},
    };
    theSettings->SetOverwriteDecodedFiles(1);
    for (const auto& c : cases) {
        Answerer local;
        WriteFile(in + "bad.uue", "begin 644 bad.bin\r\n" + c.body + "`\r\nend\r\n");
        Process({"bad.uue"});
        ASSERT_FALSE(local.Boxes().empty()) << c.name;
        EXPECT_EQ(local.Boxes()[0].text, IString(MessageText(c.message).c_str())) << c.name;
        EXPECT_EQ(local.Boxes()[0].owner, &host->progressCanvas) << c.name;
        EXPECT_TRUE(FileExists(in + "bad.uue")) << c.name << ": the part is kept";
        EXPECT_TRUE(FileExists(out + "bad.bin")) << c.name;
        EXPECT_EQ(pane->created.back(), out + "bad.bin") << c.name << ": what was decoded is announced";
    }
}

TEST_F(JobFailureTest, OutputThatCannotBeWrittenIsReported) {
    WriteFile(in + "blocker", "a file where a directory should be");
    host->target = (in + "blocker/").c_str();
    WriteFile(in + "good.uue", "begin 644 good.bin\r\n" + Lines(10) + "`\r\nend\r\n");
    WriteFile(in + "plain.txt", "plain");
    Process({"good.uue", "plain.txt"});
    std::vector<IString> texts = answerer.BoxTexts();
    ASSERT_EQ(texts.size(), 2u);
    std::sort(texts.begin(), texts.end());
    EXPECT_NE(texts[0].indexOf("good.bin could not be written"), 0u);
    EXPECT_NE(texts[1].indexOf("plain.000 could not be written"), 0u);
    EXPECT_TRUE(FileExists(in + "good.uue"));
    EXPECT_TRUE(pane->created.empty());
}

TEST_F(JobFailureTest, FullDiskIsReportedAndNothingIncompleteAnnounced) {
    const std::string big = Lines(4000); // about 180 KB of output
    WriteFile(in + "big.uue", "begin 644 big.bin\r\n" + big + "`\r\nend\r\n");
    WriteFile(in + "big.dat", std::string(200000, 'x'));
    // A file-size limit stands in for a full disk: writes past it fail with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    Process({"big.uue", "big.dat"});
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::vector<IString> texts = answerer.BoxTexts();
    ASSERT_EQ(texts.size(), 2u);
    std::sort(texts.begin(), texts.end()); // the two jobs report in either order
    EXPECT_NE(texts[0].indexOf("big.000 could not be written"), 0u);
    EXPECT_NE(texts[1].indexOf("big.bin could not be written"), 0u);
    EXPECT_TRUE(FileExists(in + "big.uue")) << "an incomplete output keeps its source";
    for (const std::string& created : pane->created)
        EXPECT_NE(created, out + "big.000") << "an incomplete part is never announced";
}

TEST_F(JobFailureTest, InputThatVanishedBeforeItsJobIsReported) {
    WriteFile(in + "gone.txt", "x");
    std::set<IString> dropped{(in + "gone.txt").c_str(), (in + "never.txt").c_str()};
    ::unlink((in + "gone.txt").c_str());
    { ProcessFiles action(dropped, &host->progressCanvas, host.get(), pane.get(), host->aUUDecodeSet, host->aUUEncodeList); }
    ASSERT_TRUE(host->WaitForJobs());
    std::vector<IString> texts = answerer.BoxTexts();
    ASSERT_EQ(texts.size(), 2u);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts[0], IString("The file gone.txt could not be opened for reading."));
    EXPECT_EQ(host->rowsAdded, 0) << "the area grows only once a part is named";
}

TEST_F(JobFailureTest, BeginLinesThatNamePathsStayInTheTargetDirectory) {
    const struct {
        const char* beginName;
        const char* written; // "" when the file is encoded instead
    } cases[] = {
        {"../../escape.bin", "escape.bin"},
        {"/etc/passwd-copy", "passwd-copy"},
        {"dir\\win.bin", "win.bin"},
        {"..", ""},
    };
    for (const auto& c : cases) {
        WriteFile(in + "x.uue", std::string("begin 644 ") + c.beginName + "\r\n" + Lines(10) + "`\r\nend\r\n");
        Process({"x.uue"});
        if (*c.written)
            EXPECT_TRUE(FileExists(out + c.written)) << c.beginName;
        else
            EXPECT_TRUE(FileExists(out + "x.000")) << c.beginName;
        WriteFile(in + "x.uue", "");
    }
    EXPECT_FALSE(FileExists(dir.path() + "/escape.bin"));
}
} // namespace
