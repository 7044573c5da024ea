#pragma once
// Commands and system commands of the windows the handler is attached to.

#include "icommandevent.h"
#include "ihandler.h"

class ICommandHandler : public IHandler {
public:
    bool dispatchHandlerEvent(IEvent& event) override;

protected:
    // True when the command has been handled.
    virtual bool command(ICommandEvent& event);
    virtual bool systemCommand(ICommandEvent& event);
};
