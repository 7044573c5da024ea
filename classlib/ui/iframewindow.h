#pragma once
// A frame window: a top-level window (or, with a frame as parent, a frame inside another window)
// with title, optional menu bar, accelerator table and icon, a client window and extensions
// below the client (the info area). Built from the user resource library:
//
// - with the style dialogResource, from the dialog template of that id: title, size and the
//   controls by kind, id, text and position (see res::Control); the controls are found again by
//   id (IWindow::windowWithId, or the control classes' constructors from id and parent);
// - otherwise the template of that id is the frame resource (title and size), and the styles
//   menuBar and accelerator load the menu and the accelerator table of the same id; the title
//   is the string of that id (empty when the library has none).
// A missing template, menu or accelerator table throws IAccessError.
//
// Commands: menu items and accelerator keys post WM_COMMAND (or WM_SYSCOMMAND) with their id to
// the frame; a template's push buttons post WM_COMMAND with their id. F1 sends WM_HELP with the
// id of the focused window, which the frame's default processing hands to its help window
// (IHelpWindow). F1 and, for a template, Escape (WM_COMMAND 2) belong to top-level frames: a
// frame inside another window leaves them to the window around it. While a list or pop-up menu
// is open, every key belongs to it: no key of a frame (Escape, the default button's Enter,
// accelerators) works over it. The close button sends
// WM_SYSCOMMAND SC_CLOSE: by default a modal frame then gets WM_COMMAND 2 (Cancel) and any other
// frame closes (hides); closing the last frame without an owner ends the message loop. The system
// command SC_HELPINDEX shows the help index of the frame's help window. A modal
// frame's unhandled command dismisses it with the id.
//
// Tests install a dialog answerer: showModally then records the dialog and returns the
// answerer's result, on the calling thread, without showing a window.

#include "iwindow.h"

#include <functional>
#include <memory>

class IFrameWindow : public IWindow {
public:
    enum Style : unsigned long {
        titleBar = 0x1,
        systemMenu = 0x2,
        minimizeButton = 0x4,
        maximizeButton = 0x8,
        sizingBorder = 0x10,
        windowList = 0x20,
        animated = 0x40,
        menuBar = 0x80,
        accelerator = 0x100,
        dialogResource = 0x200,
        dialogBorder = 0x400,
    };
    static constexpr unsigned long defaultStyle() {
        return titleBar | systemMenu | minimizeButton | maximizeButton | sizingBorder | windowList;
    }

    // parent null or the desktop: a top-level frame. owner: the window that owns it (a modal
    // frame blocks its owner; its help follows its owner's help window).
    IFrameWindow(unsigned long id, IWindow* parent = desktopWindow(), IWindow* owner = nullptr,
                 const IRectangle& rect = IRectangle(), unsigned long style = defaultStyle());
    ~IFrameWindow() override;

    IFrameWindow& setClient(IWindow* client);
    IWindow* client() const;
    // Places a window below the client (the first one lowest), with a thin line above it.
    IFrameWindow& addExtension(IWindow* extension);
    IFrameWindow& setExtensionSize(IWindow* extension, long height);
    // The icon of that id of the user resource library; IAccessError when it has none.
    IFrameWindow& setIcon(unsigned long iconId);
    IFrameWindow& setTitle(const IString& title) {
        setText(title);
        return *this;
    }
    IString titleBarText() const override { return text(); }

    // Shows the frame modal to the application and returns when it is dismissed, with the
    // result given to dismiss (2 when it was closed); the window that had the keyboard before
    // (else the owner) has it again, with its focus where it was. From any thread.
    virtual unsigned long showModally();
    bool isModal() const;
    IFrameWindow& dismiss(unsigned long result);
    unsigned long result() const;
    // Sends SC_CLOSE, as the close button does.
    IFrameWindow& close();

    void defaultProcedure(IEvent& event) override;

    // What a dialog answerer sees of one modal dialog.
    struct DialogRecord {
        unsigned long id = 0;
        IString title;
        IWindow* owner = nullptr;
        IFrameWindow* frame = nullptr;
        bool onUiThread = false;
    };
    using DialogAnswerer = std::function<unsigned long(const DialogRecord&)>;
    // Installs (or with an empty function removes) the dialog answerer. Thread-safe.
    static void setTestAnswerer(DialogAnswerer answerer);

private:
    void build(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
               unsigned long style);
    void hideAndMaybeQuit();

    struct Frame;
    std::unique_ptr<Frame> f_;
};
