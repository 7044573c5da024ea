/*
 * Routes WM_COMMAND to command and WM_SYSCOMMAND to systemCommand, each wrapped in an
 * ICommandEvent. Both default to false, meaning not handled.
 */
#include "icommandhandler.h"

bool ICommandHandler::dispatchHandlerEvent(IEvent& event) {
    if (event.eventId() == IEventIds::WM_COMMAND) {
        ICommandEvent commandEvent(event);
        return command(commandEvent);
    }
    if (event.eventId() == IEventIds::WM_SYSCOMMAND) {
        ICommandEvent commandEvent(event);
        return systemCommand(commandEvent);
    }
    return false;
}

bool ICommandHandler::command(ICommandEvent&) {
    return false;
}
bool ICommandHandler::systemCommand(ICommandEvent&) {
    return false;
}
