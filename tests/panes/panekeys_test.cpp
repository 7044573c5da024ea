// A pane driven with the keyboard as on any desktop: keys pressed through the window system, and
// what they leave checked on the list as the user sees it (the lines in view, the cursor line,
// the selection).
#include "commands.h"
#include "ipopupmenu.h"
#include "panefixture.h"
#include "panemenuhandler.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <sys/stat.h>

using IEventIds::WM_COMMAND;

namespace {
char Digit(int n) {
    return static_cast<char>('0' + n);
}
// d_000 ... d_099, as three digits.
std::string Numbered(const char* stem, int n, const char* end = "") {
    return std::string(stem) + Digit(n / 100) + Digit(n / 10 % 10) + Digit(n % 10) + end;
}

class PaneKeys : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        // A long list of directories, one of them holding a long list of files, and a short one.
        for (int i = 0; i < 100; ++i)
            ::mkdir(dir.file(Numbered("d_", i)).c_str(), 0755);
        for (int i = 0; i < 100; ++i)
            WriteFile(dir.file("d_090/" + Numbered("f_", i, ".txt")), "x");
        ::mkdir(dir.file("short").c_str(), 0755);
        for (const char* name : {"Apple.txt", "apricot.txt", "banana.txt", "cherry1.txt", "cherry2.txt",
                                 "\xc3\xa4pfel.txt", "zebra.txt"})
            WriteFile(dir.file(std::string("short/") + name), "x");
        pane = std::make_unique<FilePane>(1005, nullptr, &mainWindow, nullptr, "Left pane");
        ASSERT_TRUE(pane->ChangeDirectory(dir.path().c_str()));
        pane->Show();
        Tree()->window()->resize(300, 240);
        Tree()->window()->activateWindow();
        Tree()->setFocus();
        ASSERT_TRUE(ProcessEventsUntil([&] { return QApplication::focusWidget() == Tree(); }));
    }
    void TearDown() override {
        IPopUpMenu::setTestAnswerer(nullptr);
        pane.reset();
        PaneTest::TearDown();
    }

    QTreeWidget* Tree() const { return static_cast<QTreeWidget*>(pane->qtWidget()); }
    QWindow* Window() const { return Tree()->window()->windowHandle(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(Window(), key, modifiers);
        Settle();
    }
    void Type(const QString& text) {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, Window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        Settle();
    }
    void ClickAt(QPoint inViewport) {
        QTest::mouseClick(Window(), Qt::LeftButton, {},
                          Tree()->viewport()->mapTo(Tree()->window(), inViewport));
        Settle();
    }
    // What the user sees: the name on the view's first line, on the cursor line, and the
    // selected names.
    std::string FirstLine() const {
        QTreeWidgetItem* item = Tree()->itemAt(QPoint(1, 1));
        return item ? item->text(1).toStdString() : "";
    }
    std::string CursorLine() const {
        QTreeWidgetItem* item = Tree()->currentItem();
        return item ? item->text(1).toStdString() : "";
    }
    std::vector<std::string> Selected() const {
        std::vector<std::string> names;
        for (ICnrObj* record : pane->selectedObjects())
            names.push_back(record->iconText().str());
        return names;
    }
    int RowOf(const std::string& name) const {
        for (int row = 0; row < Tree()->topLevelItemCount(); ++row)
            if (Tree()->topLevelItem(row)->text(1).toStdString() == name)
                return row;
        return -1;
    }
    std::string Path() const { return pane->Path().str(); }

    TempDir dir;
    std::unique_ptr<FilePane> pane;
};
} // namespace

// The list scrolled far down and a directory opened there: the new list starts at its top with the
// cursor on its first line and nothing selected, also when it is as long as the old one.
TEST_F(PaneKeys, ADirectoryOpensAtItsTopWithTheCursorOnItsFirstRecord) {
    ASSERT_EQ(CursorLine(), "..") << "the directory shown first starts at its top too";
    EXPECT_EQ(FirstLine(), "..");
    Key(Qt::Key_End);
    ASSERT_NE(FirstLine(), "..");
    pane->setCursor(Record(*pane, "d_090"));
    Key(Qt::Key_Return);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Path() == dir.file("d_090/"); }));
    EXPECT_EQ(FirstLine(), "..");
    EXPECT_EQ(CursorLine(), "..");
    EXPECT_TRUE(Selected().empty());
    // Down goes on from the first line.
    Key(Qt::Key_Down);
    EXPECT_EQ(Selected(), std::vector<std::string>{"f_000.txt"});

    // Back up with "..": the parent opens at its top as well.
    Key(Qt::Key_End);
    pane->setCursor(Record(*pane, ".."));
    Key(Qt::Key_Return);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Path() == dir.path() + "/"; }));
    EXPECT_EQ(FirstLine(), "..");
    EXPECT_EQ(CursorLine(), "..");
}

