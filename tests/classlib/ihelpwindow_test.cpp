/*
 * Tests the help window through real Qt widgets and clicks delivered through the window system.
 * WM_HELP sent to a frame chooses a panel by focus id and by the window set with setActiveWindow,
 * and help errors go to handlers attached to the frame. Help files that are missing, foreign or
 * badly named must throw. The viewer that opens beside a message box or a modal dialog must not
 * cover it and must still take clicks. Checks inside modal loops run from timers started before
 * the blocking call, and PlaceBeside is checked alone against a fixed 1024x700 screen.
 */
#include "helpplacement.h"
#include "idynamiclinklibrary.h"
#include "iexception.h"
#include "iframewindow.h"
#include "ihelphandler.h"
#include "ihelpwindow.h"
#include "imessagebox.h"
#include "istatictext.h"
#include "tempdir.h"
#include "uitestapp.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace IEventIds;

namespace {
// Finds the viewer by its object name among the top-level widgets. Returns null until a viewer has
// been made, which the ASSERT_NE checks and ShownLines rely on.
QWidget* Viewer() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("helpViewer"))
            return widget;
    return nullptr;
}

// The lines the viewer shows now.
QStringList ShownLines() {
    QWidget* viewer = Viewer();
    auto* browser = viewer ? viewer->findChild<QTextBrowser*>() : nullptr;
    // Qt::SkipEmptyParts drops blank separator lines, so only entries count. With no viewer or no
    // browser the result is an empty list.
    return browser ? browser->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

// A click on a viewer button as the window system delivers it: a window blocked by a modal
// dialog never gets it.
void ClickViewerButton(const char* name) {
    QWidget* viewer = Viewer();
    auto* button = viewer->findChild<QPushButton*>(QString::fromLatin1(name));
    // The click goes to the viewer's QWindow at the button's centre, mapped into viewer
    // coordinates. Because it does not go to the button widget, Qt's modal blocking applies as it
    // would to a real click.
    QTest::mouseClick(viewer->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      button->mapTo(viewer, button->rect().center()));
}

// A click on a button as the window system delivers it: to the button's window.
void ClickButton(QAbstractButton* button) {
    // Uses the button's top-level window, so the same window-system path also reaches buttons
    // inside message boxes.
    QWidget* window = button->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      button->mapTo(window, button->rect().center()));
}

// Answers every help error with panel 325, as a program may.
class ErrorPanelHandler : public IHelpHandler {
public:
    // Holds only a reference, so the help window must outlive the handler.
    explicit ErrorPanelHandler(IHelpWindow& help) : help_(help) {}
    unsigned long errors = 0;

protected:
    // Returning true marks the error as handled, after the count and the panel change.
    bool helpError(IEvent&) override {
        ++errors;
        help_.show(325UL);
        return true;
    }

private:
    IHelpWindow& help_;
};
} // namespace

// Each case sets an active window or none, then sends WM_HELP with a focus id. The frame's id 1
// and the unknown id 4711 both give panel 300, control 1005 has its own entry 301, and with the
// notebook active its entry 213 wins over the frame's.
TEST(IHelpWindow, HelpKeyShowsThePanelOfTheHelpTable) {
    TestApp();
    IFrameWindow frame(1);
    IHelpWindow help(200, &frame);
    help.addLibraries("english.hlp");
    help.setTitle("Ostrel");
    IStaticText pane(1005, &frame, &frame);
    // The notebook has no parent or owner; the help only learns of it through setActiveWindow in
    // the last case.
    IStaticText notebook(1016, nullptr, nullptr);
    struct Case {
        const char* name;
        IWindow* active;
        unsigned long focus;
        unsigned long panel;
    } cases[] = {
        {"the frame itself", nullptr, 1, 300},
        {"a control with its own entry", nullptr, 1005, 301},
        {"a control without one", nullptr, 4711, 300},
        {"the active window's entry", &notebook, 1, 213},
    };
    for (const Case& test : cases) {
        help.setActiveWindow(test.active, test.active);
        frame.sendEvent(WM_HELP, test.focus);
        EXPECT_EQ(help.shownPanel(), test.panel) << test.name;
        EXPECT_TRUE(help.isVisible()) << test.name;
    }
    // The last case left panel 213 shown, and its title is checked here.
    EXPECT_EQ(help.shownTitle(), IString("Settings"));
    // Clears the active window set by the last case before the local windows go out of scope.
    help.setActiveWindow(nullptr);
}

