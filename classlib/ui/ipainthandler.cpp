/*
 * Routes only WM_PAINT events to paintWindow, whose default returns false so the window paints
 * itself.
 */
#include "ipainthandler.h"

bool IPaintHandler::dispatchHandlerEvent(IEvent& event) {
    if (event.eventId() != IEventIds::WM_PAINT)
        return false;
    IPaintEvent paint(event);
    return paintWindow(paint);
}

bool IPaintHandler::paintWindow(IPaintEvent&) {
    return false;
}
