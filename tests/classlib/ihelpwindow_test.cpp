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
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace IEventIds;

namespace {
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
    return browser ? browser->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

// A click on a viewer button as the window system delivers it: a window blocked by a modal
// dialog never gets it.
void ClickViewerButton(const char* name) {
    QWidget* viewer = Viewer();
    auto* button = viewer->findChild<QPushButton*>(QString::fromLatin1(name));
    QTest::mouseClick(viewer->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      button->mapTo(viewer, button->rect().center()));
}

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

// Files of the same name that are no help files of ours, found first on the search path (another
// program's file, a binary, a named pipe), are passed over for the program's own.
TEST(IHelpWindow, ForeignFilesOfTheSameNameArePassedOver) {
    TestApp();
    IFrameWindow frame(1);
    TempDir text, binary, pipe;
    WriteFile(text.file("english.hlp"), "[Desktop Entry]\nName=Another program's help\nExec=other\n");
    WriteFile(binary.file("english.hlp"), std::string("\x7f"
                                                      "ELF\x02\x01\x01\0\0\0:panel",
                                                      15));
    ASSERT_EQ(::mkfifo(pipe.file("english.hlp").c_str(), 0600), 0);
    const std::vector<IString> foreign{text.path(), binary.path(), pipe.path()};
    {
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

TEST(IHelpWindow, ContentsInReadingOrderIndexAlphabeticalAndEveryPageLeadsBack) {
    TestApp();
    IFrameWindow frame(1);
    frame.setIcon(1);
    IHelpWindow help(200, &frame);
    help.addLibraries("english.hlp");
    help.show(IHelpWindow::contents);
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_EQ(Viewer()->windowIcon().cacheKey(), frame.qtWidget()->windowIcon().cacheKey()) << "the program's icon";
    EXPECT_EQ(ShownLines(), (QStringList{"Ostrel Help", "Ostrel", "File panes", "Drive and directory field",
                                         "Progress area", "Encoded files in several parts", "Output file exists",
                                         "Name of the encoded file", "Settings", "Keys help"}));
    // The first link, chosen with the keyboard.
    auto* browser = Viewer()->findChild<QTextBrowser*>();
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    EXPECT_EQ(help.shownPanel(), 300UL);

    ClickViewerButton("index");
    QStringList index = ShownLines();
    ASSERT_FALSE(index.isEmpty());
    EXPECT_EQ(index.takeFirst(), QStringLiteral("Index"));
    EXPECT_TRUE(index.contains(QStringLiteral("part size \u2013 Settings")));
    EXPECT_TRUE(index.contains(QStringLiteral("Settings")));
    EXPECT_FALSE(index.contains(QStringLiteral("Help not available")));
    // Alphabetical by the entry (a keyword names its panel after a dash).
    for (qsizetype i = 1; i < index.size(); ++i)
        EXPECT_LE(index[i - 1].section(QStringLiteral(" \u2013 "), 0, 0).compare(
                      index[i].section(QStringLiteral(" \u2013 "), 0, 0), Qt::CaseInsensitive),
                  0)
            << index[i - 1].toStdString() << " before " << index[i].toStdString();

    help.show(311UL);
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
        ClickViewerButton("contents");
        titleAfterClick = help.shownTitle();
        dialog.dismiss(1);
    });
    EXPECT_EQ(dialog.showModally(), 1UL);
    EXPECT_FALSE(viewerPlace.intersects(dialogPlace)) << "the help covers the dialog";
    EXPECT_EQ(titleAfterClick, IString("Ostrel Help")) << "the help window is blocked by the dialog";
    help.hide();
    frame.hide();
}
