#pragma once
// The base of every window of the layer: an id, a parent (where it is shown) and an owner (who
// hears its notifications), size, position, visibility, updating, text and colours, the chain of
// attached handlers (IHandler), and events sent or posted to it.
//
// Threads: the widgets live on the user-interface thread. Every public operation here and in the
// window classes may be called from any thread; it is carried to the user-interface thread and
// waited for (UiThread::run). Handlers are called on the user-interface thread. Windows are
// destroyed on the thread that deletes them; the widget goes on the user-interface thread.
//
// Events: sendEvent dispatches at once (carried over when needed) and returns the reply;
// postEvent queues the event for the user-interface thread and returns; posted events reach one
// receiver in the order posted, also across threads. A posted text is copied (IEventData).
// An event for a window destroyed in the meantime is dropped.

#include "icolor.h"
#include "ievent.h"
#include "ipoint.h"
#include "irectangle.h"
#include "isize.h"
#include "istring.h"

#include <memory>

class QWidget;
class IHandler;

class IWindow {
public:
    // Layout notices (setLayoutDistorted).
    enum LayoutFlags : unsigned long {
        layoutChanged = 0x4,
        childMinimumSizeChanged = 0x80,
        windowCreated = 0x100
    };

    virtual ~IWindow();
    IWindow(const IWindow&) = delete;
    IWindow& operator=(const IWindow&) = delete;

    // The desktop: the parent of every frame window. It has no widget.
    static IWindow* desktopWindow();

    unsigned long id() const;
    IWindow* parent() const;
    IWindow* owner() const;
    IWindow& setOwner(IWindow* owner);
    // A point given in from's coordinates (top-left origin) in to's; the desktop's are the
    // screen's. A null window stands for the desktop.
    static IPoint mapPoint(const IPoint& point, const IWindow* from, const IWindow* to);

    // A descendant window with that id (a child first), or null.
    IWindow* windowWithId(unsigned long id) const;

    ISize size() const;
    IWindow& sizeTo(const ISize& size);
    // Top-left corner in the parent's coordinates (the desktop's for a frame).
    IPoint position() const;
    IWindow& moveTo(const IPoint& position);
    // Position and size.
    IRectangle rect() const;
    IWindow& moveSizeTo(const IRectangle& rect);
    ISize minimumSize() const;
    virtual IWindow& setMinimumSize(const ISize& size);

    bool isVisible() const;
    virtual IWindow& show(bool visible = true);
    IWindow& hide() { return show(false); }
    bool isEnabled() const;
    IWindow& enable(bool enabled = true);
    IWindow& disable() { return enable(false); }
    IWindow& setFocus();
    bool hasFocus() const;

    // While updating is off the window is not repainted.
    IWindow& enableUpdate(bool enabled = true);
    IWindow& disableUpdate() { return enableUpdate(false); }
    bool isUpdateEnabled() const;
    // Marks the whole window (with its children) to be repainted.
    IWindow& invalidate();
    // Repaints what is marked, at once.
    IWindow& update();
    // Both: repaint the whole window now.
    IWindow& refresh();

    virtual IString text() const;
    virtual IWindow& setText(const IString& text);
    virtual IString titleBarText() const { return IString(); }

    IWindow& setBackgroundColor(const IColor& color);
    IColor backgroundColor() const;
    IWindow& setForegroundColor(const IColor& color);

    IEventData sendEvent(unsigned long eventId, const IEventData& parameter1 = IEventData(),
                         const IEventData& parameter2 = IEventData());
    void postEvent(unsigned long eventId, const IEventData& parameter1 = IEventData(),
                   const IEventData& parameter2 = IEventData()) const;

    // The canvases' layout notice and layout; plain windows keep the flags and do nothing more.
    virtual IWindow& setLayoutDistorted(unsigned long flagsOn, unsigned long flagsOff);
    virtual IWindow& layout();
    unsigned long layoutFlags() const { return layoutFlags_; }

    // Layer-internal from here on.
    // Runs the handler chain, then defaultProcedure when no handler consumed the event; true
    // when a handler consumed it. User-interface thread only.
    bool dispatchEvent(IEvent& event);
    // Runs only the handler chain; true when a handler consumed the event.
    bool dispatchToHandlers(IEvent& event);
    // Default processing of events the layer makes: commands, control notices and help requests
    // go on to the owner.
    virtual void defaultProcedure(IEvent& event);
    bool hasHandlers() const;
    QWidget* qtWidget() const;
    static IWindow* windowOf(const QWidget* widget);

protected:
    IWindow();
    // Gives the window its widget (owned unless adopted), id, parent and owner; a parent or owner
    // of null or the desktop makes a top-level widget. User-interface thread only.
    void initialize(QWidget* widget, unsigned long id, IWindow* parent, IWindow* owner);
    // Wraps the child widget with that id that a template built under parent (not owned: it goes
    // with the template's window). False when there is none.
    bool adoptChild(unsigned long id, IWindow* parent);
    // adoptChild from any thread; IAccessError naming the control when the template has none.
    void adoptTemplateControl(unsigned long id, IWindow* parent, const char* function);
    // Called on a parent when a child window has been placed in it.
    virtual void childAdded(IWindow* child);

private:
    friend class IHandler;
    void addHandler(IHandler* handler);
    void removeHandler(IHandler* handler);

    struct Data;
    std::unique_ptr<Data> d_;
    unsigned long layoutFlags_ = 0;
};
