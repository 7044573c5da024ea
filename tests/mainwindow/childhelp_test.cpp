/*
 * Tests the help and accelerator routing for child frames. ChildFrameHelpHandler points the main
 * window's help window at a dialog while that dialog is active and throws on calls it does not
 * support. Both job dialogs get the same routing through real window activation.
 * AccelForwardHandler sends a frame's accelerator translation to its parent window.
 */
#include "accelforward.h"
#include "childhelp.h"
#include "encodeoutputdialog.h"
#include "existingfiledialog.h"
#include "iexception.h"
#include "iframewindow.h"
#include "istatictext.h"
#include "mainwindow.h"
#include "mainwindowfixture.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>

using namespace IEventIds;

// While the dialog is active, F1 in the main window shows the dialog's panel 213. After
// deactivation it shows the main window's panel 300, and a help request inside the dialog makes
// the dialog active again.
TEST_F(MainWindowTest, DialogHelpFollowsTheActiveDialog) {
    Prepare("testresources");
    MainWindow window;
    IFrameWindow dialog(1016, IWindow::desktopWindow(), &window, IRectangle(), IFrameWindow::dialogResource);
    ChildFrameHelpHandler helper;
    helper.handleEventsFor(&dialog);

    // The second argument 1 activates the dialog and 0 deactivates it, as the expectations after
    // each call show.
    dialog.sendEvent(WM_ACTIVATE, 1);
    EXPECT_EQ(window.helpWindow.activeWindow(), &dialog);
    // F1 in the main window now answers from the active dialog's entries.
    window.sendEvent(WM_HELP, 1);
    EXPECT_EQ(window.helpWindow.shownPanel(), 213UL);

    dialog.sendEvent(WM_ACTIVATE, 0);
    EXPECT_EQ(window.helpWindow.activeWindow(), nullptr);
    window.sendEvent(WM_HELP, 1);
    EXPECT_EQ(window.helpWindow.shownPanel(), 300UL);

    // A help request in the dialog makes it active again and still shows its help.
    dialog.sendEvent(WM_HELP, 1016);
    EXPECT_EQ(window.helpWindow.activeWindow(), &dialog);
    EXPECT_EQ(window.helpWindow.shownPanel(), 213UL);
}

TEST_F(MainWindowTest, ChildFrameHelpHandlerAttachesToFramesOnly) {
    Prepare();
    IFrameWindow frame(1);
    ChildFrameHelpHandler helper;
    // Each case names a call, the exception class and error id it must throw, and the single
    // location that exception must carry.
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* exceptionName;
        unsigned long errorId;
        unsigned long line;
        const char* function;
    } cases[] = {
        {"attach through a window pointer", [&] { helper.handleEventsFor(static_cast<IWindow*>(&frame)); },
         "IInvalidRequest", 2, 59, "ChildFrameHelpHandler::handleEventsFor(IWindow*)"},
        {"detach through a window pointer",
         [&] { helper.stopHandlingEventsFor(static_cast<IWindow*>(&frame)); }, "IInvalidRequest", 2, 67,
         "ChildFrameHelpHandler::stopHandlingEventsFor(IWindow*)"},
        {"attach to no frame", [&] { helper.handleEventsFor(static_cast<IFrameWindow*>(nullptr)); },
         "IInvalidParameter", 1, 42, "ChildFrameHelpHandler::handleEventsFor(IFrameWindow*)"},
        {"detach from no frame", [&] { helper.stopHandlingEventsFor(static_cast<IFrameWindow*>(nullptr)); },
         "IInvalidParameter", 1, 50, "ChildFrameHelpHandler::stopHandlingEventsFor(IFrameWindow*)"},
    };
    // Reaching ADD_FAILURE means the call returned normally. The catch then checks each part of
    // the exception against the table.
    for (const Case& test : cases) {
        try {
            test.call();
            ADD_FAILURE() << test.name << ": nothing thrown";
        } catch (const IException& failure) {
            EXPECT_STREQ(failure.name(), test.exceptionName) << test.name;
            EXPECT_EQ(failure.errorId(), test.errorId) << test.name;
            EXPECT_TRUE(failure.isRecoverable()) << test.name;
            // ASSERT_EQ returns from the whole test, so a wrong location count leaves any later
            // cases unchecked.
            ASSERT_EQ(failure.locationCount(), 1u) << test.name;
            EXPECT_EQ(failure.locationAtIndex(0).lineNumber, test.line) << test.name;
            EXPECT_EQ(failure.locationAtIndex(0).functionName, IString(test.function)) << test.name;
            EXPECT_EQ(failure.locationAtIndex(0).fileName, IString("utility/childhelp")) << test.name;
        }
    }
}

