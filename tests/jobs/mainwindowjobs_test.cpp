// The main window's commands on real directories: file lists become jobs that write real files,
// finished jobs leave their collections, a list that arrives during a question waits for its turn,
// the exit question and the menu commands.
#include "commands.h"
#include "ieventids.h"
#include "jobfixture.h"
#include "jobthreads.h"
#include "mainwindow.h"
#include "uithread.h"

namespace {
using IEventIds::WM_COMMAND;

// Each byte is bits 16 to 23 of the next state of a linear congruential sequence, so equal n and
// seed always give equal bytes and a test can write data and later compare it with what a job
// produced.
std::string Bytes(std::size_t n, unsigned seed) {
    std::string bytes(n, '\0');
    for (char& c : bytes) {
        // Unsigned arithmetic wraps modulo 2^32, so the multiplication never overflows into
        // undefined behaviour.
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// Each test gets a fresh temporary directory with the subdirectories in/, out/ and other/ and its
// own main window; TearDown refuses to destroy the window while either job collection still holds
// a job.
class MainWindowJobsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpProgram();
        JobThreads::CancelLeave();
        // With multi-part output off, each encoded file becomes a single name.000, as in
        // out/first.000 in the second test.
        theSettings->SetMultiPartOutput(0);
        // The paths keep a trailing slash so a file name can be appended directly; a failing mkdir
        // is not checked, and the tests then fail when they write.
        for (std::string* d : {&in, &out, &other}) {
            *d = dir.file(d == &in ? "in" : d == &out ? "out" : "other") + "/";
            ::mkdir(d->c_str(), 0700);
        }
        // The window is built only after the settings and directories are ready.
        window = std::make_unique<MainWindow>();
    }
    void TearDown() override {
        // Waits until both job collections are empty, so the window is destroyed only after its
        // jobs have left them.
        EXPECT_TRUE(
            RunEventsUntil([&] { return window->aUUDecodeSet.empty() && window->aUUEncodeList.empty(); }));
        window.reset();
    }
    // Delivers one file list as a pane does and waits until its jobs are done.
    void Drop(const std::string& target, const std::vector<std::string>& names) {
        window->postEvent(WM_COMMAND, CMD_SET_TARGET_DIRECTORY, IString(target.c_str()));
        for (const std::string& name : names)
            window->postEvent(WM_COMMAND, CMD_ADD_FILE, IString((in + name).c_str()));
        window->postEvent(WM_COMMAND, CMD_PROCESS_FILES, 0ul);
        WaitUntilDone();
    }
    void WaitUntilDone() {
        // The marker is posted after the commands. Without it, collections that are empty because
        // CMD_PROCESS_FILES has not yet been handled would end the wait at once.
        bool delivered = false;
        UiThread::post([&] { delivered = true; });
        ASSERT_TRUE(RunEventsUntil(
            [&] { return delivered && window->aUUDecodeSet.empty() && window->aUUEncodeList.empty(); }));
    }
    // Encoded outputs become inputs, so a second drop decodes what the first one encoded.
    void MoveOutputsToInput() {
        for (const std::string& name : Listing(out))
            std::rename((out + name).c_str(), (in + name).c_str());
    }

    TempDir dir;
    std::string in, out, other;
    Answerer answerer;
    std::unique_ptr<MainWindow> window;
};

// Encodes two files into parts, then drops the parts back in a shuffled order with a plain file,
// and checks that the decoded files equal the originals byte for byte.
TEST_F(MainWindowJobsTest, DropsBecomeFilesByteForByte) {
    theSettings->SetMultiPartOutput(1);
    // With a maximum part size of 8, the 40000 bytes of big.bin become seven parts, big.000 to
    // big.006, while the 700 bytes of small.txt fit in one.
    theSettings->SetMaxPartSize(8);
    // Turned off so the shuffled parts are decoded without a question about their order.
    theSettings->SetConfirmFileOrder(0);
    const std::string big = Bytes(40000, 1), small = Bytes(700, 2);
    WriteFile(in + "big.bin", big);
    WriteFile(in + "small.txt", small);
    Drop(out, {"big.bin", "small.txt"});
    EXPECT_EQ(Listing(out), (std::vector<std::string>{"big.000", "big.001", "big.002", "big.003", "big.004",
                                                      "big.005", "big.006", "small.000"}));
    ::unlink((in + "big.bin").c_str());
    ::unlink((in + "small.txt").c_str());
    MoveOutputsToInput();
    WriteFile(in + "plain.dat", "plain");
    // A mixed drop: the parts of big.bin in any order, small.000 and a plain file.
    Drop(out, {"big.004", "small.000", "plain.dat", "big.001", "big.006", "big.000", "big.003", "big.002",
               "big.005"});
    EXPECT_TRUE(ReadFile(out + "big.bin") == big);
    EXPECT_TRUE(ReadFile(out + "small.txt") == small);
    // out/ was emptied by the move, so it now holds only the two decoded files and plain.dat,
    // which was encoded as plain.000 because it is not encoded input.
    EXPECT_EQ(Listing(out), (std::vector<std::string>{"big.bin", "plain.000", "small.txt"}));
    // No dropped names are left behind and no progress row stays open after the jobs.
    EXPECT_TRUE(window->droppedFiles.empty());
    EXPECT_EQ(window->progressRows, 0u);
}

TEST_F(MainWindowJobsTest, ListArrivingDuringAQuestionIsABatchOfItsOwn) {
    const std::string data = Bytes(3000, 3);
    WriteFile(in + "first.bin", data);
    Drop(out, {"first.bin"}); // out/first.000
    MoveOutputsToInput();
    // An existing out/first.bin makes decoding first.000 ask whether to overwrite it; the queued
    // dialog answers that question.
    WriteFile(out + "first.bin", "old");
    WriteFile(in + "second.txt", "second");
    answerer.QueueDialog([&](IFrameWindow&) {
        // While the question is open the loop goes on: the second list arrives now.
        window->postEvent(WM_COMMAND, CMD_SET_TARGET_DIRECTORY, IString(other.c_str()));
        window->postEvent(WM_COMMAND, CMD_ADD_FILE, IString((in + "second.txt").c_str()));
        window->postEvent(WM_COMMAND, CMD_PROCESS_FILES, 0ul);
        bool delivered = false;
        UiThread::post([&] { delivered = true; });
        RunEventsUntil([&] { return delivered; });
        // The three commands of the second list (target, file, process) are held while the
        // question is open, not acted on.
        EXPECT_EQ(window->heldFileCommands.size(), 3u);
        return 1ul; // overwrite
    });
    Drop(out, {"first.000"});
    // The held batch runs only after the first one ends, so a second wait is needed for its jobs.
    WaitUntilDone();
    EXPECT_TRUE(ReadFile(out + "first.bin") == data);
    EXPECT_EQ(Listing(other), std::vector<std::string>{"second.000"}) << "its own target directory";
    EXPECT_FALSE(FileExists(out + "second.000")) << "the first batch took nothing of it";
    // The target directory is left as the last batch set it.
    EXPECT_EQ(window->TargetDirectory(), IString(other.c_str()));
}

// Small files are done before their rows are shown: the progress area opened for them closes
// again, and no row is left in it.
TEST_F(MainWindowJobsTest, QuickJobsLeaveTheProgressAreaClosed) {
    // The window gets a real size so the progress area could open if a row stayed.
    window->sizeTo(ISize(800, 600));
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) {
        names.push_back("q" + std::to_string(i) + ".txt");
        WriteFile(in + names.back(), Bytes(500, i + 1));
    }
    Drop(out, names);
    EXPECT_EQ(Listing(out).size(), names.size());
    EXPECT_EQ(window->progressRows, 0u);
    // A split percentage of 0 means the progress area takes no room.
    EXPECT_EQ(window->clientCanvas.splitWindowPercentage(&window->progressViewPort), 0UL);
}

