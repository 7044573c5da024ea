/*
 * Tests the file pane against a temporary directory that the fixture fills with four
 * subdirectories and three files, and wires to a drive combo box through a command handler. Tests
 * drive the pane by sending or posting WM_COMMAND events and by Qt key, mouse and context-menu
 * events. They then check the records through the fixture's Names and Record helpers, the message
 * boxes collected in boxes, and the commands that the recorder captures at the main window. Pop-up
 * menus are either answered by a test answerer (PopUp) or shown for real and chosen by mnemonic
 * (RightClick or MenuKey, then ChooseFromMenu). Directory changes, pop-up commands and created
 * files arrive through posted events, so many checks wait with ProcessEventsUntil or Settle.
 */
#include "childprocess.h"
#include "combocommandhandler.h"
#include "commands.h"
#include "drivecombobox.h"
#include "fileclaims.h"
#include "ipopupmenu.h"
#include "isystempointer.h"
#include "messagetext.h"
#include "panefixture.h"
#include "panemenuhandler.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

using IEventIds::WM_COMMAND;

namespace {
class FilePaneTest : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        // The names hold a space, a leading dash, several dots and a byte that is not UTF-8, so
        // opening, listing and full paths are tried on awkward names.
        for (const char* d : {"sub dir", "-dash", "dots.in.name", "\xe4rger"})
            ::mkdir(dir.file(d).c_str(), 0755);
        // ".hidden" shows that names with a leading dot are listed, and "A.txt" against "b.txt"
        // shows the order is by byte, with uppercase first.
        for (const char* f : {"b.txt", "A.txt", ".hidden"})
            WriteFile(dir.file(f), "x");
        // The combo box must exist before the pane, which takes its pointer. The handler needs
        // both, so it is built last.
        combo = std::make_unique<DriveComboBox>(1009, nullptr, nullptr, IRectangle(),
                                                IComboBox::visible | IComboBox::dropDownType);
        pane = std::make_unique<FilePane>(1005, nullptr, &mainWindow, combo.get(), "Left pane");
        comboHandler = std::make_unique<ComboCommandHandler>(combo.get(), pane.get());
        // Without this the combo box would not react to CMD_DIRECTORY, and its text would never
        // follow the pane.
        comboHandler->handleEventsFor(combo.get());
        // A failed ASSERT here ends SetUp, so no test body runs on a pane without a directory.
        ASSERT_TRUE(pane->ChangeDirectory(dir.path().c_str()));
        pane->Show();
    }
    void TearDown() override {
        // Cleared before the base TearDown, so a pop-up answerer that captured this test's state
        // does not outlive it.
        IPopUpMenu::setTestAnswerer(nullptr);
        PaneTest::TearDown();
    }

    // Enter on the record, as a user opens it with the keyboard.
    void Open(FileObject* record) {
        // The cursor and the focus are both set, so Return reaches the pane's widget and acts on
        // this record.
        pane->setCursor(record);
        pane->qtWidget()->setFocus();
        QTest::keyClick(pane->qtWidget(), Qt::Key_Return);
    }
    // The second mouse button over a record, answered by choosing command (0: no choice).
    void PopUp(FileObject* record, unsigned long command) {
        // The answerer also checks the menu id. Returning 0 stands for closing the menu without a
        // choice.
        IPopUpMenu::setTestAnswerer([command](const IPopUpMenu::Record& menu) {
            EXPECT_EQ(menu.menuId, 4006u);
            return command;
        });
        auto* tree = static_cast<QTreeWidget*>(pane->qtWidget());
        IPoint where = pane->positionOf(record);
        // positionOf counts y upward from the viewport's bottom edge, so it is flipped. For a
        // viewport 200 high, y 10 becomes row 189.
        QPoint inViewport(static_cast<int>(where.x()),
                          tree->viewport()->height() - 1 - static_cast<int>(where.y()));
        QContextMenuEvent event(QContextMenuEvent::Mouse, inViewport,
                                tree->viewport()->mapToGlobal(inViewport));
        QApplication::sendEvent(tree->viewport(), &event);
    }
    // The second mouse button over a record, through the window system (press and release).
    void RightClick(FileObject* record, Qt::KeyboardModifiers modifiers = {}) {
        auto* tree = static_cast<QTreeWidget*>(pane->qtWidget());
        IPoint where = pane->positionOf(record);
        QPoint inViewport(static_cast<int>(where.x()),
                          tree->viewport()->height() - 1 - static_cast<int>(where.y()));
        // Sent to the window handle, the press and release go through the platform as a real click
        // would. The point is therefore mapped from viewport to window coordinates.
        QTest::mouseClick(tree->window()->windowHandle(), Qt::RightButton, modifiers,
                          tree->viewport()->mapTo(tree->window(), inViewport));
    }
    // The menu key with the cursor on a record. The key goes through the window system; the
    // request for a menu that the X platform makes of it is given to the window as X gives it.
    void MenuKey(FileObject* record) {
        pane->setCursor(record);
        QWidget* window = pane->qtWidget()->window();
        // A key sent to the window handle goes to the focus widget, so the wait makes sure that
        // widget is the pane before the key is sent.
        window->activateWindow();
        pane->qtWidget()->setFocus();
        ProcessEventsUntil([&] { return QApplication::focusWidget() == pane->qtWidget(); });
        QTest::keyClick(window->windowHandle(), Qt::Key_Menu);
        // Sent to the QWindow, not the widget, with the Keyboard reason and the pointer position.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        QGuiApplication::sendEvent(window->windowHandle(), &request);
    }
    // Chooses an item of the pop-up menu that is shown by its mnemonic, as a user types it.
    static bool ChooseFromMenu(Qt::Key mnemonic) {
        // False if no pop-up appears within the wait, so callers can ASSERT on it.
        if (!ProcessEventsUntil([] { return QApplication::activePopupWidget() != nullptr; }))
            return false;
        QWidget* menu = QApplication::activePopupWidget();
        QTest::keyClick(menu->windowHandle(), mnemonic);
        // True only once the pop-up has closed after the mnemonic, meaning the chosen command is
        // on its way.
        return ProcessEventsUntil([] { return QApplication::activePopupWidget() == nullptr; });
    }
    // The pane's Path ends in a separator, so comparisons use the path with "/" added.
    std::string Dir() const { return dir.path() + "/"; }

    // Members are destroyed in reverse order. The handler goes first, then the pane, then the
    // combo box it points to, and the directory is removed last.
    TempDir dir;
    std::unique_ptr<DriveComboBox> combo;
    std::unique_ptr<FilePane> pane;
    std::unique_ptr<ComboCommandHandler> comboHandler;
};
} // namespace

