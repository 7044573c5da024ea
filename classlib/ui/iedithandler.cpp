/*
 * Passes only WM_CONTROL entry-changed notices to edit, whose default returns false and leaves
 * them unhandled.
 */
#include "iedithandler.h"

#include "ieventids.h"

bool IEditHandler::dispatchHandlerEvent(IEvent& event) {
    if (event.eventId() != IEventIds::WM_CONTROL)
        return false;
    IControlEvent control(event);
    return control.notifyId() == IControlEvent::entryChanged && edit(control);
}

bool IEditHandler::edit(IControlEvent&) {
    return false;
}