TEST_F(MainWindowJobsTest, FinishedJobCommandsClearTheStopFlag) {
    stopRequested = 1;
    // sendEvent handles the command at once, so the flag can be checked on the next line.
    window->sendEvent(WM_COMMAND, CMD_DECODE_DONE, 0ul);
    EXPECT_EQ(stopRequested, 0);
    stopRequested = 1;
    window->sendEvent(WM_COMMAND, CMD_ENCODE_DONE, 0ul);
    EXPECT_EQ(stopRequested, 0);
    // CMD_PROCESS_FILES with no CMD_ADD_FILE before it leaves the dropped list empty.
    window->sendEvent(WM_COMMAND, CMD_PROCESS_FILES, 0ul); // an empty list does nothing
    EXPECT_TRUE(window->droppedFiles.empty());
}

TEST_F(MainWindowJobsTest, ExitQuestion) {
    struct Case {
        const char* name;
        unsigned confirmExit;
        int decodeJobs;
        IMessageBox::Response answer;
        bool allowed;
        int stop;
        const char* text;   // the question, or nullptr when none is asked
        unsigned long icon; // of the question
    };
    // Example: "decode jobs counted, yes" uses mode 1 with two jobs, so a warning naming 2 is
    // asked, Yes closes the window and stopRequested becomes 1. In mode 1 with no jobs, the window
    // closes without a question and stopRequested stays 0.
    const Case cases[] = {
        {"mode 2 closes at once", 2, 3, IMessageBox::no, true, 1, nullptr, 0},
        {"mode 0 asks, yes", 0, 0, IMessageBox::yes, true, 1, "Do you really want to exit Ostrel?",
         IMessageBox::queryIcon},
        {"mode 0 asks, no", 0, 0, IMessageBox::no, false, 0, "Do you really want to exit Ostrel?",
         IMessageBox::queryIcon},
        {"decode jobs counted, no", 0, 3, IMessageBox::no, false, 0, "Decode jobs still running: 3.",
         IMessageBox::warningIcon},
        {"decode jobs counted, yes", 1, 2, IMessageBox::yes, true, 1, "Decode jobs still running: 2.",
         IMessageBox::warningIcon},
        {"mode 1 without decode jobs", 1, 0, IMessageBox::no, true, 0, nullptr, 0},
    };
    // Stand-ins in the collection: the question only counts them.
    for (const Case& c : cases) {
        Answerer local;
        local.QueueBox(c.answer);
        stopRequested = 0;
        theSettings->SetConfirmExit(static_cast<unsigned char>(c.confirmExit));
        for (int i = 0; i < c.decodeJobs; ++i)
            window->aUUDecodeSet.insert(reinterpret_cast<DecodeJob*>(std::uintptr_t(16 * (i + 1))));
        window->sendEvent(IEventIds::WM_SYSCOMMAND, IEventIds::SC_CLOSE, 0ul);
        // Cleared before the checks so that a failing assertion cannot leave entries for the next
        // case or for TearDown.
        window->aUUDecodeSet.clear();
        // An allowed close hides the window; a refused one leaves it visible.
        EXPECT_EQ(window->isVisible(), !c.allowed) << c.name;
        EXPECT_EQ(stopRequested, c.stop) << c.name;
        ASSERT_EQ(local.Boxes().size(), c.text ? 1u : 0u) << c.name;
        if (c.text) {
            const IMessageBox::Record box = local.Boxes()[0];
            // The expected text must be found at index 1, where the message begins.
            EXPECT_EQ(box.text.indexOf(c.text), 1u) << c.name;
            EXPECT_EQ(box.owner, window.get()) << c.name;
            // Yes and No, Yes the default; no help.
            EXPECT_EQ(box.style & IMessageBox::buttonMask, unsigned(IMessageBox::yesNoButton)) << c.name;
            EXPECT_EQ(box.style & IMessageBox::defButtonMask, unsigned(IMessageBox::defButton1)) << c.name;
            EXPECT_EQ(box.style & IMessageBox::iconMask, c.icon) << c.name;
            EXPECT_EQ(box.style & (IMessageBox::systemModal | IMessageBox::helpButton), 0u) << c.name;
            EXPECT_EQ(box.helpId, 0u) << c.name;
        }
        // Each case must start with a visible window, so a window closed by the previous case is
        // shown again.
        window->show();
        JobThreads::CancelLeave();
    }
    // stopRequested is reset so the state of the last case does not carry into later tests.
    stopRequested = 0;
}
} // namespace