TEST_F(FilePaneTest, ListsDirectoriesFirstWithTitleEqualToPath) {
    // Directories come first, then files, each sorted by byte: '-' 0x2D before '.' 0x2E, before
    // 'd' and 's', before the byte 0xE4.
    std::vector<std::string> expected{"d:-dash",    "d:..",      "d:dots.in.name", "d:sub dir",
                                      "d:\xe4rger", "f:.hidden", "f:A.txt",        "f:b.txt"};
    EXPECT_EQ(Names(*pane), expected);
    // The qualified call reads the container's own title, which must equal the path with its
    // trailing separator.
    EXPECT_EQ(pane->IContainerControl::title(), IString(Dir()));
    EXPECT_EQ(pane->Path(), IString(Dir()));
    EXPECT_TRUE(pane->isDetailsView());
    EXPECT_FALSE(pane->areDetailsViewTitlesVisible());
}

// Each case puts one file inside, so an entered directory lists exactly ".." and "inside".
TEST_F(FilePaneTest, OpeningDirectoryRecordsEntersAndLeaves) {
    struct Case {
        const char* name;
    } cases[] = {{"sub dir"}, {"-dash"}, {"dots.in.name"}, {"\xe4rger"}};
    for (const Case& c : cases) {
        WriteFile(dir.file(c.name) + "/inside", "1");
        Open(Record(*pane, c.name));
        std::string entered = Dir() + c.name + "/";
        // Opening is handled through a posted event, so the path is awaited rather than read at
        // once.
        ASSERT_TRUE(ProcessEventsUntil([&] { return pane->Path() == IString(entered); })) << c.name;
        EXPECT_EQ(Names(*pane), (std::vector<std::string>{"d:..", "f:inside"})) << c.name;
        // The combo box gets its text later still. The wait only gives it time, and the EXPECT
        // below does the check.
        ProcessEventsUntil([&] { return combo->text() == IString(dir.path() + "/" + c.name); });
        EXPECT_EQ(combo->text(), IString(dir.path() + "/" + c.name))
            << "the combo box shows it without the /";

        // Leaving through ".." must restore both the path and the title equal to it.
        Open(Record(*pane, ".."));
        ASSERT_TRUE(ProcessEventsUntil([&] { return pane->Path() == IString(Dir()); })) << c.name;
        EXPECT_EQ(pane->IContainerControl::title(), pane->Path());
    }
    // No case may raise a message box.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FilePaneTest, OpeningAFileRecordDoesNothing) {
    Open(Record(*pane, "b.txt"));
    // Settle lets any posted change run, so a path that moved late would still be caught.
    Settle();
    EXPECT_EQ(pane->Path(), IString(Dir()));
}

