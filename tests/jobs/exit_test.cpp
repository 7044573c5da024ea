// Leaving the program while jobs run: the settings are saved once, the jobs stop, nothing crashes
// or hangs. The message loop's end cannot be undone, so this test has a program of its own.
#include "commands.h"
#include "ieventids.h"
#include "jobfixture.h"
#include "mainwindow.h"
#include "uithread.h"

namespace {
TEST(ExitTest, LeavingWhileJobsRunStopsThemAndSavesTheSettingsOnce) {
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
    // Large enough that neither job is done when the window closes.
    std::string encoded = "begin 644 big.bin\r\n";
    for (int i = 0; i < 400000; ++i)
        encoded += "M" + std::string(60, '!') + "\r\n";
    WriteFile(in + "big.uue", encoded + "`\r\nend\r\n");
    WriteFile(in + "big.dat", std::string(64 << 20, 'x'));

    auto* window = new MainWindow();
    window->postEvent(IEventIds::WM_COMMAND, CMD_SET_TARGET_DIRECTORY, IString(out.c_str()));
    window->postEvent(IEventIds::WM_COMMAND, CMD_ADD_FILE, IString((in + "big.uue").c_str()));
    window->postEvent(IEventIds::WM_COMMAND, CMD_ADD_FILE, IString((in + "big.dat").c_str()));
    window->postEvent(IEventIds::WM_COMMAND, CMD_PROCESS_FILES, 0ul);
    ASSERT_TRUE(RunEventsUntil([&] { return window->aUUDecodeSet.size() == 1 && window->aUUEncodeList.size() == 1; }));
    theSettings->SetMaxPartSize(77);

    window->sendEvent(IEventIds::WM_SYSCOMMAND, IEventIds::SC_CLOSE, 0ul);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stopRequested, 1);
    UiThread::shutDown(); // the message loop has ended, as after the last window closed
    delete window;

    EXPECT_EQ(JobThreads::Running(), 0);
    EXPECT_EQ(theSettings, nullptr);
    EXPECT_NE(ReadFile(settingsFile).find("77"), std::string::npos) << "the settings were saved";
    EXPECT_TRUE(FileExists(in + "big.uue")) << "a stopped decode keeps its source";
}
} // namespace
