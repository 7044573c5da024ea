/*
 * Routes WM_SIZE events to windowResize, which returns false unless overridden.
 */
#include "iresizehandler.h"

// Returning false for every other event lets the window offer it to the next handler.
bool IResizeHandler::dispatchHandlerEvent(IEvent& event) {
    if (event.eventId() != IEventIds::WM_SIZE)
        return false;
    IResizeEvent resize(event);
    return windowResize(resize);
}

bool IResizeHandler::windowResize(IResizeEvent&) {
    return false;
}
