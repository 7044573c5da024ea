#pragma once
// The base of every handler. A handler attached to a window sees that window's events: the
// newest attached handler first; each returns true from dispatchHandlerEvent when it consumed
// the event, which ends the chain; an event no handler consumed gets the window's default
// processing. Attach and detach on the user-interface thread (or from any thread: the calls are
// carried there). A handler that is destroyed detaches itself from every window, and a window
// that is destroyed forgets its handlers, so neither outlives the other in the chain.

#include <vector>

class IWindow;
class IEvent;

class IHandler {
public:
    IHandler() = default;
    virtual ~IHandler();
    IHandler(const IHandler&) = delete;
    IHandler& operator=(const IHandler&) = delete;

    // Adds the handler to the front of the window's chain; a null window is ignored.
    virtual IHandler& handleEventsFor(IWindow* window);
    // Removes it from the window's chain (nothing when it is not attached).
    virtual IHandler& stopHandlingEventsFor(IWindow* window);

    IHandler& enable(bool enable = true);
    IHandler& disable() { return enable(false); }
    bool isEnabled() const { return enabled_; }

    // Called by the window for every event while the handler is attached and enabled; true means
    // consumed. The families override it and call their callbacks.
    virtual bool dispatchHandlerEvent(IEvent& event);
    // The window's default processing of an event (for handlers that need it first).
    virtual void defaultProcedure(IEvent& event);

private:
    friend class IWindow;
    std::vector<IWindow*> windows_;
    bool enabled_ = true;
};
