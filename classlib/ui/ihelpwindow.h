#pragma once
// The help window: panels of the program's help files (HelpFile), chosen through a help table
// of the user resource library (which panel serves which window and control), shown in a window
// of its own. A help window serves the windows associated with it and every window they own.
//
// F1 in a frame asks the help window that serves the frame for help: the panel of the active
// window (setActiveWindow) when one is set, else of the frame the request came from, for the
// focused control when the table has an entry for it, else for the window itself. A panel that
// neither the table nor the files have is an error: HM_ERROR goes to the associated window
// (IHelpHandler); when no handler deals with it, the help window says that no help is there.
//
// Threads: every operation may be called from any thread; it is carried to the user-interface
// thread.

#include "istring.h"

#include <functional>
#include <memory>

class IWindow;
class HelpFile;
class HelpViewer;
class QString;

class IHelpWindow {
public:
    // contents: the topics in the help files' order; index: topics and keywords alphabetically.
    enum Display { general, contents, usingHelp, keys, index };

    // IAccessError when the user resource library has no help table of that id.
    IHelpWindow(unsigned long helpTableId, IWindow* associatedWindow);
    ~IHelpWindow();
    IHelpWindow(const IHelpWindow&) = delete;
    IHelpWindow& operator=(const IHelpWindow&) = delete;

    // Reads the help files named (separated by blanks), each looked for like the resource
    // libraries (LIBPATH, the program's directory, the installed library directory).
    // IInvalidRequest when one cannot be found or read; the files read before stay attached.
    IHelpWindow& addLibraries(const IString& fileNames);
    IHelpWindow& setTitle(const IString& title);
    IString title() const;

    IHelpWindow& show(unsigned long panelId);
    IHelpWindow& show(Display display);
    IHelpWindow& hide();
    bool isVisible() const;

    // Serves this window too (and the windows it owns).
    IHelpWindow& setAssociatedWindow(IWindow* window);
    IWindow* associatedWindow() const;
    // The window whose help entries answer the next request (null: the requesting frame's).
    IHelpWindow& setActiveWindow(IWindow* active, IWindow* relative = nullptr);
    IWindow* activeWindow() const;

    // The help window that serves a window (its own association, else its owner's or parent's).
    static IHelpWindow* helpWindow(const IWindow* window);
    // A help request from a frame (WM_HELP) for the control with that id (the frame's own id when
    // no control had the focus).
    void showHelpFor(IWindow* frame, unsigned long controlId);

    // What the window shows now: the panel number (0 for none or for a display of its own), its
    // title and text.
    unsigned long shownPanel() const;
    IString shownTitle() const;
    IString shownText() const;

private:
    HelpViewer& Viewer();
    // A step the user takes within the viewer (a link, Contents, Index): it leaves the window where it is.
    void Navigate(const std::function<void()>& step);
    // Shows html, beside served (null: the active window, else the associated one).
    void Present(const QString& html, IWindow* served);
    void ShowPanel(unsigned long panelId, IWindow* served);
    QString IndexHtml() const;

    struct Data;
    std::unique_ptr<Data> d_;
};
