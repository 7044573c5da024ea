/*
 * Routes HM_ERROR events to helpError, which by default leaves them unhandled.
 */
#include "ihelphandler.h"

#include "ievent.h"

bool IHelpHandler::dispatchHandlerEvent(IEvent& event) {
    return event.eventId() == IEventIds::HM_ERROR && helpError(event);
}

bool IHelpHandler::helpError(IEvent&) {
    return false;
}
