#pragma once
// The pop-up menu handler of containers: the user asked for a pop-up menu (the second mouse
// button or the menu key), over a record or over empty space; and a pop-up menu shown for the
// container has closed (IPopUpMenu sends WM_MENUEND to its owner after the chosen command).
// While a menu shown over a record is up, that record carries the container's source emphasis.

#include "icnrctl.h"
#include "icontrolevent.h"
#include "ihandler.h"
#include "ipoint.h"

class ICnrObj;

// A pop-up menu request or the end of a pop-up menu.
class IMenuEvent : public IEvent {
public:
    explicit IMenuEvent(IEvent& event) : IEvent(event) {}
    // The pointer's position in the window's coordinates (from its bottom-left corner).
    IPoint mousePosition() const;
};

class ICnrMenuHandler : public IHandler {
public:
    bool dispatchHandlerEvent(IEvent& event) override;

protected:
    // True when a menu was shown. Nothing by default.
    virtual bool makePopUpMenu(IMenuEvent& event);
    // A pop-up menu of the container closed (after its command, if one was chosen).
    virtual bool menuEnded(IMenuEvent& event);
    // While makePopUpMenu runs: the record the request is for (null over empty space).
    ICnrObj* popupMenuObject() const { return object_; }
    IContainerControl* container() const { return container_; }

private:
    ICnrObj* object_ = nullptr;
    IContainerControl* container_ = nullptr;
};
