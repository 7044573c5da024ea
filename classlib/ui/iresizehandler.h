#pragma once
// Size changes of the windows the handler is attached to.

#include "ihandler.h"
#include "iresizeevent.h"

class IResizeHandler : public IHandler {
public:
    bool dispatchHandlerEvent(IEvent& event) override;

protected:
    virtual bool windowResize(IResizeEvent& event);
};
