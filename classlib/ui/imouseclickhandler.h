#pragma once
// Mouse button events of the windows the handler is attached to.

#include "ihandler.h"
#include "imouseclickevent.h"

class IMouseClickHandler : public IHandler {
public:
    bool dispatchHandlerEvent(IEvent& event) override;

protected:
    // True when the event has been handled (the window's own processing is then skipped).
    virtual bool mouseClicked(IMouseClickEvent& event);
};
