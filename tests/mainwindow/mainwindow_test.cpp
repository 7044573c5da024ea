/*
 * Tests MainWindow from the outside. It checks the starting layout, the info area's height and how
 * the target directory is stored. It follows the progress area's split as rows come and go, from
 * one thread and from many. It also covers how the settings are saved when the window is deleted
 * or the main loop closes, and the single message box shown when a save, the help file or the
 * language resources fail.
 */
#include "globals.h"
#include "iapplication.h"
#include "idynamiclinklibrary.h"
#include "iexception.h"
#include "mainwindow.h"
#include "mainwindowfixture.h"
#include "messagetext.h"
#include "settingsprofile.h"
#include "startup.h"
#include "uithread.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <thread>

using namespace IEventIds;

namespace {
// The result of stat is ignored, so a missing path yields the zero inode of the cleared struct. A
// changed inode shows that a different file now stands at the path, rather than the old one
// rewritten in place.
ino_t Inode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}
} // namespace

TEST_F(MainWindowTest, StartsWithTheProgressAreaClosed) {
    Prepare();
    MainWindow window;
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.titleBarText(), IString("Ostrel"));
    EXPECT_EQ(window.client(), &window.clientCanvas);
    EXPECT_EQ(window.clientCanvas.splitWindowPercentage(&window.progressViewPort), 0UL);
    EXPECT_EQ(window.clientCanvas.splitWindowPercentage(&window.paneCanvas), 100UL);
    EXPECT_EQ(window.clientCanvas.orientation(), ISplitCanvas::horizontalSplit);
    EXPECT_EQ(window.paneCanvas.orientation(), ISplitCanvas::verticalSplit);
    EXPECT_EQ(window.progressRows, 0u);
    EXPECT_EQ(window.maxProgressPercent, 40u);
    EXPECT_EQ(window.infoArea.text(), IString("Drag files to the other pane to encode or decode them."));
    EXPECT_EQ(window.progressViewPort.backgroundColor(), IColor(204, 204, 204));
    EXPECT_EQ(window.helpWindow.title(), IString("Ostrel"));
    for (IMultiCellCanvas* canvas : {&window.leftCanvas, &window.rightCanvas}) {
        EXPECT_EQ(canvas->rowHeight(1), 25);
        EXPECT_FALSE(canvas->isRowExpandable(1));
        EXPECT_EQ(canvas->rowHeight(2), 45);
        EXPECT_TRUE(canvas->isRowExpandable(2));
        EXPECT_TRUE(canvas->isColumnExpandable(1));
    }
    // Each child window must be found under its id through windowWithId.
    struct Id {
        unsigned long id;
        IWindow* window;
    } ids[] = {{1002, &window.clientCanvas},     {1001, &window.paneCanvas},
               {1014, &window.progressViewPort}, {1015, &window.ProgressSetCanvas},
               {1011, &window.leftCanvas},       {1012, &window.rightCanvas}};
    for (const Id& id : ids)
        EXPECT_EQ(window.windowWithId(id.id), id.window) << id.id;
    // No message box may be shown while the window starts.
    EXPECT_TRUE(boxes.empty());
}

// The info area paints its text with the baseline 5 pels above its bottom edge in "Helv" 10 and
// a frame around it: the area is tall enough for accented capitals below its top frame line.
TEST_F(MainWindowTest, InfoAreaFitsAccentedCapitals) {
    Prepare();
    MainWindow window;
    QFont font = window.infoArea.qtWidget()->font();
    font.setFamily(QStringLiteral("Helv"));
    font.setPointSize(10);
    // The top of the tight bounding rectangle is negative above the baseline, so its negation is
    // the height the accented capitals reach above the baseline.
    const int above = -QFontMetrics(font).tightBoundingRect(QStringLiteral("ÄÖÜÉÂÅ")).top();
    const int height = window.infoArea.qtWidget()->minimumHeight();
    // Room above the baseline is the height less the bottom frame line, the 5-pel baseline offset
    // and the top frame line. For example, a height of 24 leaves 17 pels, which must be at least
    // the capitals' height.
    EXPECT_GE(height - 1 - 5 - 1, above) << "height " << height;
}

TEST_F(MainWindowTest, TargetDirectoryIsStoredUnchanged) {
    Prepare();
    MainWindow window;
    EXPECT_EQ(window.TargetDirectory(), IString());
    window.SetTargetDirectory("/out");
    // Because the copy is taken before the second set and still reads "/out", later sets do not
    // change a returned value; no slash is added to either path.
    IString copy = window.TargetDirectory();
    window.SetTargetDirectory("/other/");
    EXPECT_EQ(copy, IString("/out"));
    EXPECT_EQ(window.TargetDirectory(), IString("/other/"));
}

