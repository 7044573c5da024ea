/*
 * Passes a combo box's show-list notice to listShown; other events and other notices go unhandled.
 */
#include "icomboboxhandler.h"

bool IComboBoxHandler::dispatchHandlerEvent(IEvent& event) {
    if (event.eventId() != IEventIds::WM_CONTROL)
        return false;
    IControlEvent control(event);
    return control.notifyId() == IControlEvent::showList && listShown(control);
}

bool IComboBoxHandler::listShown(IControlEvent&) {
    return false;
}
