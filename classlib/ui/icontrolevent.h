#pragma once
// A control's notice to its owner (WM_CONTROL): the control's id in the low half of the first
// parameter, the notification code in the high half, the control window in the second.

#include "ievent.h"

class IControlEvent : public IEvent {
public:
    // Notification codes the layer's controls send.
    enum Notification : unsigned short {
        select = 1,
        entryChanged = 2,
        showList = 4,
        enter = 5,
        hideList = 6
    };

    explicit IControlEvent(IEvent& event) : IEvent(event) {}
    unsigned long controlId() const { return parameter1().lowNumber(); }
    unsigned long notifyId() const { return parameter1().highNumber(); }
    IWindow* controlWindow() const { return static_cast<IWindow*>(parameter2().asPointer()); }
};
