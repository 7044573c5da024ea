// ProcessFiles with its questions and the encode and decode jobs on their threads, on real
// directories, with a stand-in main window that keeps the collections as the main window does.
#include "fileclaims.h"
#include "ithread.h"
#include "jobfixture.h"
#include "jobthreads.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <dirent.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sched.h>
#include <sys/stat.h>
#include <thread>

namespace {
class JobsTest : public JobFixture {};

TEST_F(JobsTest, PlainEncodeWritesOneFileAndAnnouncesIt) {
    const std::string data = Bytes(10000);
    WriteFile(in + "report.txt", data);
    Process({"report.txt"});
    ASSERT_EQ(Listing(out), std::vector<std::string>{"report.000"});
    const std::string text = ReadFile(out + "report.000");
    EXPECT_EQ(text.rfind("Created with Ostrel\r\n\r\ntable\r\n", 0), 0u);
    EXPECT_NE(text.find("end\r\noriginal file size 10000 bytes\r\n"), std::string::npos);
    RunEventsUntil([&] { return !pane->created.empty(); });
    EXPECT_EQ(pane->created, std::vector<std::string>{out + "report.000"});
    EXPECT_EQ(host->finishCommands, std::vector<unsigned long>{322});
    EXPECT_TRUE(answerer.Boxes().empty());
}

TEST_F(JobsTest, MultiPartEncodeAndDecodeRoundTripByteForByte) {
    theSettings->SetMultiPartOutput(1);
    theSettings->SetMaxPartSize(4);
    theSettings->SetConfirmFileOrder(0);
    theSettings->SetDeleteDecodeSource(1);
    const std::string data = Bytes(20000, 7);
    std::vector<std::string> parts = EncodedParts("data.bin", data);
    ASSERT_EQ(parts, (std::vector<std::string>{"data.000", "data.001", "data.002", "data.003", "data.004",
                                               "data.005", "data.006"}));
    std::reverse(parts.begin(), parts.end()); // the order of the drop does not matter
    Process(parts);
    EXPECT_TRUE(ReadFile(out + "data.bin") == data);
    EXPECT_EQ(pane->created, std::vector<std::string>{out + "data.bin"});
    EXPECT_TRUE(Listing(in).empty()) << "whole output: the parts are deleted";
    EXPECT_TRUE(answerer.Boxes().empty());
}

TEST_F(JobsTest, MixedDropDecodesTheEncodedAndEncodesTheRest) {
    const std::string encodedData = Bytes(5000, 3), plain = Bytes(3000, 4);
    EncodedParts("a.bin", encodedData);
    WriteFile(in + "b.dat", plain);
    Process({"a.000", "b.dat"});
    EXPECT_EQ(Listing(out), (std::vector<std::string>{"a.bin", "b.000"}));
    EXPECT_TRUE(ReadFile(out + "a.bin") == encodedData);
    host->finishCommands.erase(host->finishCommands.begin());            // the encoding of a.bin
    std::sort(host->finishCommands.begin(), host->finishCommands.end()); // the jobs run side by side
    EXPECT_EQ(host->finishCommands, (std::vector<unsigned long>{322, 2004}));
    // And b.000 decodes back to b.dat.
    std::rename((out + "b.000").c_str(), (in + "b.000").c_str());
    ::unlink((in + "b.dat").c_str());
    Process({"b.000"});
    EXPECT_TRUE(ReadFile(out + "b.dat") == plain);
}

TEST_F(JobsTest, TwentyFilesAtOnceAllFinishAndEveryRowGoes) {
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) {
        names.push_back("f" + std::to_string(i + 10));
        WriteFile(in + names.back(), Bytes(2000 + 997 * i, i));
    }
    Process(names);
    EXPECT_EQ(Listing(out).size(), 20u);
    EXPECT_EQ(host->rowsAdded, 20);
    EXPECT_EQ(host->rows, 0);
    // The notices go to the pane, the finish commands to the main window: wait for the pane's too.
    RunEventsUntil([&] { return pane->created.size() >= 20; });
    EXPECT_EQ(pane->created.size(), 20u);
}