TEST_F(FilePaneTest, TheRootHasNoWayUp) {
    ASSERT_TRUE(pane->ChangeDirectory("/"));
    EXPECT_EQ(pane->Path(), IString("/"));
    // At "/" the listing has no ".." record. Sending ".." directly must still leave the path at
    // "/".
    EXPECT_EQ(Record(*pane, ".."), nullptr);
    pane->sendEvent(WM_COMMAND, CMD_DIRECTORY, "..");
    EXPECT_EQ(pane->Path(), IString("/"));
}

TEST_F(FilePaneTest, ADirectoryThatVanishedIsReportedAndThePaneStays) {
    // The record is taken before the removal, because after the failed change the re-read drops
    // it.
    FileObject* gone = Record(*pane, "sub dir");
    ::rmdir(dir.file("sub dir").c_str());
    pane->sendEvent(WM_COMMAND, CMD_DIRECTORY, gone->iconText());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, MessageText(5004));
    // This error box is owned by the main window. Compare the delete errors, whose owner is the
    // pane.
    EXPECT_EQ(boxes[0].owner, &mainWindow);
    EXPECT_EQ(boxes[0].style & IMessageBox::iconMask, IMessageBox::errorIcon);
    EXPECT_EQ(pane->Path(), IString(Dir()));
    EXPECT_EQ(pane->IContainerControl::title(), pane->Path());
    // The failed change must leave updating enabled again, or the pane would stop redrawing.
    EXPECT_TRUE(pane->isUpdateEnabled());
    EXPECT_EQ(Record(*pane, "sub dir"), nullptr) << "the re-read no longer finds it";
    // The combo box was never set in this test, so it still holding the empty text shows the
    // failure did not touch it.
    EXPECT_EQ(combo->text(), IString()) << "a failed change leaves the combo box alone";
}

TEST_F(FilePaneTest, RefreshShowsNewFilesAndReportsAVanishedDirectoryTwice) {
    WriteFile(dir.file("new.bin"), "n");
    pane->sendEvent(WM_COMMAND, CMD_REFRESH, 0UL);
    EXPECT_NE(Record(*pane, "new.bin"), nullptr);

    TempDir doomed;
    // The pane is moved to a directory that is then removed, and re-reading it must fail.
    ASSERT_TRUE(pane->ChangeDirectory(doomed.path().c_str()));
    ::rmdir(doomed.path().c_str());
    EXPECT_FALSE(pane->ChangeDirectory(pane->Path()));
    // The vanished directory is reported twice. The pane is left empty, and its title still equals
    // the unchanged path.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(pane->objectCount(), 0u);
    EXPECT_EQ(pane->IContainerControl::title(), pane->Path());
}

TEST_F(FilePaneTest, AFirstDirectoryThatCannotBeReadLeavesAnEmptyPane) {
    // No combo box is given, so this pane has nowhere to show its directory but its own path and
    // title.
    FilePane fresh(1006, nullptr, &mainWindow, nullptr, "Right pane");
    EXPECT_FALSE(fresh.ChangeDirectory(dir.file("missing").c_str()));
    EXPECT_EQ(boxes.size(), 1u);
    // When the very first change fails, the path and title stay empty rather than naming the
    // missing directory.
    EXPECT_EQ(fresh.Path(), IString());
    EXPECT_EQ(fresh.IContainerControl::title(), IString());
    EXPECT_TRUE(fresh.isUpdateEnabled());
}

// Whatever a refresh ends on, the combo box shows it too.
TEST_F(FilePaneTest, AfterARefreshTheComboBoxShowsWhatThePaneShows) {
    DriveComboBox freshCombo(1010, nullptr, nullptr, IRectangle(),
                             IComboBox::visible | IComboBox::dropDownType);
    FilePane fresh(1006, nullptr, &mainWindow, &freshCombo, "Right pane");
    ComboCommandHandler freshHandler(&freshCombo, &fresh);
    freshHandler.handleEventsFor(&freshCombo);
    // A first directory that cannot be read: the refresh has only the root to show.
    freshCombo.setText(dir.file("missing").c_str());
    EXPECT_FALSE(fresh.ChangeDirectory(dir.file("missing").c_str()));
    fresh.sendEvent(WM_COMMAND, CMD_REFRESH, 0UL);
    Settle();
    // With no readable path, the refresh falls back to "/", and the combo box follows.
    EXPECT_EQ(fresh.Path(), IString("/"));
    EXPECT_EQ(freshCombo.text(), IString("/"));

    // A directory that vanished: the pane stays on it, and so does the combo box.
    TempDir doomed;
    freshCombo.setText(doomed.path().c_str());
    ASSERT_TRUE(fresh.ChangeDirectory(doomed.path().c_str()));
    ::rmdir(doomed.path().c_str());
    fresh.sendEvent(WM_COMMAND, CMD_REFRESH, 0UL);
    Settle();
    // The pane keeps the vanished path with its separator, while the combo box shows it without
    // one.
    EXPECT_EQ(fresh.Path(), IString(doomed.path() + "/"));
    EXPECT_EQ(freshCombo.text(), IString(doomed.path()));
}

