#pragma once
// Selection notices of list-type controls (list boxes, combo boxes, containers): an item was
// selected, or chosen with Enter or a double click.

#include "icontrolevent.h"
#include "ihandler.h"

class ISelectHandler : public IHandler {
public:
    bool dispatchHandlerEvent(IEvent& event) override;

protected:
    virtual bool selected(IControlEvent& event);
    virtual bool enter(IControlEvent& event);
};
