// Whole jobs under faults, on their own threads with their real rows and questions: sources that
// must stay, a file that appears after ProcessFiles looked, a second instance of the program as
// another process, and exceptions on a job's thread. Files are checked on disk afterwards.
#include "childprocess.h"
#include "fileclaims.h"
#include "idynamiclinklibrary.h"
#include "jobfixture.h"
#include "messagetext.h"

#include <cstdlib>
#include <map>

namespace {
class JobFaultTest : public JobFixture {
protected:
    void SetUp() override {
        JobFixture::SetUp();
        theSettings->SetDeleteDecodeSource(1);
        theSettings->SetConfirmFileOrder(0);
    }
    std::map<std::string, std::string> Contents(const std::vector<std::string>& names,
                                                const std::string& where) {
        std::map<std::string, std::string> contents;
        for (const std::string& name : names)
            contents[name] = FileExists(where + name) ? ReadFile(where + name) : "<gone>";
        return contents;
    }
    // The parts of bytes encoded as name in parts of 4 KB, in `in`.
    std::vector<std::string> SmallParts(const std::string& name, const std::string& bytes) {
        theSettings->SetMultiPartOutput(1);
        theSettings->SetMaxPartSize(4);
        auto parts = EncodedParts(name, bytes);
        EXPECT_GE(parts.size(), 3u);
        return parts;
    }
    // Starts a decode job as ProcessFiles does, for an output that ProcessFiles found free.
    void StartDecode(const std::string& output, const std::vector<std::string>& parts) {
        PartSet set;
        for (const std::string& part : parts)
            set.insert((in + part).c_str());
        host->aUUDecodeSet.insert(
            new DecodeJob(DecodeEntry(output.c_str(), set), &host->progressCanvas, host.get(), pane.get()));
    }
};

// Write-protected parts are kept by the decode job as the panes keep them, each reported.
TEST_F(JobFaultTest, WriteProtectedPartsAreKeptAndReported) {
    const std::string data = Bytes(20000, 3);
    const auto parts = SmallParts("p.bin", data);
    for (const std::string& part : parts)
        ::chmod((in + part).c_str(), 0444);
    const auto before = Contents(parts, in);
    Process(parts);
    EXPECT_TRUE(ReadFile(out + "p.bin") == data);
    EXPECT_EQ(pane->created, std::vector<std::string>{out + "p.bin"});
    EXPECT_TRUE(Contents(parts, in) == before) << "every write-protected part stays";
    std::vector<IString> expected;
    for (const std::string& part : parts)
        expected.push_back(MessageText(5010, {part.c_str()}));
    EXPECT_EQ(answerer.BoxTexts(), expected);
    for (const auto& box : answerer.Boxes())
        EXPECT_EQ(box.owner, host.get());
}

// The decoded file is deleted while the job deletes its parts (held by the box about a part it
// keeps): the parts after that stay, and the job says why.
TEST_F(JobFaultTest, PartsGoOnlyWhileTheOutputIsStillThere) {
    const auto parts = SmallParts("q.bin", Bytes(20000, 4));
    ::chmod((in + parts[0]).c_str(), 0444);
    const auto before = Contents(parts, in);
    answerer.OnBox([&](const IMessageBox::Record& box) {
        if (box.text == MessageText(5010, {parts[0].c_str()}))
            ::unlink((out + "q.bin").c_str());
    });
    Process(parts);
    EXPECT_EQ(answerer.BoxTexts(),
              (std::vector<IString>{MessageText(5010, {parts[0].c_str()}), MessageText(5173, {"q.bin"})}));
    EXPECT_TRUE(Contents(parts, in) == before) << "no part goes once its output is gone";
}

// A file that appears at a decode's output name after ProcessFiles found it free is asked about,
// as an encode job asks: skipped, it stays as it was and the parts stay; overwritten, it is
// replaced by the whole output and the parts go.
TEST_F(JobFaultTest, AFileThatAppearsAfterTheCheckIsAskedAbout) {
    const std::string data = Bytes(30000, 5), appeared(48, 'u');
    theSettings->SetMultiPartOutput(0);
    const auto parts = EncodedParts("target.bin", data);
    const std::string encoded = ReadFile(in + parts[0]);
    const struct Case {
        const char* name;
        Answerer::DialogAction answer;
        std::string after;
        bool partsKept;
    } cases[] = {
        {"skipped", [](IFrameWindow&) { return 3ul; }, appeared, true},
        {"cancelled", [](IFrameWindow&) { return 2ul; }, appeared, true},
        {"overwritten",
         [](IFrameWindow& dialog) {
             TypeAndPress(dialog, 335, "", 1);
             return dialog.result();
         },
         data, false},
    };
    for (const Case& c : cases) {
        WriteFile(in + parts[0], encoded);
        WriteFile(out + "target.bin", appeared);
        Answerer local;
        local.QueueDialog(c.answer);
        pane->created.clear();
        StartDecode(out + "target.bin", parts);
        ASSERT_TRUE(host->WaitForJobs()) << c.name;
        EXPECT_EQ(local.DialogIds(), std::vector<unsigned long>{330}) << c.name;
        EXPECT_TRUE(ReadFile(out + "target.bin") == c.after) << c.name;
        EXPECT_EQ(FileExists(in + parts[0]), c.partsKept) << c.name;
        EXPECT_EQ(Listing(out), std::vector<std::string>{"target.bin"}) << c.name;
        EXPECT_EQ(pane->created.empty(), c.partsKept) << c.name;
        stopRequested = 0;
    }
}

// Two instances encoding their own data.bin into one directory with "uuencode overwrite files"
// on: the second (this program) gets the refusal box a second job gets, and the first one's
// output stays its own.
TEST_F(JobFaultTest, ASecondInstanceIsRefusedTheNameAnotherInstanceWrites) {
    theSettings->SetAutoOutputFileName(1);
    theSettings->SetOverwriteEncodedFiles(1);
    const std::string theirs = Bytes(100000, 6), ours = Bytes(100000, 7);
    ::mkdir(dir.file("other").c_str(), 0700);
    WriteFile(dir.file("other/data.bin"), theirs);
    WriteFile(in + "data.bin", ours);
    ChildProcess other(ProgramBesideTest("claimholder"), {"encode", dir.file("other/data.bin"), out});
    ASSERT_EQ(other.ReadLine(), "held");
    Process({"data.bin"});
    EXPECT_EQ(answerer.BoxTexts(), std::vector<IString>{MessageText(5152, {"data.000"})});
    EXPECT_EQ(answerer.DialogIds(), std::vector<unsigned long>{330}) << "then the existing-file question";
    EXPECT_TRUE(pane->created.empty());
    other.WriteLine("go");
    EXPECT_EQ(other.ReadLine(), "created " + out + "data.000");
    EXPECT_EQ(other.ReadLine(), "done 0");
    EXPECT_EQ(Listing(out), std::vector<std::string>{"data.000"});
    EXPECT_EQ(ReadFile(in + "data.bin"), ours);
    // The other instance's part decodes to its own input.
    std::rename((out + "data.000").c_str(), (in + "data.000").c_str());
    other.Wait();
    theSettings->SetDeleteDecodeSource(0);
    Process({"data.000"});
    EXPECT_TRUE(ReadFile(out + "data.bin") == theirs);
    stopRequested = 0;
}

// An exception on a job's thread (here a message text that the language library lacks, in the
// job's run and in its file work at idle time) is reported in a box; the job releases its files,
// removes what it left incomplete and finishes, and the program goes on.
TEST_F(JobFaultTest, AnExceptionOnAJobsThreadIsReportedAndTheJobFinishes) {
    const std::string encoded = [&] {
        theSettings->SetMultiPartOutput(0);
        EncodedParts("big.bin", Bytes(2 << 20, 8));
        const std::string text = ReadFile(in + "big.000");
        ::unlink((in + "big.000").c_str());
        return text;
    }();
    const struct Case {
        const char* name;
        const char* lack;
        std::string process;
        bool fileSizeLimit;
    } cases[] = {
        {"an input that cannot be read, in the run", "string:32933", "gone.bin", false},
        {"a write that fails, in the file work", "string:5170", "big.000", true},
    };
    for (const Case& c : cases) {
        ScopedEnv lack("OSTREL_TEST_LACK", std::string(c.lack));
        IDynamicLinkLibrary* english = languageResources;
        languageResources = new IDynamicLinkLibrary("testresources");
        WriteFile(in + "big.000", encoded);
        Answerer local;
        auto limit = c.fileSizeLimit ? std::make_unique<ScopedFileSizeLimit>(300 * 1024) : nullptr;
        std::set<IString> dropped{(in + c.process).c_str()};
        {
            ProcessFiles action(dropped, &host->progressCanvas, host.get(), pane.get(), host->aUUDecodeSet,
                                host->aUUEncodeList);
        }
        const bool finished = host->WaitForJobs();
        limit.reset();
        delete languageResources;
        languageResources = english;
        ASSERT_TRUE(finished) << c.name;
        ASSERT_EQ(local.Boxes().size(), 1u) << c.name;
        EXPECT_NE(local.BoxTexts()[0].indexOf(IString(c.lack).subString(8)), 0u)
            << c.name << ": " << local.BoxTexts()[0];
        EXPECT_EQ(local.Boxes()[0].owner, &host->progressCanvas) << c.name;
        EXPECT_TRUE(Listing(out).empty()) << c.name << ": nothing incomplete is left";
        EXPECT_TRUE(ReadFile(in + "big.000") == encoded) << c.name;
        EXPECT_TRUE(FileClaims::InUse((in + "big.000").c_str()) == false)
            << c.name << ": its claims are released";
    }
}
} // namespace