TEST_F(FilePaneTest, DeleteAsksWhenConfiguredAndKeepsWhatCannotGo) {
    // c.txt is never selected. It only makes sure the directory still has other files after the
    // cases delete some.
    WriteFile(dir.file("c.txt"), "c");
    pane->sendEvent(WM_COMMAND, CMD_REFRESH, 0UL);
    struct Case {
        const char* name;
        int confirm;
        IMessageBox::Response answer;
        std::vector<const char*> selected;
        std::size_t questions;
        std::vector<const char*> gone;
        std::vector<const char*> kept;
    } cases[] = {
        {"cancel keeps all",
         1,
         IMessageBox::cancel,
         {"A.txt", "b.txt", "sub dir"},
         1,
         {},
         {"A.txt", "b.txt"}},
        {"ok deletes the files only", 1, IMessageBox::ok, {"A.txt", "sub dir"}, 1, {"A.txt"}, {"sub dir"}},
        {"no question when off", 0, IMessageBox::cancel, {"b.txt"}, 0, {"b.txt"}, {}},
        {"only directories: nothing asked",
         1,
         IMessageBox::ok,
         {"sub dir", "-dash"},
         0,
         {},
         {"sub dir", "-dash"}},
    };
    for (const Case& c : cases) {
        // answer feeds the fixture's box answerer, so the one question in a case gets that
        // response.
        settings->SetConfirmFileDelete(c.confirm);
        answer = c.answer;
        boxes.clear();
        // The previous case's survivors are still selected, so every record is deselected first.
        for (ICnrObj* object : pane->objects())
            pane->setSelected(object, false);
        for (const char* name : c.selected)
            pane->setSelected(Record(*pane, name));
        pane->sendEvent(WM_COMMAND, CMD_DELETE_SELECTED, 0UL);
        ASSERT_EQ(boxes.size(), c.questions) << c.name;
        if (c.questions) {
            EXPECT_EQ(boxes[0].title, IString("Left pane")) << c.name;
            // defButton2 makes Cancel the default, so a bare Enter keeps the files.
            EXPECT_EQ(boxes[0].style, IMessageBox::okCancelButton | IMessageBox::warningIcon |
                                          IMessageBox::defButton2 | IMessageBox::applicationModal);
        }
        for (const char* name : c.gone) {
            EXPECT_EQ(Record(*pane, name), nullptr) << c.name << ": " << name;
            // A deleted file must be gone both from the listing and from disk.
            EXPECT_FALSE(FileExists(dir.file(name))) << c.name << ": " << name;
        }
        for (const char* name : c.kept)
            EXPECT_NE(Record(*pane, name), nullptr) << c.name << ": " << name;
    }
}

TEST_F(FilePaneTest, AFileThatCannotBeDeletedKeepsItsRecordAndSays32875) {
    settings->SetConfirmFileDelete(0);
    // Gone behind the pane's back: the system refuses with ENOENT.
    ::unlink(dir.file("A.txt").c_str());
    pane->setSelected(Record(*pane, "A.txt"));
    pane->setSelected(Record(*pane, "b.txt"));
    pane->sendEvent(WM_COMMAND, CMD_DELETE_SELECTED, 0UL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, MessageText(32875, {IString(dir.file("A.txt")), IString(ENOENT)}));
    EXPECT_EQ(boxes[0].style & IMessageBox::iconMask, IMessageBox::errorIcon);
    // This box is owned by the pane, unlike the directory error's box, which is owned by the main
    // window.
    EXPECT_EQ(boxes[0].owner, pane.get());
    EXPECT_NE(Record(*pane, "A.txt"), nullptr);
    // One failure does not stop the rest of the selection.
    EXPECT_EQ(Record(*pane, "b.txt"), nullptr) << "the other selected file is still deleted";
}

// A file without any write permission bit was made read-only on purpose: the system on which
// the pane's rule was made refuses to delete such a file, and so does the pane, for any user.
TEST_F(FilePaneTest, AWriteProtectedFileIsKeptAndSays32875) {
    settings->SetConfirmFileDelete(0);
    ::chmod(dir.file("A.txt").c_str(), 0444);
    ::symlink(dir.file("A.txt").c_str(), dir.file("link").c_str());
    pane->sendEvent(WM_COMMAND, CMD_REFRESH, 0UL);
    pane->setSelected(Record(*pane, "A.txt"));
    pane->setSelected(Record(*pane, "link"));
    pane->sendEvent(WM_COMMAND, CMD_DELETE_SELECTED, 0UL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, MessageText(32875, {IString(dir.file("A.txt")), IString(EACCES)}));
    EXPECT_NE(Record(*pane, "A.txt"), nullptr);
    // The content is still "x", proving the file was not replaced or emptied.
    EXPECT_EQ(ReadFile(dir.file("A.txt")), "x");
    // Removing a link to a protected file removes only the link, and the target stays intact.
    EXPECT_EQ(Record(*pane, "link"), nullptr) << "a link to it is no protected file itself";
    EXPECT_FALSE(FileExists(dir.file("link")));
}

