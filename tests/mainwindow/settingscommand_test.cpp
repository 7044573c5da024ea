// The settings command of the main window: one notebook, built on the first command, centred and
// shown each time, deleted before the settings when the window goes.
#include "commands.h"
#include "globals.h"
#include "ieventids.h"
#include "inotebook.h"
#include "mainwindow.h"
#include "mainwindowfixture.h"
#include "settingsnotebook.h"
#include "settingsprofile.h"

#include <vector>

using namespace IEventIds;

namespace {
// Answers every modal dialog with the given action and records the frames it saw.
class DialogRecorder {
public:
    using Action = std::function<unsigned long(IFrameWindow&)>;
    // The answerer keeps this object's address, so the recorder must stay alive, and in place,
    // while any dialog can run; the destructor removes the answerer again.
    explicit DialogRecorder(Action action) : action_(std::move(action)) {
        IFrameWindow::setTestAnswerer([this](const IFrameWindow::DialogRecord& record) {
            frames.push_back(record.frame);
            owners.push_back(record.owner);
            return action_(*record.frame);
        });
    }
    ~DialogRecorder() { IFrameWindow::setTestAnswerer({}); }
    // The frame and owner of each modal run are recorded in parallel, one pair per run.
    std::vector<IFrameWindow*> frames;
    std::vector<IWindow*> owners;

private:
    Action action_;
};

// The tests read the recorder right after this call, so any dialog the command opens has already
// been answered when it returns.
void ChooseSettings(MainWindow& window) {
    window.sendEvent(WM_COMMAND, CMD_SETTINGS, CMDSRC_MENU);
}
} // namespace