TEST(IHelpWindow, ADialogOwnedByTheFrameIsServedToo) {
    TestApp();
    IFrameWindow frame(1);
    IHelpWindow help(200, &frame);
    help.addLibraries("german.hlp");
    IFrameWindow dialog(1, IWindow::desktopWindow(), &frame, IRectangle(), IFrameWindow::dialogResource);
    // A dialog owned by the frame resolves to the frame's help window, so F1 in it uses the
    // frame's libraries.
    EXPECT_EQ(IHelpWindow::helpWindow(&dialog), &help);
    dialog.sendEvent(WM_HELP, 1);
    EXPECT_EQ(help.shownPanel(), 300UL);
    EXPECT_EQ(help.shownTitle(), IString("Ostrel"));
}

TEST(IHelpWindow, ErrorsGoToTheAssociatedWindowsHandlers) {
    TestApp();
    IFrameWindow frame(1);
    IHelpWindow help(200, &frame);
    help.addLibraries("english.hlp");
    IStaticText unknown(4242, nullptr, nullptr);

    // Without a handler the help window says that it has no help.
    help.setActiveWindow(&unknown);
    // The unknown control 4242 is active and no handler is attached. The help shows panel 0 with a
    // non-empty explanatory text.
    frame.sendEvent(WM_HELP, 1);
    EXPECT_EQ(help.shownPanel(), 0UL);
    EXPECT_FALSE(help.shownText().isEmpty());

    // Once the handler is attached, both the unknown active window and the unknown panel 999 raise
    // a help error. The count reaches 2, and each error ends on panel 325.
    ErrorPanelHandler handler(help);
    handler.handleEventsFor(&frame);
    frame.sendEvent(WM_HELP, 1);
    help.show(999UL);
    EXPECT_EQ(handler.errors, 2UL);
    EXPECT_EQ(help.shownPanel(), 325UL);
    help.setActiveWindow(nullptr);
}

TEST(IHelpWindow, MissingFilesAndTablesFail) {
    TestApp();
    IFrameWindow frame(1);
    // An unknown help id fails in the constructor; bad library names fail later, in addLibraries.
    EXPECT_THROW(IHelpWindow(4711, &frame), IAccessError);
    IHelpWindow help(200, &frame);
    EXPECT_THROW(help.addLibraries("klingon.hlp"), IInvalidRequest);
    // A name with ../ is refused, even though english.hlp itself is found by its plain name.
    EXPECT_THROW(help.addLibraries("../english.hlp"), IInvalidRequest);
}

// Files of the same name that are no help files of ours, found first on the search path (another
// program's file, a binary, a named pipe), are passed over for the program's own.
TEST(IHelpWindow, ForeignFilesOfTheSameNameArePassedOver) {
    TestApp();
    IFrameWindow frame(1);
    // Each directory gets a foreign english.hlp. Opening the named pipe for reading would wait for
    // a writer.
    TempDir text, binary, pipe;
    WriteFile(text.file("english.hlp"), "[Desktop Entry]\nName=Another program's help\nExec=other\n");
    // The bytes contain an embedded NUL, so the length 15 is passed explicitly; built from a const
    // char* alone, the string would stop at the NUL.
    WriteFile(binary.file("english.hlp"), std::string("\x7f"
                                                      "ELF\x02\x01\x01\0\0\0:panel",
                                                      15));
    ASSERT_EQ(::mkfifo(pipe.file("english.hlp").c_str(), 0600), 0);
    const std::vector<IString> foreign{text.path(), binary.path(), pipe.path()};
    {
        // The foreign directories come first on LIBPATH, yet the program's own english.hlp must
        // still be found and yield panel 300.
        ScopedEnv libpath("LIBPATH", text.path() + ":" + binary.path() + ":" + pipe.path());
        IHelpWindow help(200, &frame);
        ASSERT_NO_THROW(help.addLibraries("english.hlp"));
        help.setTitle("Ostrel");
        frame.sendEvent(WM_HELP, 1);
        EXPECT_EQ(help.shownPanel(), 300UL);
        EXPECT_EQ(help.shownTitle(), IString("Ostrel"));
        help.setActiveWindow(nullptr);
    }
    // With nothing but foreign files, there is no help file.
    IDynamicLinkLibrary::setSearchPathForTests(foreign);
    IHelpWindow help(200, &frame);
    EXPECT_THROW(help.addLibraries("english.hlp"), IInvalidRequest);
    IDynamicLinkLibrary::setSearchPathForTests(std::nullopt);
}

