#pragma once
// The help window's notices to the window it serves: help errors (HM_ERROR, the kind of error in
// the first parameter, one of IEventIds::HMERR_...).

#include "ihandler.h"

class IHelpHandler : public IHandler {
public:
    bool dispatchHandlerEvent(IEvent& event) override;

protected:
    // True when the error has been dealt with; otherwise the help window says that it has no help.
    virtual bool helpError(IEvent& event);
};
