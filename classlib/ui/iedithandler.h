#pragma once
// Changes of an entry field's text (WM_CONTROL with IControlEvent::entryChanged). Attach it to
// the entry field.

#include "icontrolevent.h"
#include "ihandler.h"

class IEditHandler : public IHandler {
public:
    bool dispatchHandlerEvent(IEvent& event) override;

protected:
    // True when the change has been handled.
    virtual bool edit(IControlEvent& event);
};