// Clicked through the window system: the box's Help button brings its panel in front, beside the
// box, which stays open where it was; Esc in the help gives the keyboard back to the box.
TEST(IHelpWindow, MessageBoxHelpButtonShowsItsPanelBesideTheBoxWhichStaysOpen) {
    TestApp();
    IFrameWindow frame(1);
    IHelpWindow help(200, &frame);
    help.addLibraries("english.hlp");
    frame.qtWidget()->setGeometry(300, 200, 200, 150);
    frame.show();
    // step drives the poll callback. At 0 the box is still unhandled, at 1 the checks are running,
    // and at 2 the next tick presses the default button. hiddenForHelp stays -1 if the checks
    // never ran.
    int step = 0, boxHidden = 0, hiddenForHelp = -1;
    unsigned long panelWhileOpen = 0;
    QRect boxBefore, boxAfter, viewerPlace;
    bool viewerActive = false, boxActiveAfterEsc = false, viewerHiddenByEsc = false;
    QTimer poll;
    // The timer fires inside the message box's modal loop, so every check happens here while show
    // is blocked.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                box = b;
        if (!box)
            return;
        // Answering with the default button ends show; the test expects that answer to be ok.
        if (step == 2)
            ClickButton(box->defaultButton());
        // Nested ticks during the ProcessEventsUntil waits below see step 1 and return here, so
        // the checks never start twice.
        if (step != 0)
            return;
        boxBefore = box->frameGeometry();
        // The filter counts the box's Hide events. Parented to the box, it is deleted with it. Any
        // count above 0 means the box was hidden while the help opened.
        struct HideCount : QObject {
            int* count;
            explicit HideCount(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Hide)
                    ++*count;
                return false;
            }
        };
        auto* counter = new HideCount(&boxHidden);
        counter->setParent(box);
        box->installEventFilter(counter);
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::HelpRole)
                ClickButton(b);
        ++step;
        // The viewer must become the active window, that is get the keyboard, not merely appear.
        viewerActive = ProcessEventsUntil([&] { return Viewer() && Viewer()->isActiveWindow(); });
        panelWhileOpen = help.shownPanel();
        boxAfter = box->frameGeometry();
        if (viewerActive) {
            viewerPlace = Viewer()->frameGeometry();
            // Esc reaches the viewer through its QWindow. The help must hide and hand activation
            // back to the box.
            QTest::keyClick(Viewer()->windowHandle(), Qt::Key_Escape);
            viewerHiddenByEsc = ProcessEventsUntil([&] { return !Viewer()->isVisible(); });
            boxActiveAfterEsc = ProcessEventsUntil([&] { return box->isActiveWindow(); });
        }
        hiddenForHelp = boxHidden;
        ++step;
    });
    poll.start(10);
    // show blocks until the poll answers. 340 is the panel that the box's Help button must show.
    IMessageBox::Response answer =
        IMessageBox(&frame).show("with help", IMessageBox::okCancelButton | IMessageBox::warningIcon, 340);
    EXPECT_EQ(answer, IMessageBox::ok);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(panelWhileOpen, 340u);
    EXPECT_EQ(hiddenForHelp, 0) << "the box closed for the help";
    EXPECT_EQ(boxAfter, boxBefore) << "the box moved";
    EXPECT_TRUE(viewerActive) << "the help is not in front with the keyboard";
    EXPECT_FALSE(viewerPlace.intersects(boxBefore)) << "the help covers the box";
    EXPECT_TRUE(viewerHiddenByEsc) << "Esc did not close the help";
    EXPECT_TRUE(boxActiveAfterEsc) << "the box has not the keyboard again";
    frame.hide();
}

