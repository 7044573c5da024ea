#pragma once
// A mouse button event: which button, what happened, and where (in the window's coordinates
// from its bottom-left corner, as the window system counts).

#include "ievent.h"
#include "ipoint.h"

class IMouseClickEvent : public IEvent {
public:
    enum MouseButton { button1, button2 };
    enum MouseAction { down, up, doubleClick, click };

    explicit IMouseClickEvent(IEvent& event) : IEvent(event) {}
    MouseButton mouseButton() const;
    MouseAction mouseAction() const;
    IPoint mousePosition() const { return IPoint(parameter1().lowNumber(), parameter1().highNumber()); }
};
