#pragma once
// Painting of the windows the handler is attached to; a paint callback that returns true has
// painted the window, and the window's own painting is skipped.

#include "ihandler.h"
#include "ipaintevent.h"

class IPaintHandler : public IHandler {
public:
    bool dispatchHandlerEvent(IEvent& event) override;

protected:
    virtual bool paintWindow(IPaintEvent& event);
};
