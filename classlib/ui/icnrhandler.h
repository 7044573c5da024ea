#pragma once
// The container handler: the notices of the containers it is attached to. Its default treatment
// of an open request (Enter or a double click on a record) calls the record's handleOpen.

#include "icnrctl.h"
#include "icontrolevent.h"
#include "ihandler.h"

class ICnrObj;

// An open request: the container and the record it is for.
class ICnrEnterEvent : public IControlEvent {
public:
    explicit ICnrEnterEvent(IEvent& event) : IControlEvent(event) {}
    IContainerControl* container() const { return dynamic_cast<IContainerControl*>(controlWindow()); }
    ICnrObj* object() const;
};

class ICnrHandler : public IHandler {
public:
    bool dispatchHandlerEvent(IEvent& event) override;

protected:
    // True when the request has been handled. By default: the record's handleOpen, true.
    virtual bool enter(ICnrEnterEvent& event);
};