TEST_F(JobsTest, ContinuationWithoutBeginPart) {
    theSettings->SetMultiPartOutput(1);
    theSettings->SetMaxPartSize(4);
    EncodedParts("c.bin", Bytes(9000));
    for (IMessageBox::Response answer : {IMessageBox::cancel, IMessageBox::ok}) {
        Answerer local;
        local.QueueBox(answer);
        WriteFile(in + "plain", "plain");
        Process({"c.001", "plain"});
        ASSERT_EQ(local.Boxes().size(), 1u);
        EXPECT_NE(local.Boxes()[0].text.indexOf("file /c.001 is a continuation part"), 0u);
        EXPECT_EQ(local.Boxes()[0].helpId, 340u);
        // Cancel: nothing of the action; OK: the part is left out, the rest goes on.
        EXPECT_EQ(Listing(out), answer == IMessageBox::cancel ? std::vector<std::string>{}
                                                              : std::vector<std::string>{"plain000"});
    }
}

TEST_F(JobsTest, FileOrderQuestion) {
    theSettings->SetMultiPartOutput(1);
    theSettings->SetMaxPartSize(4);
    // Three parts of one output.
    const std::string data = Bytes(8000);
    std::vector<std::string> parts = EncodedParts("o.bin", data);
    ASSERT_EQ(parts.size(), 3u);
    for (IMessageBox::Response answer : {IMessageBox::cancel, IMessageBox::ok}) {
        Answerer local;
        local.QueueBox(answer);
        Process(parts);
        ASSERT_EQ(local.Boxes().size(), 1u);
        EXPECT_EQ(local.Boxes()[0].style & IMessageBox::iconMask, unsigned(IMessageBox::informationIcon));
        EXPECT_EQ(Listing(out).empty(), answer == IMessageBox::cancel);
    }
    EXPECT_TRUE(ReadFile(out + "o.bin") == data) << ReadFile(out + "o.bin").size();
    EXPECT_EQ(stopRequested, 0);
}

TEST_F(JobsTest, ExistingDecodeOutputAnswers) {
    const std::string data = Bytes(3000);
    EncodedParts("e.bin", data);
    struct Case {
        const char* name;
        std::function<unsigned long(IFrameWindow&)> answer;
        std::vector<std::string> outputs; // after the action
        std::string decodedInto;          // where the data went, or ""
    };
    const std::string other = out + "other.bin";
    const Case cases[] = {
        {"overwrite",
         [](IFrameWindow& d) {
             TypeAndPress(d, 335, "", 1);
             return d.result();
         },
         {"e.bin"},
         "e.bin"},
        {"new name",
         [](IFrameWindow& d) {
             TypeAndPress(d, 335, "new.bin", 1);
             return d.result();
         },
         {"e.bin", "new.bin"},
         "new.bin"},
        {"skip", [](IFrameWindow&) { return 3ul; }, {"e.bin"}, ""},
        {"cancel", [](IFrameWindow&) { return 2ul; }, {"e.bin"}, ""},
    };
    for (const Case& c : cases) {
        for (const std::string& name : Listing(out))
            ::unlink((out + name).c_str());
        WriteFile(out + "e.bin", "old");
        Answerer local;
        local.QueueDialog(c.answer);
        Process({"e.000"});
        EXPECT_EQ(local.DialogIds(), std::vector<unsigned long>{330}) << c.name;
        EXPECT_EQ(Listing(out), c.outputs) << c.name;
        if (!c.decodedInto.empty()) {
            EXPECT_TRUE(ReadFile(out + c.decodedInto) == data) << c.name;
        }
        if (c.decodedInto != "e.bin") {
            EXPECT_EQ(ReadFile(out + "e.bin"), "old") << c.name;
        }
    }
}