TEST_F(MainWindowTest, SettingsCommandShowsTheNotebookWithItsFivePages) {
    Prepare();
    MainWindow window;
    std::vector<IString> tabs;
    DialogRecorder recorder([&](IFrameWindow& dialog) {
        // The dynamic_cast turns a missing or wrongly typed notebook into a failed expectation
        // rather than a crash; the page windows with ids 2 to 6 give the five tabs in order.
        auto* notebook = dynamic_cast<INotebook*>(dialog.windowWithId(1));
        EXPECT_NE(notebook, nullptr);
        if (notebook) {
            EXPECT_EQ(notebook->totalPages(), 5UL);
            for (unsigned long page = 2; page <= 6; ++page)
                tabs.push_back(notebook->tabText(notebook->windowWithId(page)));
        }
        return 2UL;
    });
    ChooseSettings(window);
    ASSERT_EQ(recorder.frames.size(), 1u);
    EXPECT_EQ(recorder.frames[0]->id(), 1016UL);
    EXPECT_EQ(recorder.owners[0], &window);
    // The frame that was run is the one the window keeps in settingsDialog.
    EXPECT_EQ(recorder.frames[0], window.settingsDialog);
    EXPECT_EQ(tabs,
              (std::vector<IString>{"Directories", "Confirmations", "Decoding", "Encoding", "Language"}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, SettingsTwiceIsOneNotebookCentredEachTime) {
    Prepare();
    MainWindow window;
    DialogRecorder recorder([](IFrameWindow&) { return 2UL; });
    // For a worked case, the window is 801 × 601 at (140, 70). Halving in integers gives a centre
    // of (540, 370), and the dialog is placed so that its own truncated half-size lands on that
    // centre.
    window.moveSizeTo(IRectangle(IPoint(40, 30), ISize(801, 601)));
    ChooseSettings(window);
    window.moveSizeTo(IRectangle(IPoint(140, 70), ISize(801, 601)));
    ChooseSettings(window);
    ASSERT_EQ(recorder.frames.size(), 2u);
    // The same frame both times shows that the notebook is built once and reused; only its
    // position is computed again.
    EXPECT_EQ(recorder.frames[0], recorder.frames[1]);
    const ISize size = recorder.frames[1]->size();
    EXPECT_EQ(recorder.frames[1]->position(), IPoint(140 + 400 - static_cast<long>(size.width() * 0.5),
                                                     70 + 300 - static_cast<long>(size.height() * 0.5)));
}

TEST_F(MainWindowTest, HelpInTheNotebookShowsPanel213) {
    Prepare();
    MainWindow window;
    DialogRecorder recorder([](IFrameWindow& dialog) {
        // The command is sent from inside the modal run, as a push button would send it, and the
        // dialog's own result is passed back.
        dialog.sendEvent(WM_COMMAND, 32874, CMDSRC_PUSHBUTTON);
        return dialog.result();
    });
    ChooseSettings(window);
    EXPECT_EQ(window.helpWindow.shownPanel(), 213UL);
    EXPECT_TRUE(window.helpWindow.isVisible());
}

TEST_F(MainWindowTest, DeletingTheWindowWithTheNotebookOpenedSavesTheSettingsOnce) {
    Prepare();
    auto* window = new MainWindow;
    // OK with a changed part size, so that the save has something of the notebook's to write;
    // the main window is closed while the notebook is up.
    DialogRecorder recorder([window](IFrameWindow& dialog) {
        // This control chain reaches the part-size field. Once the command below accepts the
        // notebook, the value 77 becomes MaxPartSize in memory, as the check after the run shows.
        dialog.windowWithId(5)->windowWithId(32941)->windowWithId(1)->setText("77");
        window->close();
        dialog.sendEvent(WM_COMMAND, 1017, CMDSRC_PUSHBUTTON);
        return dialog.result();
    });
    ChooseSettings(*window);
    EXPECT_EQ(theSettings->MaxPartSize(), 77u);
    const std::string before = ReadFile(SettingsFile());
    // At this point the file still lacks the value, so the write can only happen when the window
    // is deleted.
    EXPECT_EQ(before.find("max part-size=77"), std::string::npos) << "OK changes memory only";
    // Deleting the window takes the notebook and then the settings with it. The settings are
    // deleted (theSettings becomes null) and saved once, so the file now holds 77 and the
    // fixture's TearDown deletes nothing.
    delete window;
    EXPECT_EQ(theSettings, nullptr);
    EXPECT_NE(ReadFile(SettingsFile()).find("max part-size=77"), std::string::npos);
}

TEST_F(MainWindowTest, SettingsNotebookComesFromTheGermanLibraryToo) {
    // The same tests, run with the German resource library, must give the German title and tab
    // texts.
    Prepare("german", "german");
    MainWindow window;
    std::vector<IString> tabs;
    IString title;
    DialogRecorder recorder([&](IFrameWindow& dialog) {
        title = dialog.text();
        auto* notebook = static_cast<INotebook*>(dialog.windowWithId(1));
        for (unsigned long page = 2; page <= 6; ++page)
            tabs.push_back(notebook->tabText(notebook->windowWithId(page)));
        return 2UL;
    });
    ChooseSettings(window);
    EXPECT_EQ(title, IString("Einstellungen"));
    EXPECT_EQ(tabs,
              (std::vector<IString>{"Verzeichnisse", "Bestätigungen", "Dekodieren", "Kodieren", "Sprache"}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, ANotebookThatCannotBeBuiltIsReportedAndTriedAgain) {
    // This library has the templates but none of their controls.
    Prepare("testresources", "english");
    MainWindow window;
    DialogRecorder recorder([](IFrameWindow&) { return 2UL; });
    ChooseSettings(window);
    ChooseSettings(window);
    // No frame ever reached the answerer, and settingsDialog stays null, so the second command
    // builds again and fails again; that gives two error boxes owned by the window.
    EXPECT_TRUE(recorder.frames.empty());
    EXPECT_EQ(window.settingsDialog, nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].owner, &window);
    EXPECT_EQ(boxes[0].style & IMessageBox::iconMask, unsigned(IMessageBox::errorIcon));
}
