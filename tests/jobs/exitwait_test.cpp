// Leaving the program while a job does not stop in time: nothing that the job uses is freed (the
// settings, the language library, the main window); the settings are saved and the program ends
// at once. The program's end is the subject, so the leaving runs in a process of its own.
#include "commands.h"
#include "fileclaims.h"
#include "ieventids.h"
#include "ithread.h"
#include "jobfixture.h"
#include "jobthreads.h"
#include "mainwindow.h"
#include "uithread.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {
TEST(ExitWaitTest, AJobThatDoesNotStopInTimeKeepsWhatItUses) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The process that leaves runs this test again from the start: it finds the directory here.
    static TempDir made;
    if (!std::getenv("OSTREL_EXIT_WAIT_DIR"))
        ::setenv("OSTREL_EXIT_WAIT_DIR", made.path().c_str(), 1);
    const std::string dir = std::getenv("OSTREL_EXIT_WAIT_DIR");
    const std::string in = dir + "/in/", out = dir + "/out/", settingsFile = dir + "/exit.ini";
    // Large enough that the decode is not done when the window closes.
    const std::string encoded = EncodedText("big.bin", 1500000);
    if (!FileExists(in + "big.uue")) {
        ::mkdir(in.c_str(), 0700);
        ::mkdir(out.c_str(), 0700);
        WriteFile(in + "big.uue", encoded);
    }
    EXPECT_EXIT(
        {
            SetUpProgram();
            delete theSettings;
            theSettings = new SettingsProfile(settingsFile.c_str(), 1);
            theSettings->SetConfirmExit(2);
            theSettings->SetDeleteDecodeSource(1);
            auto* window = new MainWindow();
            window->postEvent(IEventIds::WM_COMMAND, CMD_SET_TARGET_DIRECTORY, IString(out.c_str()));
            window->postEvent(IEventIds::WM_COMMAND, CMD_ADD_FILE, IString((in + "big.uue").c_str()));
            window->postEvent(IEventIds::WM_COMMAND, CMD_PROCESS_FILES, 0ul);
            const std::string decoding = FileClaims::TemporaryNameOf((out + "big.bin").c_str()).str();
            RunEventsUntil([&] { return FileExists(decoding); });
            theSettings->SetMaxPartSize(77);
            // The decode stops at its next window, which on a busy machine may come before the
            // wait below; a job that never looks at the stop keeps the wait from ending in time.
            static IThread stuckThread;
            static JobTurn stuckTurn;
            JobThreads::SetTurnLimit(2);
            JobThreads::Start(stuckThread, stuckTurn, [] {
                for (;;)
                    std::this_thread::sleep_for(std::chrono::hours(1));
            });
            MainWindow::jobStopLimit = std::chrono::milliseconds(0);
            window->sendEvent(IEventIds::WM_SYSCOMMAND, IEventIds::SC_CLOSE, 0ul);
            UiThread::shutDown();
            delete window;
            std::exit(3); // the destructor returned: what the job uses is gone
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_NE(ReadFile(settingsFile).find("77"), std::string::npos) << "the settings were saved";
    EXPECT_TRUE(ReadFile(in + "big.uue") == encoded) << "the job's source stays";
    for (const std::string& name : Listing(out))
        EXPECT_EQ(name, ".big.bin.ostrel-incomplete") << "nothing under a finished name";
}
} // namespace