// A record that notes whether the wait pointer was up when it went.
class WatchedRecord : public FileObject {
public:
    // The flag is held by reference, so it must outlive the record. The test keeps it on its own
    // stack.
    WatchedRecord(const IString& name, const IString& directory, bool& waitShown)
        : FileObject(name, directory, 0), waitShown_(waitShown) {}
    // The pointer state is read at the moment the record is destroyed, that is, while the pane
    // removes records.
    ~WatchedRecord() override { waitShown_ = ISystemPointer::isWaitShown(); }

private:
    bool& waitShown_;
};

TEST_F(FilePaneTest, ALongDeleteShowsTheWaitPointerAndKeepsWhatStays) {
    settings->SetConfirmFileDelete(0);
    // Three hundred files make the delete long enough to be one that shows the wait pointer.
    for (int i = 0; i < 300; ++i)
        WriteFile(dir.file("many " + std::to_string(i)), "m");
    WriteFile(dir.file("watched"), "w");
    pane->sendEvent(WM_COMMAND, CMD_REFRESH, 0UL);
    // The plain record is swapped for a WatchedRecord of the same name, so the pane owns the
    // record whose destructor reports the pointer state.
    pane->deleteObject(Record(*pane, "watched"));
    bool waitShownWhenGone = false;
    pane->addObject(new WatchedRecord("watched", Dir(), waitShownWhenGone));
    for (ICnrObj* object : pane->objects())
        if (object->iconText().str().starts_with("many ") || object->iconText() == "watched")
            pane->setSelected(object);
    // One that cannot go stays, selected; the cursor and the other records stay too.
    pane->setSelected(Record(*pane, "A.txt"));
    ::chmod(dir.file("A.txt").c_str(), 0444);
    // The cursor is on a record that is not selected, to check that the delete leaves it where it
    // was.
    pane->setCursor(Record(*pane, "b.txt"));
    pane->sendEvent(WM_COMMAND, CMD_DELETE_SELECTED, 0UL);
    ::chmod(dir.file("A.txt").c_str(), 0644);

    EXPECT_TRUE(waitShownWhenGone) << "the wait pointer is up while records go";
    EXPECT_FALSE(ISystemPointer::isWaitShown()) << "and gone after the delete";
    EXPECT_EQ(boxes.size(), 1u) << "A.txt is write-protected";
    // After the delete the listing equals the start listing: all 300 files and "watched" are gone,
    // and A.txt is kept.
    EXPECT_EQ(Names(*pane), (std::vector<std::string>{"d:-dash", "d:..", "d:dots.in.name", "d:sub dir",
                                                      "d:\xe4rger", "f:.hidden", "f:A.txt", "f:b.txt"}));
    EXPECT_TRUE(pane->isSelected(Record(*pane, "A.txt")));
    EXPECT_FALSE(pane->isSelected(Record(*pane, "b.txt")));
    // Column 1 holds the name, so this checks that the cursor item is still b.txt.
    EXPECT_EQ(static_cast<QTreeWidget*>(pane->qtWidget())->currentItem()->text(1), QString("b.txt"));
    for (int i = 0; i < 300; ++i)
        ASSERT_FALSE(FileExists(dir.file("many " + std::to_string(i))));
}

TEST_F(FilePaneTest, ProcessSelectedHandsTheFilesAndTheDirectoryToTheMainWindow) {
    pane->setSelected(Record(*pane, "A.txt"));
    pane->setSelected(Record(*pane, "sub dir"));
    pane->setSelected(Record(*pane, "b.txt"));
    // Posted, not sent, so the commands reach the recorder only once the loop runs.
    pane->postEvent(WM_COMMAND, CMD_PROCESS_SELECTED, 0UL);
    ASSERT_TRUE(WaitForCommands(4));
    // The directory comes first, then one entry per selected file in listing order (A before b,
    // though b was selected last), then the closing command. The selected directory adds no entry.
    std::vector<std::string> expected{"2003 " + Dir(), "2001 " + Dir() + "A.txt", "2001 " + Dir() + "b.txt",
                                      "2002"};
    EXPECT_EQ(recorder.commands, expected);

    recorder.commands.clear();
    for (ICnrObj* object : pane->objects())
        pane->setSelected(object, false);
    pane->setSelected(Record(*pane, "sub dir"));
    pane->postEvent(WM_COMMAND, CMD_PROCESS_SELECTED, 0UL);
    ASSERT_TRUE(WaitForCommands(2));
    Settle();
    // With only a directory selected there are no file entries, just the opening and closing
    // commands.
    EXPECT_EQ(recorder.commands, (std::vector<std::string>{"2003 " + Dir(), "2002"}));
}