TEST(IHelpWindow, ContentsInReadingOrderIndexAlphabeticalAndEveryPageLeadsBack) {
    TestApp();
    IFrameWindow frame(1);
    // With icon 1 set on the frame, the viewer's icon can be compared with the frame's by cache
    // key.
    frame.setIcon(1);
    IHelpWindow help(200, &frame);
    help.addLibraries("english.hlp");
    help.show(IHelpWindow::contents);
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_EQ(Viewer()->windowIcon().cacheKey(), frame.qtWidget()->windowIcon().cacheKey())
        << "the program's icon";
    EXPECT_EQ(ShownLines(),
              (QStringList{"Ostrel Help", "Ostrel", "File panes", "Drive and directory field",
                           "Progress area", "Encoded files in several parts", "Output file exists",
                           "Name of the encoded file", "Settings", "Keys help"}));
    // The first link, chosen with the keyboard.
    auto* browser = Viewer()->findChild<QTextBrowser*>();
    // Tab moves focus to the first link and Return follows it, which must show panel 300.
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    EXPECT_EQ(help.shownPanel(), 300UL);

    ClickViewerButton("index");
    QStringList index = ShownLines();
    ASSERT_FALSE(index.isEmpty());
    // The heading comes first and is removed, so the order check covers entries only.
    EXPECT_EQ(index.takeFirst(), QStringLiteral("Index"));
    // A keyword entry reads keyword, en dash, panel title. The order check below compares only the
    // part before the dash, ignoring case.
    EXPECT_TRUE(index.contains(QStringLiteral("part size \u2013 Settings")));
    EXPECT_TRUE(index.contains(QStringLiteral("Settings")));
    EXPECT_FALSE(index.contains(QStringLiteral("Help not available")));
    // Alphabetical by the entry (a keyword names its panel after a dash).
    for (qsizetype i = 1; i < index.size(); ++i)
        EXPECT_LE(index[i - 1]
                      .section(QStringLiteral(" \u2013 "), 0, 0)
                      .compare(index[i].section(QStringLiteral(" \u2013 "), 0, 0), Qt::CaseInsensitive),
                  0)
            << index[i - 1].toStdString() << " before " << index[i].toStdString();

    help.show(311UL);
    // From panel 311, the viewer's contents button must go back to the contents page.
    ClickViewerButton("contents");
    EXPECT_EQ(help.shownTitle(), IString("Ostrel Help"));
}

TEST(IHelpWindow, HelpIndexFromTheMenuShowsTheIndex) {
    TestApp();
    IFrameWindow frame(1, IWindow::desktopWindow(), nullptr, IRectangle(),
                       IFrameWindow::defaultStyle() | IFrameWindow::menuBar);
    IHelpWindow help(200, &frame);
    help.addLibraries("english.hlp");
    frame.show();
    QWidget* window = frame.qtWidget();
    window->activateWindow();
    // Key clicks go to the active window, so the test waits until the frame is active.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }));
    // Alt+H opens the Help menu, I chooses "Help index".
    QTest::keyClick(window, Qt::Key_H, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_I);
    EXPECT_TRUE(ProcessEventsUntil([&] { return help.isVisible(); }));
    EXPECT_EQ(help.shownTitle(), IString("Index"));
    frame.hide();
}

TEST(IHelpWindow, HelpOpensBesideAModalDialogAndStaysUsable) {
    TestApp();
    IFrameWindow frame(1);
    IHelpWindow help(200, &frame);
    help.addLibraries("english.hlp");
    frame.qtWidget()->setGeometry(10, 300, 200, 150);
    frame.show();
    // The dialog is owned by the frame and shown modally. The single-shot timer below runs inside
    // showModally's loop.
    IFrameWindow dialog(330, IWindow::desktopWindow(), &frame, IRectangle(IPoint(10, 10), ISize(240, 200)),
                        IFrameWindow::dialogResource);
    QRect viewerPlace, dialogPlace;
    IString titleAfterClick;
    QTimer::singleShot(0, [&] {
        QWidget* dialogWidget = dialog.qtWidget();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialogWidget; }));
        QTest::keyClick(dialogWidget, Qt::Key_F1);
        EXPECT_TRUE(ProcessEventsUntil([&] { return help.isVisible(); }));
        viewerPlace = Viewer()->frameGeometry();
        dialogPlace = dialogWidget->frameGeometry();
        QCoreApplication::processEvents(); // lets a blocking notice arrive, if any
        // If the dialog's modality blocked the viewer, this click would be lost and the title
        // would not change.
        ClickViewerButton("contents");
        titleAfterClick = help.shownTitle();
        // dismiss(1) ends the modal loop, so showModally returns 1.
        dialog.dismiss(1);
    });
    EXPECT_EQ(dialog.showModally(), 1UL);
    EXPECT_FALSE(viewerPlace.intersects(dialogPlace)) << "the help covers the dialog";
    EXPECT_EQ(titleAfterClick, IString("Ostrel Help")) << "the help window is blocked by the dialog";
    help.hide();
    frame.hide();
}

