/*
 * Turns a container's open request into a call of the record's handleOpen. Only WM_CONTROL events
 * that carry a notice, have the enter code and come from a container reach enter, which calls
 * handleOpen when the notice names a record.
 */
#include "icnrhandler.h"

#include "icnrobj.h"

ICnrObj* ICnrEnterEvent::object() const {
    auto* notice = static_cast<const IContainerControl::Notice*>(layerDetail());
    return notice ? notice->object : nullptr;
}

bool ICnrHandler::dispatchHandlerEvent(IEvent& event) {
    if (event.eventId() != IEventIds::WM_CONTROL || !event.layerDetail())
        return false;
    ICnrEnterEvent enterEvent(event);
    if (enterEvent.notifyId() != IContainerControl::enterNotice || !enterEvent.container())
        return false;
    return enter(enterEvent);
}

bool ICnrHandler::enter(ICnrEnterEvent& event) {
    if (ICnrObj* object = event.object())
        object->handleOpen(event.container());
    return true;
}