TEST_F(FilePaneTest, PopUpMenuActsOnTheRecordUnderThePointerOrTheSelection) {
    pane->setSelected(Record(*pane, "A.txt"));
    // The pointer is over b.txt, which is not selected, so only b.txt is processed and the
    // selection with A.txt is left as it was.
    PopUp(Record(*pane, "b.txt"), CMD_PROCESS_SELECTED);
    ASSERT_TRUE(WaitForCommands(3));
    Settle();
    EXPECT_EQ(recorder.commands,
              (std::vector<std::string>{"2003 " + Dir(), "2001 " + Dir() + "b.txt", "2002"}));
    EXPECT_TRUE(pane->isSelected(Record(*pane, "A.txt"))) << "the selection stays as it was";
    EXPECT_EQ(popupRecord, nullptr);

    recorder.commands.clear();
    pane->setSelected(Record(*pane, "b.txt"));
    // Now the record under the pointer is selected, so the whole selection, A then b, is
    // processed.
    PopUp(Record(*pane, "b.txt"), CMD_PROCESS_SELECTED);
    ASSERT_TRUE(WaitForCommands(4));
    EXPECT_EQ(recorder.commands[1], "2001 " + Dir() + "A.txt") << "over a selected record: the selection";
    EXPECT_EQ(recorder.commands[2], "2001 " + Dir() + "b.txt");

    // A menu closed without a choice leaves no pop-up record behind.
    PopUp(Record(*pane, "sub dir"), 0);
    // Right after a menu closed without a choice, the record is still set. It is cleared by a
    // posted event, which the wait lets run.
    EXPECT_NE(popupRecord, nullptr);
    ProcessEventsUntil([] { return popupRecord == nullptr; });
    EXPECT_EQ(popupRecord, nullptr);

    // Delete from a pop-up menu over a directory: no question, nothing deleted.
    settings->SetConfirmFileDelete(1);
    // Over a directory, Delete neither asks nor deletes, though confirmation is on.
    PopUp(Record(*pane, "-dash"), CMD_DELETE_SELECTED);
    Settle();
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(Record(*pane, "-dash"), nullptr);

    // Over empty space there is no menu.
    bool shown = false;
    IPopUpMenu::setTestAnswerer([&](const IPopUpMenu::Record&) {
        shown = true;
        return 0UL;
    });
    auto* tree = static_cast<QTreeWidget*>(pane->qtWidget());
    // Two pixels above the bottom edge of the viewport lies below the few records, so no record is
    // under the point.
    QPoint empty(5, tree->viewport()->height() - 2);
    QContextMenuEvent below(QContextMenuEvent::Mouse, empty, tree->viewport()->mapToGlobal(empty));
    QApplication::sendEvent(tree->viewport(), &below);
    EXPECT_FALSE(shown);
}

