#include "iselecthandler.h"

// Routes WM_CONTROL events by notify id: select goes to selected and enter goes to enter. Any
// other event or notice returns false, and so do both callbacks unless overridden.
bool ISelectHandler::dispatchHandlerEvent(IEvent& event) {
    if (event.eventId() != IEventIds::WM_CONTROL)
        return false;
    IControlEvent control(event);
    switch (control.notifyId()) {
    case IControlEvent::select:
        return selected(control);
    case IControlEvent::enter:
        return enter(control);
    default:
        return false;
    }
}

bool ISelectHandler::selected(IControlEvent&) {
    return false;
}
bool ISelectHandler::enter(IControlEvent&) {
    return false;
}