TEST_F(MainWindowTest, ProgressAreaFollowsTheWorkedExample) {
    Prepare();
    MainWindow window;
    window.sizeTo(ISize(800, 600));
    ASSERT_EQ(window.size().height(), 600);
    struct Step {
        unsigned long percent;
        bool grew;
    } steps[] = {{13, true}, {23, true}, {33, true}, {40, true}, {40, false}};
    std::vector<std::unique_ptr<IStaticText>> rows;
    for (const Step& step : steps) {
        rows.push_back(
            std::make_unique<IStaticText>(1, &window.ProgressSetCanvas, &window.ProgressSetCanvas));
        rows.back()->setMinimumSize(ISize(100, 24));
        EXPECT_EQ(window.AddProgressRow(24), step.grew);
        EXPECT_EQ(window.clientCanvas.splitWindowPercentage(&window.progressViewPort), step.percent);
        EXPECT_EQ(window.clientCanvas.splitWindowPercentage(&window.paneCanvas), 100 - step.percent);
    }
    EXPECT_EQ(window.progressRows, 5u);
    // Five rows of 24 are taller than the four rows left need (4 * 62.4 = 249.6)? No: they stay.
    window.RemoveProgressRow(24);
    // A removal at the cap leaves the area at 40 with one row fewer counted.
    EXPECT_EQ(window.clientCanvas.splitWindowPercentage(&window.progressViewPort), 40UL);
    EXPECT_EQ(window.progressRows, 4u);
    // The user drags the area shut: a removal only counts the row.
    window.clientCanvas.setSplitWindowPercentage(&window.progressViewPort, 0);
    window.RemoveProgressRow(24);
    EXPECT_EQ(window.progressRows, 3u);
    EXPECT_EQ(window.clientCanvas.splitWindowPercentage(&window.progressViewPort), 0UL);
}

// Eight threads each add and at once remove 25 rows, so 200 adds and 200 removes interleave. The
// test thread handles events until finished reaches 8 and only then joins. A lost increment or
// decrement would leave progressRows nonzero or the area open.
TEST_F(MainWindowTest, RowsAddedAndRemovedFromManyThreadsLeaveTheAreaClosed) {
    Prepare();
    MainWindow window;
    window.sizeTo(ISize(800, 600));
    constexpr int threads = 8, rowsPerThread = 25;
    std::atomic<int> finished = 0, grown = 0;
    std::vector<std::thread> jobs;
    for (int t = 0; t < threads; ++t)
        jobs.emplace_back([&] {
            for (int i = 0; i < rowsPerThread; ++i) {
                // As a job does: its row exists while it adds and removes its share.
                auto row =
                    std::make_unique<IStaticText>(1, &window.ProgressSetCanvas, &window.ProgressSetCanvas);
                row->setMinimumSize(ISize(100, 24));
                if (window.AddProgressRow(24))
                    ++grown;
                window.RemoveProgressRow(24);
                row.reset();
            }
            ++finished;
        });
    ASSERT_TRUE(ProcessEventsUntil([&] { return finished == threads; }));
    for (std::thread& job : jobs)
        job.join();
    EXPECT_GT(grown, 0);
    EXPECT_EQ(window.progressRows, 0u) << "an update was lost";
    EXPECT_EQ(window.clientCanvas.splitWindowPercentage(&window.progressViewPort), 0UL);
    EXPECT_EQ(window.clientCanvas.splitWindowPercentage(&window.paneCanvas), 100UL);
}

// Rows whose windows were never made (their jobs ended before they were shown) are weighed as
// rows all the same: the area grows for them and closes once they are gone.
TEST_F(MainWindowTest, RowsNeverShownLeaveTheAreaClosed) {
    Prepare();
    MainWindow window;
    window.sizeTo(ISize(800, 600));
    for (int i = 0; i < 3; ++i)
        window.AddProgressRow(24);
    // Three rows give 33 percent even without row windows, the same as the third step of the
    // worked example.
    EXPECT_EQ(window.clientCanvas.splitWindowPercentage(&window.progressViewPort), 33UL);
    for (int i = 0; i < 3; ++i)
        window.RemoveProgressRow(24);
    EXPECT_EQ(window.clientCanvas.splitWindowPercentage(&window.progressViewPort), 0UL);
    EXPECT_EQ(window.clientCanvas.splitWindowPercentage(&window.paneCanvas), 100UL);
}

TEST_F(MainWindowTest, HelpKeyShowsTheMainWindowsPanel) {
    Prepare();
    MainWindow window;
    window.sendEvent(WM_HELP, 1);
    EXPECT_EQ(window.helpWindow.shownPanel(), 300UL);
    EXPECT_TRUE(window.helpWindow.isVisible());
}

// Deleting the window must clear both globals and write a new settings file holding the changed
// part size.
TEST_F(MainWindowTest, DeletingTheWindowSavesTheSettingsOnce) {
    Prepare();
    auto* window = new MainWindow;
    theSettings->SetMaxPartSize(77);
    ino_t before = Inode(SettingsFile());
    delete window;
    EXPECT_EQ(theSettings, nullptr);
    EXPECT_EQ(languageResources, nullptr);
    EXPECT_NE(Inode(SettingsFile()), before);
    EXPECT_NE(ReadFile(SettingsFile()).find("max part-size=77"), std::string::npos);
}

