/*
 * Drives drags between two FilePanes with IDMTestDrag, which can hover, drop, leave and discard. A
 * drop sends the target pane one recorded command per dragged file, then the target directory,
 * then a closing command; the main window's recorder sees the directory first. The directory under
 * the drop point chooses the target. A pane refuses drops of its own records, and directories
 * never join a drag. Hovering highlights a directory and scrolls at the edge, and a discard
 * deletes the files.
 */
#include "commands.h"
#include "idmdiscardtarget.h"
#include "idmtestdrag.h"
#include "panefixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {
class FileDragTest : public PaneTest {
protected:
    // The source holds four files and "inner", so the left pane shows six records counting "..";
    // the target holds "Sub" and "there.txt".
    void SetUp() override {
        PaneTest::SetUp();
        for (const char* f : {"one", "two", "three", "four"})
            WriteFile(from.file(f), f);
        ::mkdir(from.file("inner").c_str(), 0755);
        ::mkdir(to.file("Sub").c_str(), 0755);
        WriteFile(to.file("there.txt"), "t");
        left = std::make_unique<FilePane>(1005, nullptr, &mainWindow, nullptr, "Left pane");
        right = std::make_unique<FilePane>(1006, nullptr, &mainWindow, nullptr, "Right pane");
        ASSERT_TRUE(left->ChangeDirectory(from.path().c_str()));
        ASSERT_TRUE(right->ChangeDirectory(to.path().c_str()));
        // What reaches the target pane itself, in order (seen, not consumed).
        atTarget.handleEventsFor(right.get());
    }
    void Select(std::initializer_list<const char*> names) {
        for (const char* name : names)
            left->setSelected(Record(*left, name));
    }
    // This is how a dropped file's command is recorded: its code followed by the full path.
    std::string From(const char* name) const { return "2001 " + from.file(name); }

    TempDir from, to;
    std::unique_ptr<FilePane> left, right;
    CommandRecorder atTarget{false};
};
} // namespace

TEST_F(FileDragTest, ADropOfSeveralFilesYieldsTheCommandSequence) {
    Select({"one", "three", "two", "inner"});
    ASSERT_TRUE(IDMTestDrag::drop(*left, Record(*left, "one"), *right));
    // Five commands are expected: three files ("inner" is a directory and is left out), the
    // directory and the closing command.
    ASSERT_TRUE(WaitForCommands(5));
    std::string target = to.path() + "/";
    // Displayed order is one, three, two (case-blind names); the last dragged arrives first.
    std::vector<std::string> expected{From("two"), From("three"), From("one"), "2003 " + target, "2002"};
    EXPECT_EQ(atTarget.commands, expected);
    // The main window has the target directory at once, before the file list.
    std::vector<std::string> atMain{"2003 " + target, From("two"), From("three"), From("one"), "2002"};
    EXPECT_EQ(recorder.commands, atMain);
    EXPECT_EQ(left->objectCount(), 6u) << "a drop removes nothing from the source";
}

TEST_F(FileDragTest, TheTargetDirectoryFollowsTheRecordDroppedOn) {
    std::string target = to.path() + "/";
    struct Case {
        const char* over;
        // Over "Sub" the drop goes into Sub/, and over ".." the target is "../" appended without
        // being resolved. Over a file or empty space, the drop goes into the pane's own directory.
        std::string directory;
    } cases[] = {
        {"Sub", target + "Sub/"},
        {"..", target + "../"},
        {"there.txt", target},
        {nullptr, target},
    };
    for (const Case& c : cases) {
        atTarget.commands.clear();
        ASSERT_TRUE(IDMTestDrag::drop(*left, Record(*left, "four"), *right,
                                      c.over ? Record(*right, c.over) : nullptr));
        // A single unselected file yields exactly three commands.
        ASSERT_TRUE(ProcessEventsUntil([&] { return atTarget.commands.size() >= 3; }));
        EXPECT_EQ(atTarget.commands, (std::vector<std::string>{From("four"), "2003 " + c.directory, "2002"}))
            << (c.over ? c.over : "empty space");
    }
}

