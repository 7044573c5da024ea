#pragma once
// The combo-box handler: the list of a combo box it is attached to is about to be shown.

#include "icontrolevent.h"
#include "ihandler.h"

class IComboBoxHandler : public IHandler {
public:
    bool dispatchHandlerEvent(IEvent& event) override;

protected:
    // True consumes the notice (the owner does not hear it); the list is shown all the same.
    virtual bool listShown(IControlEvent& event);
};
