/*
 * Tests the drive combo boxes above each pane and how they change the pane's directory. The plain
 * tests check the entries from IDriveTable, a default directory from the settings and a typed
 * path. ComboBoxUse shows a real window with two entries of its own and drives the left combo box
 * with mouse clicks and keys through the window system, settling events after each. Those tests
 * then check the list's state, the pane's path and the combo box text.
 */
#include "globals.h"
#include "idrivetable.h"
#include "mainwindow.h"
#include "mainwindowfixture.h"
#include "pathhelpers.h"
#include "settingsprofile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <sys/stat.h>

using namespace IEventIds;

namespace {
// Returns the item texts in list order.
std::vector<IString> Entries(const DriveComboBox& combo) {
    std::vector<IString> entries;
    for (unsigned long i = 0; i < combo.count(); ++i)
        entries.push_back(combo.itemText(i));
    return entries;
}

} // namespace

TEST_F(MainWindowTest, PanesOpenOnTheCurrentDrivesEntryAndTheListsHoldEveryDrive) {
    Prepare();
    MainWindow window;
    std::vector<IString> expected;
    IString current;
    for (const IDriveTable::Drive& drive : IDriveTable::drives()) {
        expected.push_back(drive.entry);
        if (drive.isCurrent)
            current = drive.entry;
    }
    // The fixture's directory must be the current one for the expected selection to hold.
    ASSERT_EQ(current, IString(dir.path())) << "the current directory is the current drive's entry";
    for (DriveComboBox* combo : {&window.leftCombo, &window.rightCombo}) {
        EXPECT_EQ(Entries(*combo), expected);
        EXPECT_EQ(combo->itemText(combo->selection()), current);
        EXPECT_EQ(combo->text(), current);
        EXPECT_EQ(combo->visibleRows, 5);
    }
    // Pane paths end in a slash while the combo box text does not.
    EXPECT_EQ(window.leftPane.Path(), IString(dir.path() + "/"));
    EXPECT_EQ(window.rightPane.IContainerControl::title(), IString(dir.path() + "/"));
}

TEST_F(MainWindowTest, ADefaultDirectoryOpensItsPane) {
    Prepare();
    ::mkdir(dir.file("left").c_str(), 0755);
    // The default is set before the window is built, and the window opens the left pane there.
    theSettings->SetDefaultLeftDir(dir.file("left").c_str());
    MainWindow window;
    EXPECT_EQ(window.leftPane.Path(), IString(dir.file("left/")));
    EXPECT_EQ(window.leftCombo.text(), IString(dir.file("left")));
    EXPECT_EQ(window.rightPane.Path(), IString(dir.path() + "/"));
}

TEST_F(MainWindowTest, TypingAPathChangesOnlyThatPane) {
    Prepare();
    ::mkdir(dir.file("typed dir").c_str(), 0755);
    MainWindow window;
    window.rightCombo.setText(dir.file("typed dir").c_str());
    auto* combo = window.rightCombo.qtWidget()->findChild<QComboBox*>();
    // Return in the inner QComboBox commits the typed text as the right pane's path.
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(window.rightPane.Path(), IString(dir.file("typed dir/")));
    EXPECT_EQ(window.leftPane.Path(), IString(dir.path() + "/"));

    window.rightCombo.setText(dir.file("no such dir").c_str());
    QTest::keyClick(combo, Qt::Key_Return);
    // A missing directory leaves the pane where it was and shows exactly one message box.
    EXPECT_EQ(window.rightPane.Path(), IString(dir.file("typed dir/"))) << "a failed change keeps the pane";
    EXPECT_EQ(boxes.size(), 1u);
}

namespace {
// The combo box driven as a user drives it: mouse and keys through the window system.
class ComboBoxUse : public MainWindowTest {
protected:
    // Replaces the left combo box's entries with the fixture directory and "other". That makes
    // OtherIndex 1 with both entries in view, and setup waits until the combo box is visible.
    void SetUp() override {
        MainWindowTest::SetUp();
        Prepare();
        ::mkdir(dir.file("other").c_str(), 0755);
        ::mkdir(dir.file("typed").c_str(), 0755);
        window = std::make_unique<MainWindow>();
        window->Show(true);
        // Entries of the test's own, all in the list's view: the real drives are whatever this
        // machine has, and a few more mount points push the last of them out of view.
        window->leftCombo.removeAll();
        window->leftCombo.addAsLast(dir.path().c_str());
        window->leftCombo.addAsLast(dir.file("other").c_str());
        ASSERT_TRUE(ProcessEventsUntil([&] { return QtCombo()->isVisible(); }));
    }
    void TearDown() override {
        window.reset();
        MainWindowTest::TearDown();
    }

