// The main window's two panes and their path boxes used with the keyboard, as on any desktop:
// where the keyboard is at start, the order Tab goes in, which pane shows that it has the
// keyboard, and the menu's delete with files selected in both panes. Keys and clicks go through
// the window system.
#include "globals.h"
#include "icnrobj.h"
#include "mainwindow.h"
#include "mainwindowfixture.h"
#include "messagetext.h"
#include "settingsprofile.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <sys/stat.h>

namespace {
class MainWindowKeys : public MainWindowTest {
protected:
    void Start(const char* language = "english") {
        Prepare(language, language);
        ::mkdir(dir.file("left").c_str(), 0755);
        ::mkdir(dir.file("right").c_str(), 0755);
        for (const char* name : {"left/l1.txt", "left/l2.txt", "right/r1.txt", "right/r2.txt"})
            WriteFile(dir.file(name), name);
        theSettings->SetDefaultLeftDir(dir.file("left").c_str());
        theSettings->SetDefaultRightDir(dir.file("right").c_str());
        window = std::make_unique<MainWindow>();
        window->qtWidget()->resize(700, 400);
        window->qtWidget()->activateWindow();
        ASSERT_TRUE(ProcessEventsUntil([&] { return window->qtWidget()->isActiveWindow(); }));
    }
    void TearDown() override {
        window.reset();
        MainWindowTest::TearDown();
    }

    QWindow* Window() const { return window->qtWidget()->windowHandle(); }
    static QTreeWidget* Tree(FilePane& pane) { return static_cast<QTreeWidget*>(pane.qtWidget()); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(Window(), key, modifiers);
        Settle();
    }
    // A click on the line of the record with that name.
    void ClickRecord(FilePane& pane, const char* name, Qt::KeyboardModifiers modifiers = {}) {
        QTreeWidget* tree = Tree(pane);
        QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly, 1);
        ASSERT_EQ(found.size(), 1);
        QPoint where = tree->visualItemRect(found.front()).center();
        QTest::mouseClick(Window(), Qt::LeftButton, modifiers,
                          tree->viewport()->mapTo(window->qtWidget(), where));
        Settle();
    }
    static void Settle() {
        int rounds = 0;
        ProcessEventsUntil([&] { return ++rounds > 50; });
    }
    // Which of the four stops has the keyboard.
    std::string Focus() const {
        QWidget* focus = QApplication::focusWidget();
        struct Stop {
            const char* name;
            IWindow* window;
        } stops[] = {{"left path", &window->leftCombo},
                     {"left pane", &window->leftPane},
                     {"right path", &window->rightCombo},
                     {"right pane", &window->rightPane}};
        for (const Stop& stop : stops)
            if (focus && (focus == stop.window->qtWidget() || stop.window->qtWidget()->isAncestorOf(focus)))
                return stop.name;
        return "elsewhere";
    }
    static std::vector<std::string> Selected(const FilePane& pane) {
        std::vector<std::string> names;
        for (ICnrObj* record : pane.selectedObjects())
            names.push_back(record->iconText().str());
        return names;
    }
    static int Distance(const QColor& a, const QColor& b) {
        return std::max(
            {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
    }
    // The colour in which the pane draws the line of a record, at the line's right end.
    static QColor LineColour(FilePane& pane, const char* name) {
        QTreeWidget* tree = Tree(pane);
        QTreeWidgetItem* item = tree->findItems(name, Qt::MatchExactly, 1).value(0);
        if (!item)
            return QColor();
        QRect line = tree->visualItemRect(item);
        return tree->viewport()->grab().toImage().pixelColor(tree->viewport()->width() - 4,
                                                             line.center().y());
    }

    // Del from the menu with l1 and l2 selected in the left pane and r1 in the right one; the
    // left pane's question is answered leftAnswer, the right one's OK. Each box is answered from
    // inside a modal loop, where whatever was posted meanwhile arrives.
    void DeleteInBothPanes(const char* language, IMessageBox::Response leftAnswer) {
        Start(language);
        theSettings->SetConfirmFileDelete(1);
        IMessageBox::setTestAnswerer([&](const IMessageBox::Record& record) {
            boxes.push_back(record);
            mostOpen = std::max(mostOpen, ++open);
            QDialog box;
            box.setWindowModality(Qt::ApplicationModal);
            QTimer::singleShot(50, &box, &QDialog::accept);
            box.exec();
            --open;
            return boxes.size() == 1 ? leftAnswer : IMessageBox::ok;
        });
        ClickRecord(window->rightPane, "r1.txt");
        ClickRecord(window->leftPane, "l1.txt");
        ClickRecord(window->leftPane, "l2.txt", Qt::ShiftModifier);
        ASSERT_EQ(Selected(window->leftPane), (std::vector<std::string>{"l1.txt", "l2.txt"}));
        Key(Qt::Key_Delete);
        ASSERT_TRUE(ProcessEventsUntil([&] { return boxes.size() >= 2 && open == 0; }));
        Settle();
    }
    int open = 0;
    int mostOpen = 0;

    std::unique_ptr<MainWindow> window;
};
} // namespace

// At start the left pane has the keyboard, with its cursor on its first line: Down works at
// once. Tab goes as the eye reads: left path box, left pane, right path box, right pane.
TEST_F(MainWindowKeys, AtStartTheLeftPaneHasTheKeyboardAndTabGoesAsTheEyeReads) {
    Start();
    EXPECT_EQ(Focus(), "left pane");
    Key(Qt::Key_Down);
    EXPECT_EQ(Selected(window->leftPane), std::vector<std::string>{"l1.txt"});

    std::vector<std::string> reached;
    for (int i = 0; i < 4; ++i) {
        Key(Qt::Key_Tab);
        reached.push_back(Focus());
    }
    EXPECT_EQ(reached, (std::vector<std::string>{"right path", "right pane", "left path", "left pane"}));
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), "left path");
    // The right pane, reached with Tab, has its cursor on its first line too.
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus(), "right pane");
    Key(Qt::Key_Down);
    EXPECT_EQ(Selected(window->rightPane), std::vector<std::string>{"r1.txt"});
}