// The whole road of a user's pop-up Delete: a real menu, the question answered from inside its
// modal loop (where the menu's end arrives first), and the files on disk afterwards.
TEST_F(FilePaneTest, PopUpDeleteDeletesTheRecordUnderTheMenuAndKeepsTheSelection) {
    // No answerer, so a real menu is shown and must be chosen from by key.
    IPopUpMenu::setTestAnswerer(nullptr);
    WriteFile(dir.file("c.txt"), "c");
    pane->sendEvent(WM_COMMAND, CMD_REFRESH, 0UL);
    settings->SetConfirmFileDelete(1);
    // Each box is answered from a modal loop that first delivers posted events, the way the menu's
    // end arrives before the user answers.
    answerInModalLoop = true;
    enum How { rightClick, ctrlRightClick, menuKey };
    for (How how : {rightClick, ctrlRightClick, menuKey}) {
        SCOPED_TRACE(how == rightClick       ? "right-click"
                     : how == ctrlRightClick ? "ctrl+right-click"
                                             : "menu key");
        // c.txt was deleted in the previous round, so all three files are rewritten and the
        // listing refreshed.
        for (const char* name : {"A.txt", "b.txt", "c.txt"})
            WriteFile(dir.file(name), "x");
        pane->sendEvent(WM_COMMAND, CMD_REFRESH, 0UL);
        boxes.clear();
        pane->setSelected(Record(*pane, "A.txt"));
        pane->setSelected(Record(*pane, "b.txt"));
        if (how == menuKey)
            MenuKey(Record(*pane, "c.txt"));
        else
            RightClick(Record(*pane, "c.txt"), how == ctrlRightClick ? Qt::ControlModifier : Qt::NoModifier);
        ASSERT_TRUE(ProcessEventsUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        // While the menu is open, the record under it is marked with source emphasis.
        EXPECT_EQ(pane->sourceEmphasis(), Record(*pane, "c.txt")) << "the record under the menu is marked";
        ASSERT_TRUE(ChooseFromMenu(Qt::Key_D));
        ASSERT_TRUE(ProcessEventsUntil([&] { return !boxes.empty(); }));
        Settle();
        ASSERT_EQ(boxes.size(), 1u);
        // The question counts only one file: the record under the menu, not the two selected ones.
        EXPECT_EQ(boxes[0].text, MessageText(3014, {IString(1UL)}));
        EXPECT_FALSE(FileExists(dir.file("c.txt"))) << "the record under the menu is deleted";
        EXPECT_EQ(Record(*pane, "c.txt"), nullptr);
        EXPECT_TRUE(FileExists(dir.file("A.txt")) && FileExists(dir.file("b.txt")))
            << "the selected files stay";
        EXPECT_TRUE(pane->isSelected(Record(*pane, "A.txt")) && pane->isSelected(Record(*pane, "b.txt")))
            << "the selection stays as it was";
        EXPECT_EQ(popupRecord, nullptr);
        // After the delete, both the pop-up record and the emphasis are cleared.
        EXPECT_EQ(pane->sourceEmphasis(), nullptr);
    }

    // With nothing selected the record under the menu is deleted all the same.
    WriteFile(dir.file("c.txt"), "c");
    pane->sendEvent(WM_COMMAND, CMD_REFRESH, 0UL);
    for (ICnrObj* object : pane->objects())
        pane->setSelected(object, false);
    RightClick(Record(*pane, "c.txt"));
    ASSERT_TRUE(ChooseFromMenu(Qt::Key_D));
    Settle();
    EXPECT_FALSE(FileExists(dir.file("c.txt")));
    EXPECT_TRUE(FileExists(dir.file("A.txt")) && FileExists(dir.file("b.txt")));
}

// A file that a running job reads or writes, in this program or in another instance of it (a
// second process), stays while the job runs, and the box says why; the growing output of a job
// is such a file. Deleted from a real pop-up menu over the selection; the files checked on disk.
TEST_F(FilePaneTest, AFileARunningJobHoldsIsKeptAndTheBoxSaysWhy) {
    IPopUpMenu::setTestAnswerer(nullptr);
    settings->SetConfirmFileDelete(0);
    WriteFile(dir.file("read.uue"), "read by a job");
    WriteFile(dir.file("other.uue"), "read by the other instance");
    auto job = std::make_unique<FileClaims>();
    // The job claims read.uue as input, and its output is opened under a temporary name, which is
    // the growing file.
    ASSERT_TRUE(job->AddInput(IString(dir.file("read.uue"))));
    OutFileStream output;
    int error = 0;
    ASSERT_EQ(job->OpenOutput(dir.file("z.bin").c_str(), false, output, FileMode::binary, error),
              FileClaims::opened);
    output.write("growing", 7);
    output.flush();
    const std::string growing = FileClaims::TemporaryNameOf(dir.file("z.bin").c_str()).str();
    auto other = std::make_unique<ChildProcess>(ProgramBesideTest("claimholder"),
                                                std::vector<std::string>{"read", dir.file("other.uue")});
    // The child answers "held" once it has claimed other.uue, so the delete below runs only after
    // that claim.
    ASSERT_EQ(other->ReadLine(), "held");
    pane->sendEvent(WM_COMMAND, CMD_REFRESH, 0UL);
    // The growing file is listed under the base name of its temporary path, so its name is cut
    // after the last '/'.
    std::vector<std::string> held{"read.uue", "other.uue", growing.substr(growing.rfind('/') + 1)};
    auto deleteThem = [&] {
        for (ICnrObj* object : pane->objects())
            pane->setSelected(object, false);
        for (const std::string& name : held)
            pane->setSelected(Record(*pane, name));
        boxes.clear();
        // read.uue is selected, so the menu over it acts on all three selected files.
        RightClick(Record(*pane, "read.uue"));
        ASSERT_TRUE(ChooseFromMenu(Qt::Key_D));
        Settle();
    };
    deleteThem();
    std::vector<IString> texts;
    for (const auto& box : boxes)
        texts.push_back(box.text);
    std::vector<IString> expected;
    for (const std::string& name : held)
        expected.push_back(MessageText(5171, {IString(dir.file(name))}));
    // Both lists are sorted because the test does not fix the order of the boxes.
    std::sort(texts.begin(), texts.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(texts, expected);
    for (const std::string& name : held) {
        EXPECT_TRUE(FileExists(dir.file(name))) << name;
        EXPECT_NE(Record(*pane, name), nullptr) << name;
    }
    // The other instance's file keeps its content, so nothing was written over it.
    EXPECT_EQ(ReadFile(dir.file("other.uue")), "read by the other instance");

    // Once the jobs are done the files are the user's to delete (the unfinished output went with
    // its job).
    output.close();
    // Closing the output and ending the job and the child release every claim.
    job.reset();
    other.reset();
    // The growing output went with its job, so only the two input files remain to delete.
    held.pop_back();
    deleteThem();
    EXPECT_TRUE(boxes.empty());
    // Only the starting entries remain: both inputs are deleted, and no output file is left.
    EXPECT_TRUE(Listing(dir.path()) == (std::vector<std::string>{"-dash", ".hidden", "A.txt", "b.txt",
                                                                 "dots.in.name", "sub dir", "\xe4rger"}));
}

TEST_F(FilePaneTest, AFileCreatedIsAddedOnlyInItsOwnDirectory) {
    WriteFile(dir.file("made.uue"), "m");
    struct Case {
        std::string path;
        std::size_t records;
    } cases[] = {
        {dir.file("made.uue"), 9},      {dir.file("made.uue"), 9}, // listed already
        {dir.file("sub dir/other"), 9},                            // another directory
        {dir.file("A.txt"), 9},                                    // listed from the start
        {"/elsewhere/made.uue", 9},
    };
    for (const Case& c : cases) {
        pane->sendEvent(WM_COMMAND, CMD_FILE_CREATED, IString(c.path));
        EXPECT_EQ(pane->objectCount(), c.records) << c.path;
    }
    // The created record is placed after the sorted records, not sorted in among them.
    EXPECT_EQ(Names(*pane).back(), "f:made.uue") << "appended after the ordered records";
}

// Outputs of many jobs come one after the other: the first is added at once, the ones that come
// in the moment after it together at its end, in the order they came; one whose directory the
// pane has left meanwhile is not added there.
TEST_F(FilePaneTest, FilesCreatedOneAfterTheOtherAreAddedTogether) {
    const std::size_t before = pane->objectCount();
    std::vector<std::string> made;
    for (int i = 0; i < 40; ++i) {
        made.push_back("out" + std::to_string(100 + i));
        WriteFile(dir.file(made.back()), "x");
        pane->sendEvent(WM_COMMAND, CMD_FILE_CREATED, IString(dir.file(made.back())));
    }
    // Only the first of forty notices is added at once. The other 39 wait for the event loop.
    EXPECT_EQ(pane->objectCount(), before + 1) << "the first at once, the others wait";
    ASSERT_TRUE(ProcessEventsUntil([&] { return pane->objectCount() == before + made.size(); }));
    std::vector<std::string> names = Names(*pane);
    // Only the last forty names are kept, which must be the created files in the order they came.
    names.erase(names.begin(), names.end() - static_cast<long>(made.size()));
    for (std::string& name : made)
        name = "f:" + name;
    EXPECT_EQ(names, made);

    // The pane goes elsewhere while a record waits.
    WriteFile(dir.file("late"), "x");
    pane->sendEvent(WM_COMMAND, CMD_FILE_CREATED, IString(dir.file("late")));
    // The pane changes directory while "late" is still waiting to be added.
    pane->ChangeDirectory(dir.file("sub dir"));
    const std::size_t elsewhere = pane->objectCount();
    // Two rounds give the waiting addition time to run, and it must add nothing to the new
    // listing.
    Settle();
    Settle();
    EXPECT_EQ(pane->objectCount(), elsewhere);
    EXPECT_EQ(Record(*pane, "late"), nullptr);
}

TEST_F(FilePaneTest, UnhandledCommandsAreLeftToOthers) {
    for (unsigned long id : {CMD_DECODE_DONE, 2005UL, CMD_SETTINGS})
        EXPECT_EQ(pane->sendEvent(WM_COMMAND, id, 0UL).asUnsignedLong(), 0u) << id;
}

TEST_F(FilePaneTest, ComboBoxShowsTheRootWithItsSeparator) {
    // The combo box drops a trailing separator, except when the path is "/" itself, which would
    // otherwise become empty.
    combo->sendEvent(WM_COMMAND, CMD_DIRECTORY, "/usr/lib/");
    EXPECT_EQ(combo->text(), IString("/usr/lib"));
    combo->sendEvent(WM_COMMAND, CMD_DIRECTORY, "/");
    EXPECT_EQ(combo->text(), IString("/"));
}

TEST_F(FilePaneTest, NamesThatAreNotUtf8KeepTheirBytesInTheFullPath) {
    FileObject* record = Record(*pane, "\xe4rger");
    ASSERT_NE(record, nullptr);
    // The full path keeps the name's original bytes unchanged.
    EXPECT_EQ(record->fullPath, IString(Dir() + "\xe4rger"));
}