// Expected places keep an 8-pixel gap from the window. Right of (100,100,300,200) starts at
// 100+300+8=408, and left of x=600 at 600-8-480=112. Below y 50+200 starts at 258, and above y=420
// at 420-8-400=12.
TEST(HelpPlacement, BesideTheWindowNeverOverIt) {
    const QRect screen(0, 0, 1024, 700);
    const QSize size(480, 400);
    const struct {
        const char* name;
        QRect around;
        QRect place;
    } cases[] = {
        {"right of it", QRect(100, 100, 300, 200), QRect(408, 100, 480, 400)},
        {"left of it when the right has no room", QRect(600, 100, 300, 200), QRect(112, 100, 480, 400)},
        {"below when neither side has room", QRect(200, 50, 600, 200), QRect(200, 258, 480, 400)},
        {"above when nothing else has room", QRect(200, 420, 600, 250), QRect(200, 12, 480, 400)},
        {"smaller where the most room is", QRect(218, 176, 591, 348), QRect(218, 532, 480, 168)},
        {"a side too narrow even for a smaller help is left out", QRect(300, 120, 500, 500),
         QRect(0, 120, 292, 400)},
        {"at the screen's right edge when no side has room", QRect(10, 10, 1000, 680),
         QRect(544, 10, 480, 400)},
    };
    // In the smaller case the room below is 700-(176+348+8)=168, so the help keeps width 480 at
    // height 168. In the narrow case the left room 300-8=292 sets the width.
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceBeside(c.around, size, screen), c.place) << c.name;
        // The 1000-wide case leaves no room on any side, so the help goes to the right edge at
        // 1024-480=544 and may overlap. Only the narrower cases are checked for no overlap.
        if (c.around.width() < 1000) {
            EXPECT_FALSE(PlaceBeside(c.around, size, screen).intersects(c.around)) << c.name;
        }
    }
}

// Through the window system: F1 in a dialog too wide for the help on either side puts the help
// beside it all the same; Contents and Index leave it where it is, also once the dialog no longer
// has the keyboard; Esc closes it and the dialog has the keyboard again.
TEST(IHelpWindow, HelpBesideADialogStaysWhereItIsWhileTheUserMovesWithinIt) {
    TestApp();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    IFrameWindow frame(1);
    IHelpWindow help(200, &frame);
    help.addLibraries("english.hlp");
    // The frame fills the available screen except for 40 pixels at the bottom.
    frame.qtWidget()->setGeometry(screen.adjusted(0, 0, 0, -40));
    frame.show();
    // Placed at x=100 and 200 pixels narrower than the screen, the dialog leaves about 100 pixels
    // on each side and is vertically centred.
    const ISize dialogSize(screen.width() - 200, 250);
    IFrameWindow dialog(330, IWindow::desktopWindow(), &frame,
                        IRectangle(IPoint(100, (screen.height() - 250) / 2), dialogSize),
                        IFrameWindow::dialogResource);
    QRect placed, afterMoves, dialogPlace;
    bool closedByEsc = false, dialogActiveAgain = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialogWidget = dialog.qtWidget();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialogWidget; }));
        // Marks the dialog as the help's active window, so F1 places the viewer beside it.
        help.setActiveWindow(&dialog, &dialog);
        QTest::keyClick(dialogWidget->windowHandle(), Qt::Key_F1);
        EXPECT_TRUE(ProcessEventsUntil([&] { return help.isVisible() && Viewer()->isActiveWindow(); }));
        placed = Viewer()->frameGeometry();
        dialogPlace = dialogWidget->frameGeometry();
        // The dialog has lost the keyboard to the help: its help handler sets no active window.
        help.setActiveWindow(nullptr);
        ClickViewerButton("index");
        // Both pages redisplay the viewer. afterMoves must equal placed, so neither page change
        // nor the cleared active window may move it.
        ClickViewerButton("contents");
        afterMoves = Viewer()->frameGeometry();
        QTest::keyClick(Viewer()->windowHandle(), Qt::Key_Escape);
        closedByEsc = ProcessEventsUntil([&] { return !help.isVisible(); });
        // After Esc, activation must return to the dialog before it is dismissed.
        dialogActiveAgain = ProcessEventsUntil([&] { return QApplication::activeWindow() == dialogWidget; });
        dialog.dismiss(1);
    });
    EXPECT_EQ(dialog.showModally(), 1UL);
    EXPECT_EQ(help.shownTitle(), IString("Ostrel Help"));
    EXPECT_FALSE(placed.intersects(dialogPlace)) << "the help covers the dialog";
    EXPECT_TRUE(screen.contains(placed)) << "the help leaves the screen";
    EXPECT_EQ(afterMoves, placed) << "the help moved while the user moved within it";
    EXPECT_TRUE(closedByEsc);
    EXPECT_TRUE(dialogActiveAgain) << "the dialog has not the keyboard again";
    frame.hide();
}