// The pane with the keyboard draws its selection in the desktop's colour for it; the other pane
// in another colour, so that a Del that goes to both panes surprises nobody.
TEST_F(MainWindowKeys, ThePaneWithoutTheKeyboardDrawsItsSelectionInAnotherColour) {
    Start();
    ClickRecord(window->rightPane, "r1.txt");
    ClickRecord(window->leftPane, "l1.txt");
    ASSERT_EQ(Focus(), "left pane");
    const QPalette& palette = Tree(window->leftPane)->palette();
    QColor active = palette.color(QPalette::Active, QPalette::Highlight);
    QColor inactive = palette.color(QPalette::Inactive, QPalette::Highlight);
    ASSERT_GT(Distance(active, inactive), 40) << "two colours that can be told apart";
    EXPECT_LT(Distance(LineColour(window->leftPane, "l1.txt"), active), 8);
    EXPECT_LT(Distance(LineColour(window->rightPane, "r1.txt"), inactive), 8);
    EXPECT_GT(Distance(LineColour(window->rightPane, "r2.txt"), inactive), 40) << "r2 is not selected";

    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus(), "right pane");
    EXPECT_LT(Distance(LineColour(window->rightPane, "r1.txt"), active), 8);
    EXPECT_LT(Distance(LineColour(window->leftPane, "l1.txt"), inactive), 8);
}

// Del from the menu with files selected in both panes: the left pane's question, then the right
// pane's, never one inside the other; each names its pane in its title and deletes what its
// answer says.
TEST_F(MainWindowKeys, DelAsksThePanesOneAfterTheOtherLeftFirst) {
    struct Case {
        const char* language;
        IMessageBox::Response leftAnswer;
    } cases[] = {{"english", IMessageBox::ok}, {"german", IMessageBox::cancel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        DeleteInBothPanes(c.language, c.leftAnswer);
        EXPECT_EQ(mostOpen, 1) << "one question at a time";
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].title, MessageText(32965));
        EXPECT_EQ(boxes[0].text, MessageText(3014, {IString(2UL)}));
        EXPECT_EQ(boxes[1].title, MessageText(32967));
        EXPECT_EQ(boxes[1].text, MessageText(3014, {IString(1UL)}));
        bool leftGone = c.leftAnswer == IMessageBox::ok;
        EXPECT_EQ(FileExists(dir.file("left/l1.txt")), !leftGone);
        EXPECT_EQ(FileExists(dir.file("left/l2.txt")), !leftGone);
        EXPECT_FALSE(FileExists(dir.file("right/r1.txt")));
        EXPECT_TRUE(FileExists(dir.file("right/r2.txt")));
        // The next language starts afresh (the window takes the settings and the library with it).
        window.reset();
        boxes.clear();
        mostOpen = 0;
        WriteFile(dir.file("right/r1.txt"), "r1");
    }
}

// A directory opened through the path box shows its top, whatever the list before showed.
TEST_F(MainWindowKeys, APathTypedIntoThePathBoxOpensAtItsTop) {
    ::mkdir(dir.file("left").c_str(), 0755);
    for (int i = 0; i < 60; ++i)
        WriteFile(dir.file("left/many" + std::to_string(100 + i)), "x");
    ::mkdir(dir.file("long").c_str(), 0755);
    for (int i = 0; i < 60; ++i)
        WriteFile(dir.file("long/file" + std::to_string(100 + i)), "x");
    Start();
    ClickRecord(window->leftPane, "l1.txt");
    Key(Qt::Key_End);
    ASSERT_NE(Tree(window->leftPane)->itemAt(1, 1)->text(1), "..");
    QLineEdit* field = window->leftCombo.qtWidget()->findChild<QLineEdit*>();
    QTest::mouseClick(Window(), Qt::LeftButton, {}, field->mapTo(window->qtWidget(), field->rect().center()));
    ASSERT_EQ(Focus(), "left path");
    Key(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(dir.file("long")));
    Key(Qt::Key_Return);
    ASSERT_EQ(window->leftPane.Path(), IString(dir.file("long/")));
    EXPECT_EQ(Tree(window->leftPane)->itemAt(1, 1)->text(1), "..");
    QTreeWidgetItem* cursor = Tree(window->leftPane)->currentItem();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->text(1), "..");
}