// Home, End, Page Up and Page Down move the cursor and the selection as Up and Down do, from
// wherever the pane was opened or clicked.
TEST_F(PaneKeys, HomeEndAndThePageKeysMoveTheCursorAndTheSelection) {
    const int last = Tree()->topLevelItemCount() - 1;
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys;
        std::function<bool(int)> rowIsRight;
    } cases[] = {
        {"End", {Qt::Key_End}, [&](int row) { return row == last; }},
        {"End, Home", {Qt::Key_End, Qt::Key_Home}, [](int row) { return row == 0; }},
        {"Page Down", {Qt::Key_PageDown}, [](int row) { return row > 1; }},
        {"End, Page Up", {Qt::Key_End, Qt::Key_PageUp}, [&](int row) { return row > 0 && row < last - 1; }},
        {"Down", {Qt::Key_Down}, [](int row) { return row == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened anew (the same directory read again would keep the cursor where it was).
        ASSERT_TRUE(pane->ChangeDirectory(dir.file("short").c_str()));
        ASSERT_TRUE(pane->ChangeDirectory(dir.path().c_str()));
        for (Qt::Key key : c.keys)
            Key(key);
        int row = RowOf(CursorLine());
        EXPECT_TRUE(c.rowIsRight(row)) << "cursor on line " << row;
        EXPECT_EQ(Selected(), std::vector<std::string>{CursorLine()}) << "the cursor line alone is selected";
    }

    // In a short list, a click on the empty space below the records takes the selection away;
    // End then selects the last record, not the first.
    ASSERT_TRUE(pane->ChangeDirectory(dir.file("short").c_str()));
    ClickAt(QPoint(Tree()->viewport()->width() / 2, Tree()->viewport()->height() - 3));
    ASSERT_TRUE(Selected().empty());
    Key(Qt::Key_End);
    EXPECT_EQ(Selected(), std::vector<std::string>{"\xc3\xa4pfel.txt"});
    Key(Qt::Key_Home);
    EXPECT_EQ(Selected(), std::vector<std::string>{".."});
}

// Typing the first letters of a name moves the cursor there and selects it, case blind; the same
// letter again goes on to the next name that starts with it.
TEST_F(PaneKeys, TypingTheStartOfANameMovesToIt) {
    ASSERT_TRUE(pane->ChangeDirectory(dir.file("short").c_str()));
    struct Case {
        QString typed;
        const char* selected;
    } cases[] = {
        {"b", "banana.txt"},
        {"cc", "cherry2.txt"},
        {"a", "Apple.txt"},
        {"apr", "apricot.txt"},
        {"c", "cherry1.txt"},
        {"Z", "zebra.txt"},
        {QString::fromUtf8("\xc3\xa4"), "\xc3\xa4pfel.txt"},
        {"a", "Apple.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // A pause longer than the keyboard's input interval starts a new name.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        Type(c.typed);
        EXPECT_EQ(Selected(), std::vector<std::string>{c.selected});
        EXPECT_EQ(CursorLine(), c.selected);
    }
}

// Shift+F10 asks for the pop-up menu as the menu key does: for the record with the cursor.
TEST_F(PaneKeys, ShiftF10OpensThePopUpMenuOfTheCursorRecord) {
    ASSERT_TRUE(pane->ChangeDirectory(dir.file("short").c_str()));
    std::vector<unsigned long> menus;
    IPopUpMenu::setTestAnswerer([&](const IPopUpMenu::Record& menu) {
        menus.push_back(menu.menuId);
        return static_cast<unsigned long>(CMD_PROCESS_SELECTED);
    });
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(menus, std::vector<unsigned long>{4006});
    ASSERT_TRUE(WaitForCommands(3));
    EXPECT_EQ(recorder.commands[1], "2001 " + dir.file("short/apricot.txt"))
        << "the menu is for the cursor record";
    // F10 alone opens nothing here.
    Key(Qt::Key_F10);
    EXPECT_EQ(menus.size(), 1u);
}

// A refresh keeps the selection and the cursor of the records still there and the view where
// it was; a record made meanwhile is listed, one removed meanwhile is gone.
TEST_F(PaneKeys, ARefreshKeepsTheSelectionTheCursorAndTheView) {
    pane->setCursor(Record(*pane, "d_050"));
    Key(Qt::Key_Down);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(Selected(), (std::vector<std::string>{"d_051", "d_052", "d_053"}));
    // The cursor a page up (Ctrl: the selection stays), on the view's first line.
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    std::string cursor = CursorLine();
    std::string first = FirstLine();
    ASSERT_EQ(cursor, first);
    ::rmdir(dir.file("d_052").c_str());
    WriteFile(dir.file("new.txt"), "n");
    pane->sendEvent(WM_COMMAND, CMD_REFRESH, 0UL);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"d_051", "d_053"}));
    EXPECT_EQ(CursorLine(), cursor);
    EXPECT_EQ(FirstLine(), first);
    EXPECT_NE(Record(*pane, "new.txt"), nullptr);
    // The keys go on from the cursor.
    Key(Qt::Key_Down);
    EXPECT_EQ(RowOf(CursorLine()), RowOf(cursor) + 1);

    // When the cursor's record is gone, the cursor stays at its place.
    std::string gone = CursorLine();
    int place = RowOf(gone);
    ::rmdir(dir.file(gone).c_str());
    pane->sendEvent(WM_COMMAND, CMD_REFRESH, 0UL);
    EXPECT_EQ(RowOf(CursorLine()), place);
    EXPECT_NE(CursorLine(), gone);
    EXPECT_TRUE(Selected().empty());
}

// After deleting the files with the cursor, the cursor is on the line that took their place and
// the keys go on from there.
TEST_F(PaneKeys, AfterADeleteTheKeysGoOnFromWhereTheFilesWere) {
    settings->SetConfirmFileDelete(0);
    ASSERT_TRUE(pane->ChangeDirectory(dir.file("short").c_str()));
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(Selected(), (std::vector<std::string>{"apricot.txt", "banana.txt"}));
    pane->sendEvent(WM_COMMAND, CMD_DELETE_SELECTED, 0UL);
    ASSERT_FALSE(FileExists(dir.file("short/banana.txt")));
    EXPECT_EQ(CursorLine(), "cherry1.txt");
    Key(Qt::Key_Down);
    EXPECT_EQ(Selected(), std::vector<std::string>{"cherry2.txt"});
}
