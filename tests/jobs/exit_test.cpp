// Leaving the program while jobs run: the settings are saved once, the jobs stop and remove what
// they left incomplete, nothing crashes or hangs. The message loop's end cannot be undone, so
// this test has a program of its own.
#include "commands.h"
#include "fileclaims.h"
#include "ieventids.h"
#include "jobfixture.h"
#include "mainwindow.h"
#include "uithread.h"

namespace {
TEST(ExitTest, LeavingWhileJobsRunStopsThemAndLeavesNothingIncomplete) {
    SetUpProgram();
    TempDir dir;
    const std::string in = dir.file("in") + "/", out = dir.file("out") + "/";
    ::mkdir(in.c_str(), 0700);
    ::mkdir(out.c_str(), 0700);
    const std::string settingsFile = dir.file("exit.ini");
    delete theSettings;
    theSettings = new SettingsProfile(settingsFile.c_str(), 1);
    theSettings->SetMultiPartOutput(0);
    theSettings->SetConfirmExit(2);
    theSettings->SetDeleteDecodeSource(1);
    theSettings->SetOverwriteEncodedFiles(1);
    // Large enough that neither job is done when the window closes.
    const std::string encoded = EncodedText("big.bin", 1500000);
    WriteFile(in + "big.uue", encoded);
    const std::string data(64 << 20, 'x');
    WriteFile(in + "big.dat", data);
    WriteFile(out + "big.000", "the user's big.000, to be overwritten");

    auto* window = new MainWindow();
    window->postEvent(IEventIds::WM_COMMAND, CMD_SET_TARGET_DIRECTORY, IString(out.c_str()));
    window->postEvent(IEventIds::WM_COMMAND, CMD_ADD_FILE, IString((in + "big.uue").c_str()));
    window->postEvent(IEventIds::WM_COMMAND, CMD_ADD_FILE, IString((in + "big.dat").c_str()));
    window->postEvent(IEventIds::WM_COMMAND, CMD_PROCESS_FILES, 0ul);
    ASSERT_TRUE(RunEventsUntil(
        [&] { return window->aUUDecodeSet.size() == 1 && window->aUUEncodeList.size() == 1; }));
    // Both are writing.
    const std::string decoding = FileClaims::TemporaryNameOf((out + "big.bin").c_str()).str();
    const std::string encoding = FileClaims::TemporaryNameOf((out + "big.000").c_str()).str();
    ASSERT_TRUE(RunEventsUntil([&] { return FileExists(decoding) && FileExists(encoding); }));
    theSettings->SetMaxPartSize(77);

    window->sendEvent(IEventIds::WM_SYSCOMMAND, IEventIds::SC_CLOSE, 0ul);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stopRequested, 1);
    UiThread::shutDown(); // the message loop has ended, as after the last window closed
    delete window;

    EXPECT_EQ(JobThreads::Running(), 0);
    EXPECT_EQ(theSettings, nullptr);
    EXPECT_NE(ReadFile(settingsFile).find("77"), std::string::npos) << "the settings were saved";
    EXPECT_TRUE(ReadFile(in + "big.uue") == encoded) << "a stopped decode keeps its source";
    EXPECT_TRUE(ReadFile(in + "big.dat") == data);
    EXPECT_EQ(Listing(out), std::vector<std::string>{"big.000"}) << "no cut output, no temporary file";
    EXPECT_EQ(ReadFile(out + "big.000"), "the user's big.000, to be overwritten");
}
} // namespace
