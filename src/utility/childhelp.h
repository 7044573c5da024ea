#pragma once
// Keeps the help window pointed at the dialog the user works in: while the frame it is attached
// to is active, or when it asks for help, that frame is the help window's active window; when the
// frame loses activation the help window goes back to its own window. Attach only to frames:
// the plain-window operations always throw. Every event goes on to the frame's other handlers.

#include "ihandler.h"

class IFrameWindow;

class ChildFrameHelpHandler : public IHandler {
public:
    ChildFrameHelpHandler();
    ~ChildFrameHelpHandler() override;

    // IInvalidRequest (error 2, recoverable): this handler is for frame windows only.
    IHandler& handleEventsFor(IWindow* window) override;
    IHandler& stopHandlingEventsFor(IWindow* window) override;
    bool dispatchHandlerEvent(IEvent& event) override;
    // IInvalidParameter (error 1, recoverable, "frame != 0") for a null frame.
    virtual ChildFrameHelpHandler& handleEventsFor(IFrameWindow* frame);
    virtual ChildFrameHelpHandler& stopHandlingEventsFor(IFrameWindow* frame);

private:
    void SetHelpWindowActive(IEvent& event, bool active);
};
