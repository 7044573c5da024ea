#include "iexception.h"
#include "iframewindow.h"
#include "ihelphandler.h"
#include "ihelpwindow.h"
#include "imessagebox.h"
#include "istatictext.h"
#include "uitestapp.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace IEventIds;

namespace {
// Answers every help error with panel 325, as a program may.
class ErrorPanelHandler : public IHelpHandler {
public:
    explicit ErrorPanelHandler(IHelpWindow& help) : help_(help) {}
    unsigned long errors = 0;

protected:
    bool helpError(IEvent&) override {
        ++errors;
        help_.show(325UL);
        return true;
    }

private:
    IHelpWindow& help_;
};
} // namespace

TEST(IHelpWindow, HelpKeyShowsThePanelOfTheHelpTable) {
    TestApp();
    IFrameWindow frame(1);
    IHelpWindow help(200, &frame);
    help.addLibraries("english.hlp");
    help.setTitle("Ostrel");
    IStaticText pane(1005, &frame, &frame);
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
    EXPECT_EQ(help.shownTitle(), IString("Settings"));
    help.setActiveWindow(nullptr);
}

TEST(IHelpWindow, ADialogOwnedByTheFrameIsServedToo) {
    TestApp();
    IFrameWindow frame(1);
    IHelpWindow help(200, &frame);
    help.addLibraries("german.hlp");
    IFrameWindow dialog(1, IWindow::desktopWindow(), &frame, IRectangle(), IFrameWindow::dialogResource);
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
    frame.sendEvent(WM_HELP, 1);
    EXPECT_EQ(help.shownPanel(), 0UL);
    EXPECT_FALSE(help.shownText().isEmpty());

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
    EXPECT_THROW(IHelpWindow(4711, &frame), IAccessError);
    IHelpWindow help(200, &frame);
    EXPECT_THROW(help.addLibraries("klingon.hlp"), IInvalidRequest);
    EXPECT_THROW(help.addLibraries("../english.hlp"), IInvalidRequest);
}

TEST(IHelpWindow, MessageBoxHelpButtonShowsItsPanelAndKeepsTheBoxOpen) {
    TestApp();
    IFrameWindow frame(1);
    IHelpWindow help(200, &frame);
    help.addLibraries("english.hlp");
    // First press Help, then the default button; the answer is the default button's.
    int presses = 0;
    unsigned long panelWhileOpen = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                for (QAbstractButton* b : box->buttons())
                    if (presses == 0 && box->buttonRole(b) == QMessageBox::HelpRole) {
                        ++presses;
                        b->click();
                        return;
                    }
                if (presses == 1) {
                    panelWhileOpen = help.shownPanel();
                    ++presses;
                    box->defaultButton()->click();
                }
            }
    });
    poll.start(10);
    IMessageBox::Response answer =
        IMessageBox(&frame).show("with help", IMessageBox::okCancelButton | IMessageBox::warningIcon, 340);
    EXPECT_EQ(answer, IMessageBox::ok);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(panelWhileOpen, 340u);
}