    QComboBox* QtCombo() { return window->leftCombo.qtWidget()->findChild<QComboBox*>(); }
    // Maps the point into the top-level window and clicks on its window handle, so the click is
    // routed by the window system as a user's click is.
    static void ClickAt(QWidget* widget, QPoint where) {
        QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
                          widget->mapTo(widget->window(), where));
        Settle();
    }
    // Sends the key to the open popup, such as the list, if one exists, and otherwise to the
    // focused widget.
    static void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                            : QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target->window()->windowHandle(), static_cast<Qt::Key>(key), modifiers);
        Settle();
    }
    // The predicate turns true on its 51st call, so events are handled for about 50 rounds
    // whatever the outcome.
    static void Settle() {
        int rounds = 0;
        ProcessEventsUntil([&] { return ++rounds > 50; });
    }
    // Clicks 4 pels in from the right edge at half height, where the drop-down button is.
    void ClickButton() { ClickAt(QtCombo(), QPoint(QtCombo()->width() - 4, QtCombo()->height() / 2)); }
    void ClickField() { ClickAt(QtCombo()->lineEdit(), QtCombo()->lineEdit()->rect().center()); }
    void ClickEntry(int index) {
        QAbstractItemView* list = QtCombo()->view();
        QRect entry = list->visualRect(list->model()->index(index, 0));
        // The assertion stops the click on an entry that is scrolled out of view.
        ASSERT_TRUE(list->viewport()->rect().contains(entry)) << "a user clicks only what is in view";
        ClickAt(list->viewport(), entry.center());
    }
    // Returns true once the combo box itself holds the focus.
    bool FocusField() {
        QtCombo()->window()->activateWindow();
        QtCombo()->lineEdit()->setFocus();
        // The combo box keeps the focus for its entry field.
        return ProcessEventsUntil([&] { return QApplication::focusWidget() == QtCombo(); });
    }
    bool ListShown() { return window->leftCombo.isListShowing(); }
    IString Shown() { return window->leftPane.Path(); }
    // The last entry, which SetUp makes the "other" directory.
    int OtherIndex() { return static_cast<int>(window->leftCombo.count()) - 1; }

    std::unique_ptr<MainWindow> window;
};
} // namespace

TEST_F(ComboBoxUse, ChoosingAListEntryWithTheMouseChangesThePane) {
    IString start = Shown();
    ClickButton();
    ASSERT_TRUE(ListShown());
    EXPECT_EQ(window->leftCombo.itemText(window->leftCombo.selection()), window->leftCombo.text())
        << "the opening click selects the shown entry";
    // Closing with the same entry: no change.
    ClickButton();
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Shown(), start);

    ClickButton();
    ClickEntry(OtherIndex());
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Shown(), IString(dir.file("other/")));
    EXPECT_EQ(window->leftCombo.text(), IString(dir.file("other")));
    EXPECT_EQ(window->rightPane.Path(), start) << "the other pane stays";
    // The second mouse button opens nothing and changes nothing.
    QTest::mouseClick(QtCombo()->window()->windowHandle(), Qt::RightButton, {},
                      QtCombo()->mapTo(QtCombo()->window(), QPoint(QtCombo()->width() - 4, 5)));
    // The right-button click must not be counted as an open list.
    EXPECT_EQ(window->comboListOpen, 0u);
}

TEST_F(ComboBoxUse, ClicksInTheEntryFieldOnlyEditIt) {
    ASSERT_TRUE(FocusField());
    // The user clicks into the field, selects its text and types a path over it.
    ClickField();
    QtCombo()->lineEdit()->selectAll();
    QTest::keyClicks(QtCombo()->lineEdit(), QString::fromStdString(dir.file("typed")));
    Key(Qt::Key_Return);
    ASSERT_EQ(Shown(), IString(dir.file("typed/")));
    // Clicked again to edit the text, in the field or on its frame: neither the pane nor the
    // text jumps back to a list entry.
    QRect field = QtCombo()->lineEdit()->geometry();
    ASSERT_GT(field.left(), 0);
    // Rounds 0 and 1 click inside the field; round 2 clicks one pel left of it, on the combo box's
    // frame.
    for (int i = 0; i < 3; ++i) {
        if (i < 2)
            ClickField();
        else
            ClickAt(QtCombo(), QPoint(field.left() - 1, field.center().y()));
        EXPECT_EQ(Shown(), IString(dir.file("typed/"))) << i;
        EXPECT_EQ(window->leftCombo.text(), IString(dir.file("typed"))) << i;
    }
    // One click on the button shows the list.
    ClickButton();
    EXPECT_TRUE(ListShown());
}

TEST_F(ComboBoxUse, AListClosedWithoutAChoiceLeavesNothingCountedOpen) {
    IString start = Shown();
    struct Case {
        const char* name;
        bool byEscape;
    } cases[] = {{"escape", true}, {"click outside", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClickButton();
        ASSERT_TRUE(ListShown());
        if (c.byEscape) {
            Key(Qt::Key_Escape);
        } else {
            QWidget* pane = window->leftPane.qtWidget();
            ClickAt(pane, QPoint(pane->width() / 2, pane->height() - 3));
        }
        ASSERT_FALSE(ListShown());
        // The next click opens the list again and changes nothing.
        ClickButton();
        EXPECT_TRUE(ListShown());
        EXPECT_EQ(Shown(), start);
        // Escape closes the reopened list, so the next case starts with it closed.
        Key(Qt::Key_Escape);
    }
}

TEST_F(ComboBoxUse, ChoosingAListEntryWithTheKeyboardChangesThePane) {
    ASSERT_TRUE(FocusField());
    // Alt+Down opens the list; Down moves from the current row to the last entry, and Return
    // chooses it.
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(ListShown());
    for (int i = QtCombo()->view()->currentIndex().row(); i < OtherIndex(); ++i)
        Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Shown(), IString(dir.file("other/")));
    EXPECT_EQ(window->leftCombo.text(), IString(dir.file("other")));
}