// Both job dialogs point the help window at themselves while they are the active window, and
// give it back when the user turns to the main window.
TEST_F(MainWindowTest, JobDialogsPointTheHelpWindowAtThemselvesWhileActive) {
    Prepare("english");
    MainWindow window;
    const struct {
        const char* name;
        std::function<std::unique_ptr<IFrameWindow>()> make;
    } dialogs[] = {
        {"existing file",
         [&] { return std::make_unique<ExistingFileDialog>(&window, "/out/a.uue", "/in/a"); }},
        {"encode output", [&] { return std::make_unique<EncodeOutputDialog>(&window, "/out/", "/in/a"); }},
    };
    // Each dialog is made, shown and activated in turn, and the unique_ptr destroys it at the end
    // of its round. qWaitFor is needed because activation only takes effect once the window system
    // reports it; the main window is then reactivated, and the help window must let go of the
    // dialog.
    for (const auto& entry : dialogs) {
        std::unique_ptr<IFrameWindow> dialog = entry.make();
        QWidget* dialogWidget = dialog->qtWidget();
        dialogWidget->show();
        dialogWidget->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialogWidget; }))
            << entry.name;
        EXPECT_EQ(window.helpWindow.activeWindow(), dialog.get()) << entry.name;
        window.qtWidget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.qtWidget(); }))
            << entry.name;
        EXPECT_EQ(window.helpWindow.activeWindow(), nullptr) << entry.name;
    }
}

namespace {
// Answers the translation request with its own number and records every event it sees.
class Replier : public IHandler {
public:
    // The seen counter counts every event dispatched to this handler, not only translation
    // requests; returning false lets other events go on to later handlers.
    explicit Replier(unsigned long reply) : reply_(reply) {}
    int seen = 0;
    bool dispatchHandlerEvent(IEvent& event) override {
        ++seen;
        if (event.eventId() != WM_TRANSLATEACCEL)
            return false;
        event.setResult(reply_);
        return true;
    }

private:
    unsigned long reply_;
};
} // namespace

TEST_F(MainWindowTest, AcceleratorRequestsGoToTheParent) {
    Prepare();
    IFrameWindow page(1);
    IFrameWindow inner(1, &page, &page);
    // The page answers 7 and the inner frame's own handler 9, so the reply shows which handler
    // answered.
    Replier pageAnswer(7), innerOwn(9);
    pageAnswer.handleEventsFor(&page);
    innerOwn.handleEventsFor(&inner);
    AccelForwardHandler forward;
    // The test expects this handler, attached after innerOwn, to take the request before innerOwn
    // sees it.
    forward.handleEventsFor(&inner);
    EXPECT_EQ(inner.sendEvent(WM_TRANSLATEACCEL, 11, 12).asUnsignedLong(), 7UL);
    EXPECT_EQ(innerOwn.seen, 0) << "the inner frame's own translation never runs";
    // Other events pass untouched.
    inner.sendEvent(WM_COMMAND, 3);
    // WM_COMMAND passes the forward handler and reaches innerOwn, so its count rises to 1.
    EXPECT_EQ(innerOwn.seen, 1);
    // Without a parent window the request is consumed with the reply 0.
    IFrameWindow alone(1);
    // The same forward handler now also serves a frame with no parent window.
    forward.handleEventsFor(&alone);
    EXPECT_EQ(alone.sendEvent(WM_TRANSLATEACCEL, 11, 12).asUnsignedLong(), 0UL);
}
