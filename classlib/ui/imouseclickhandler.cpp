/*
 * Passes the eight button-1 and button-2 ids to mouseClicked as an IMouseClickEvent; every other
 * event is left unhandled.
 */
#include "imouseclickhandler.h"

using namespace IEventIds;

bool IMouseClickHandler::dispatchHandlerEvent(IEvent& event) {
    switch (event.eventId()) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON1CLICK:
    case WM_BUTTON2DOWN:
    case WM_BUTTON2UP:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON2CLICK: {
        IMouseClickEvent mouse(event);
        return mouseClicked(mouse);
    }
    default:
        return false;
    }
}

// The default leaves each mouse event to the window.
bool IMouseClickHandler::mouseClicked(IMouseClickEvent&) {
    return false;
}