// Each language round makes the settings file read-only after changing a setting, so the save on
// delete fails with EACCES. Exactly one box must show, with no owner or title, in that language.
TEST_F(MainWindowTest, ASaveThatFailsAtTheEndIsToldInTheUsersLanguage) {
    for (const char* language : {"english", "german"}) {
        Prepare(language, language);
        auto* window = new MainWindow;
        theSettings->SetMaxPartSize(77);
        const std::string before = ReadFile(SettingsFile());
        ::chmod(SettingsFile().c_str(), 0444);
        // The expected text is built before the delete, because deleting the window sets
        // theSettings and languageResources to nullptr.
        const IString expected = FillPlaceholders(languageResources->loadString(5300),
                                                  {theSettings->name(), std::strerror(EACCES)});
        boxes.clear();
        delete window;
        ASSERT_EQ(boxes.size(), 1u) << language;
        EXPECT_EQ(boxes[0].text, expected) << language;
        EXPECT_EQ(boxes[0].owner, nullptr);
        EXPECT_EQ(boxes[0].title, IString());
        EXPECT_EQ(boxes[0].style, IMessageBox::okButton | IMessageBox::errorIcon);
        // The failed save leaves the file's old contents.
        EXPECT_EQ(ReadFile(SettingsFile()), before);
        ::chmod(SettingsFile().c_str(), 0644);
        ::unlink(SettingsFile().c_str());
    }
}

// A settings file the user made read-only on purpose, in a run that changed no setting: nothing
// is lost, so nothing is said, and the file stays as it was.
TEST_F(MainWindowTest, AReadOnlySettingsFileWithNothingChangedGivesNoBox) {
    Prepare();
    auto* window = new MainWindow;
    const std::string before = ReadFile(SettingsFile());
    ::chmod(SettingsFile().c_str(), 0444);
    boxes.clear();
    delete window;
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ReadFile(SettingsFile()), before);
    ::chmod(SettingsFile().c_str(), 0644);
}

// The posted task runs only once RunMainWindow starts the loop; it then closes every visible
// top-level frame, as a user's close would.
TEST_F(MainWindowTest, ClosingEndsTheLoopAndSavesTheSettings) {
    Prepare();
    ino_t before = Inode(SettingsFile());
    theSettings->SetMaxPartSize(55);
    // The close arrives once the loop runs, as the user's close would.
    UiThread::post([] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (IFrameWindow* frame = dynamic_cast<IFrameWindow*>(IWindow::windowOf(widget));
                frame && frame->isVisible())
                frame->close();
    });
    // RunMainWindow returns after the loop ends, and by then the settings must be deleted and
    // saved with 55 and without any box.
    RunMainWindow(App());
    EXPECT_EQ(theSettings, nullptr);
    EXPECT_NE(Inode(SettingsFile()), before);
    EXPECT_NE(ReadFile(SettingsFile()).find("max part-size=55"), std::string::npos);
    EXPECT_TRUE(boxes.empty());
}

// The help language names a file that is missing. Exactly one box must show, and the settings are
// neither deleted nor written, so the inode stays the same.
TEST_F(MainWindowTest, MissingHelpFileShowsMessage33003AndEndsWithoutASecondBox) {
    Prepare("english", "klingon");
    ino_t before = Inode(SettingsFile());
    RunMainWindow(App());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              IString("The help file klingon.hlp could not be loaded.\nOstrel will be closed."));
    EXPECT_EQ(boxes[0].style, IMessageBox::okButton | IMessageBox::errorIcon);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_NE(theSettings, nullptr) << "the settings were not deleted, so not saved";
    EXPECT_EQ(Inode(SettingsFile()), before);
}

TEST_F(MainWindowTest, MissingResourcesShowCouldntLoadApplicationResourcesAndWriteNothing) {
    const char* lacks[] = {"dialog:1",     "string:1", "string:3000", "string:32965",
                           "string:32967", "help:200", "menu:1"};
    // For each resource named in OSTREL_TEST_LACK, the run must show only the resources box and
    // must not touch the settings file.
    for (const char* lack : lacks) {
        ScopedEnv env("OSTREL_TEST_LACK", lack);
        boxes.clear();
        Prepare("testresources", "english");
        ino_t before = Inode(SettingsFile());
        RunMainWindow(App());
        ASSERT_EQ(boxes.size(), 1u) << lack;
        EXPECT_EQ(boxes[0].text, IString("Couldn't load application resources from file english.dll !\n"
                                         "Please make sure that this file is a valid Ostrel resource file."))
            << lack;
        EXPECT_EQ(Inode(SettingsFile()), before) << lack;
        // TearDown and SetUp reset the fixture between rounds; the test framework calls TearDown
        // once more after the body ends.
        TearDown();
        SetUp();
    }
}
