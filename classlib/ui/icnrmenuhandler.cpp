/*
 * Handles a container's pop-up menu request and the end of its menu. During makePopUpMenu the
 * handler holds the requested record and its container in fields. If a menu was shown over a
 * record, that record then gets source emphasis, and WM_MENUEND clears the mark before menuEnded
 * runs.
 */
#include "icnrmenuhandler.h"

#include "ipopupmenu.h"

IPoint IMenuEvent::mousePosition() const {
    auto* notice = static_cast<const IContainerControl::Notice*>(layerDetail());
    return notice ? notice->position : IPoint();
}

bool ICnrMenuHandler::dispatchHandlerEvent(IEvent& event) {
    // The menu's end is checked first because the WM_CONTROL filter below would reject it.
    if (event.eventId() == IPopUpMenu::WM_MENUEND) {
        if (auto* container = dynamic_cast<IContainerControl*>(event.window()))
            container->showSourceEmphasis(nullptr);
        IMenuEvent menuEvent(event);
        return menuEnded(menuEvent);
    }
    if (event.eventId() != IEventIds::WM_CONTROL || !event.layerDetail())
        return false;
    IControlEvent control(event);
    if (control.notifyId() != IContainerControl::contextMenuNotice)
        return false;
    auto* notice = static_cast<const IContainerControl::Notice*>(event.layerDetail());
    object_ = notice->object;
    container_ = dynamic_cast<IContainerControl*>(control.controlWindow());
    IMenuEvent menuEvent(event);
    bool shown = makePopUpMenu(menuEvent);
    // While its menu is up the record it is for carries its own mark; the selection stays.
    if (shown && container_ && object_)
        container_->showSourceEmphasis(object_);
    // Cleared here so that popupMenuObject and container are null outside makePopUpMenu.
    object_ = nullptr;
    container_ = nullptr;
    return shown;
}

bool ICnrMenuHandler::makePopUpMenu(IMenuEvent&) {
    return false;
}

bool ICnrMenuHandler::menuEnded(IMenuEvent&) {
    return false;
}
