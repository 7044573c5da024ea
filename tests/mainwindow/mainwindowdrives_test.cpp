#include "globals.h"
#include "idrivetable.h"
#include "mainwindow.h"
#include "mainwindowfixture.h"
#include "pathhelpers.h"
#include "settingsprofile.h"

#include <QComboBox>
#include <QTest>
#include <sys/stat.h>

using namespace IEventIds;

namespace {
std::vector<IString> Entries(const DriveComboBox& combo) {
    std::vector<IString> entries;
    for (unsigned long i = 0; i < combo.count(); ++i)
        entries.push_back(combo.itemText(i));
    return entries;
}

// A mouse button released on a combo box, as the combo box reports it to its handlers.
void Release(DriveComboBox& combo, unsigned long eventId = WM_BUTTON1UP) {
    combo.sendEvent(eventId, 0UL, 0UL);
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
    ASSERT_EQ(current, IString(dir.path())) << "the current directory is the current drive's entry";
    for (DriveComboBox* combo : {&window.leftCombo, &window.rightCombo}) {
        EXPECT_EQ(Entries(*combo), expected);
        EXPECT_EQ(combo->itemText(combo->selection()), current);
        EXPECT_EQ(combo->text(), current);
        EXPECT_EQ(combo->visibleRows, 5);
    }
    EXPECT_EQ(window.leftPane.Path(), IString(dir.path() + "/"));
    EXPECT_EQ(window.rightPane.IContainerControl::title(), IString(dir.path() + "/"));
}

TEST_F(MainWindowTest, ADefaultDirectoryOpensItsPane) {
    Prepare();
    ::mkdir(dir.file("left").c_str(), 0755);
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
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(window.rightPane.Path(), IString(dir.file("typed dir/")));
    EXPECT_EQ(window.leftPane.Path(), IString(dir.path() + "/"));

    window.rightCombo.setText(dir.file("no such dir").c_str());
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(window.rightPane.Path(), IString(dir.file("typed dir/"))) << "a failed change keeps the pane";
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(MainWindowTest, ChoosingAListEntryChangesThePane) {
    Prepare();
    MainWindow window;
    DriveComboBox& combo = window.leftCombo;
    // Another drive: the first entry that is not the shown directory.
    unsigned long other = 0;
    while (other < combo.count() && combo.itemText(other) == combo.text())
        ++other;
    if (other == combo.count())
        GTEST_SKIP() << "only one drive here";
    IString chosen = combo.itemText(other);

    Release(combo, WM_BUTTON2UP);
    EXPECT_EQ(window.comboListOpen, 0u) << "the second button changes nothing";
    Release(combo);
    EXPECT_EQ(window.comboListOpen, 1u);
    EXPECT_EQ(combo.itemText(combo.selection()), combo.text()) << "the opening click selects the shown entry";
    // Opening then closing with the same entry: no change.
    Release(combo);
    EXPECT_EQ(window.comboListOpen, 0u);
    EXPECT_EQ(window.leftPane.Path(), IString(dir.path() + "/"));

    Release(combo);
    combo.select(other);
    Release(combo);
    IString expected = chosen;
    AppendBackslash(expected);
    EXPECT_EQ(window.leftPane.Path(), expected);
    EXPECT_EQ(combo.text(), chosen);
    EXPECT_EQ(window.rightPane.Path(), IString(dir.path() + "/"));
}