TEST_F(JobsTest, NewNameThatExistsTooIsAskedAgain) {
    const std::string data = Bytes(3000);
    EncodedParts("e.bin", data);
    WriteFile(out + "e.bin", "old");
    WriteFile(out + "taken.bin", "taken");
    answerer.QueueDialog([](IFrameWindow& d) {
        TypeAndPress(d, 335, "taken.bin", 1);
        return d.result();
    });
    answerer.QueueDialog([](IFrameWindow& d) {
        TypeAndPress(d, 335, "free.bin", 1);
        return d.result();
    });
    Process({"e.000"});
    EXPECT_EQ(answerer.DialogIds(), (std::vector<unsigned long>{330, 330}));
    EXPECT_EQ(ReadFile(out + "taken.bin"), "taken");
    EXPECT_TRUE(ReadFile(out + "free.bin") == data);
}

TEST_F(JobsTest, CancelWhileDecodeJobsRunStopsThem) {
    // The first output's job starts while the second output's question is open: the question is
    // answered once the job has begun to write its output, which its 32 MB keep it writing for a
    // while yet.
    theSettings->SetDeleteDecodeSource(1);
    const std::string big = Bytes(32 << 20, 5), small = Bytes(3000, 6);
    EncodedParts("a.bin", big);
    EncodedParts("b.bin", small);
    WriteFile(out + "b.bin", "old");
    // The only turn is held until the question is open: the first output's job cannot have
    // ended before it (the codec decodes its 32 MB in some tens of milliseconds).
    TurnLimit limit(1);
    std::mutex mutex;
    std::condition_variable changed;
    bool questionOpen = false;
    IThread holderThread;
    JobTurn holderTurn;
    JobThreads::Start(holderThread, holderTurn, [&] {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return questionOpen; });
    });
    int stopSeen = -1;
    answerer.QueueDialog([&](IFrameWindow&) {
        {
            std::lock_guard lock(mutex);
            questionOpen = true;
        }
        changed.notify_all();
        const std::string writing = FileClaims::TemporaryNameOf((out + "a.bin").c_str()).c_str();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!FileExists(writing) && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
        stopSeen = stopRequested;
        return 2ul;
    });
    Process({"a.000", "b.000"});
    EXPECT_EQ(stopSeen, 0);
    EXPECT_EQ(host->removalsWhileStopping, 1) << "the cancel set stopRequested while the job ran";
    EXPECT_EQ(stopRequested, 0) << "cleared when the last decode job finished";
    EXPECT_EQ(ReadFile(out + "b.bin"), "old");
    const std::string partial = ReadFile(out + "a.bin");
    EXPECT_LT(partial.size(), big.size()) << "the job stopped early";
    EXPECT_EQ(partial, big.substr(0, partial.size()));
    EXPECT_EQ(Listing(in), (std::vector<std::string>{"a.000", "b.000"})) << "a stopped job keeps its parts";
}

// The file work of a job runs at idle time, while the job's own thread never enters that class:
// an ordinary user's thread could not leave it again (TearDown checks the rows' removal).
TEST_F(JobsTest, FileWorkRunsAtIdleTime) {
    theSettings->SetMultiPartOutput(1);
    theSettings->SetMaxPartSize(4);
    theSettings->SetOverwriteEncodedFiles(0);
    WriteFile(in + "data.bin", Bytes(20000));
    WriteFile(out + "data.001", "old");
    int classAsked = -1;
    answerer.QueueDialog([&](IFrameWindow&) {
        classAsked = sched_getscheduler(0);
        return 3ul;
    });
    Process({"data.bin"});
    EXPECT_EQ(answerer.DialogIds().size(), 1u) << "asked about the second part, during the file work";
    EXPECT_EQ(classAsked, SCHED_IDLE);
    EXPECT_EQ(ReadFile(out + "data.001"), "old");
}

TEST_F(JobsTest, CancelWithoutDecodeJobsLeavesTheStopFlag) {
    EncodedParts("e.bin", Bytes(3000));
    WriteFile(out + "e.bin", "old");
    answerer.QueueDialog(2);
    Process({"e.000"});
    EXPECT_EQ(stopRequested, 0);
}
} // namespace