TEST_F(FileDragTest, APaneRefusesItsOwnRecordsAndDirectoriesAreNotDragged) {
    EXPECT_FALSE(IDMTestDrag::isAccepted(*left, Record(*left, "one"), *left));
    EXPECT_FALSE(IDMTestDrag::drop(*left, Record(*left, "one"), *left));
    EXPECT_TRUE(IDMTestDrag::isAccepted(*left, Record(*left, "one"), *right));
    Select({"one", "inner", "two"});
    // Although the drag starts on the directory, it takes the whole selection minus directories,
    // giving two files.
    EXPECT_EQ(IDMTestDrag::itemCount(*left, Record(*left, "inner")), 2u) << "only the file records";
    left->setSelected(Record(*left, "inner"), false);
    EXPECT_EQ(IDMTestDrag::itemCount(*left, Record(*left, "inner")), 0u) << "a directory alone is no drag";
    // A drag started on an unselected record carries just that record.
    EXPECT_EQ(IDMTestDrag::itemCount(*left, Record(*left, "four")), 1u) << "an unselected record alone";
    // After events settle, no command has arrived, which shows that the acceptance checks and item
    // counts drop nothing.
    Settle();
    EXPECT_TRUE(recorder.commands.empty());
}

TEST_F(FileDragTest, TheDragImageStacksOnlyTheDraggedFiles) {
    ISize one = IDMTestDrag::imageSize(*left, Record(*left, "four"));
    ASSERT_GT(one.width(), 0);
    Select({"one", "inner", "two", ".."});
    // Two files: the second icon a quarter of a side further; the directories add nothing.
    ISize two = IDMTestDrag::imageSize(*left, Record(*left, "one"));
    // For example, a 32-wide single image grows to 40 for two files; the selected "inner" and ".."
    // add nothing.
    EXPECT_EQ(two.width(), one.width() + one.width() / 4);
    EXPECT_EQ(two.height(), one.height() + one.height() / 4);
}

TEST_F(FileDragTest, AHeldDragHighlightsTheDirectoryItGoesIntoAndScrollsAtTheEdge) {
    // With 200 files, the target pane has enough lines to scroll.
    for (int i = 0; i < 200; ++i)
        WriteFile(to.file("many " + std::to_string(i)), "m");
    ASSERT_TRUE(right->ChangeDirectory(to.path().c_str()));
    right->Show();
    right->qtWidget()->resize(300, 200);
    ASSERT_TRUE(ProcessEventsUntil([&] { return right->qtWidget()->isVisible(); }));
    struct Case {
        const char* over;
        const char* highlighted;
    } cases[] = {{"Sub", "Sub"}, {"..", ".."}, {"there.txt", nullptr}};
    for (const Case& c : cases) {
        ASSERT_TRUE(IDMTestDrag::hover(*left, Record(*left, "four"), *right,
                                       right->positionOf(Record(*right, c.over))))
            << c.over;
        EXPECT_EQ(right->targetEmphasis(), c.highlighted ? Record(*right, c.highlighted) : nullptr) << c.over;
    }
    IDMTestDrag::leave(*right);
    EXPECT_EQ(right->targetEmphasis(), nullptr) << "the highlight goes with the drag";

    // Held at the lower edge, the pane scrolls down.
    long firstLine = right->positionOf(Record(*right, "..")).y();
    // The y of the ".." line grows while the held drag scrolls the list.
    ASSERT_TRUE(IDMTestDrag::hover(*left, Record(*left, "four"), *right, IPoint(50, 2)));
    EXPECT_TRUE(ProcessEventsUntil([&] { return right->positionOf(Record(*right, "..")).y() > firstLine; }));
    IDMTestDrag::leave(*right);
    Settle();
    EXPECT_TRUE(recorder.commands.empty()) << "nothing was dropped";
}

TEST_F(FileDragTest, ADiscardDeletesTheFileAndThenItsRecord) {
    // A discard target exists for the whole test.
    IDMDiscardTarget shredder(77, nullptr, nullptr);
    EXPECT_TRUE(IDMTestDrag::isAccepted(*left, Record(*left, "one"), *right));
    Select({"one", "two"});
    ::unlink(from.file("two").c_str()); // cannot be deleted any more: its record stays
    ASSERT_TRUE(IDMTestDrag::discard(*left, Record(*left, "one")));
    EXPECT_FALSE(FileExists(from.file("one")));
    EXPECT_EQ(Record(*left, "one"), nullptr);
    EXPECT_NE(Record(*left, "two"), nullptr);
    // A write-protected file is kept, as the pane's delete keeps it; so is its record.
    ::chmod(from.file("three").c_str(), 0444);
    ASSERT_TRUE(IDMTestDrag::discard(*left, Record(*left, "three")));
    EXPECT_EQ(ReadFile(from.file("three")), "three");
    EXPECT_NE(Record(*left, "three"), nullptr);
    EXPECT_TRUE(boxes.empty()) << "a discard asks and reports nothing";
    // A discard that starts on a directory record returns false.
    EXPECT_FALSE(IDMTestDrag::discard(*left, Record(*left, "inner"))) << "directories are not discarded";
}
