/*
 * Reads the old and new sizes of a WM_SIZE event from its two parameters.
 */
#pragma once
// A window's size has changed.

#include "ievent.h"
#include "isize.h"

class IResizeEvent : public IEvent {
public:
    explicit IResizeEvent(IEvent& event) : IEvent(event) {}
    // Each parameter packs a width in its low number and a height in its high number.
    ISize oldSize() const { return ISize(parameter1().lowNumber(), parameter1().highNumber()); }
    ISize newSize() const { return ISize(parameter2().lowNumber(), parameter2().highNumber()); }
};
