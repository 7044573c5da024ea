/*
 * Routes WM_DRAWITEM events by item part to the four draw callbacks. Each callback returns false
 * unless overridden, so the indicator draws that part itself.
 */
#include "isliderdrawhandler.h"

bool ISliderDrawHandler::dispatchHandlerEvent(IEvent& event) {
    if (event.eventId() != IEventIds::WM_DRAWITEM)
        return false;
    IDrawItemEvent item(event);
    switch (item.itemPart()) {
    case background:
        return drawBackground(item);
    case shaft:
        return drawShaft(item);
    case ribbonStrip:
        return drawRibbonStrip(item);
    case arm:
        return drawArm(item);
    // Unknown parts and other events return false so the next handler or the indicator deals with
    // them.
    default:
        return false;
    }
}

bool ISliderDrawHandler::drawBackground(IDrawItemEvent&) {
    return false;
}
bool ISliderDrawHandler::drawShaft(IDrawItemEvent&) {
    return false;
}
bool ISliderDrawHandler::drawRibbonStrip(IDrawItemEvent&) {
    return false;
}
bool ISliderDrawHandler::drawArm(IDrawItemEvent&) {
    return false;
}
