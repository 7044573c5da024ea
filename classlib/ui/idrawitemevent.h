#pragma once
// A part of an owner-drawn control is to be drawn: which part (the second parameter), its
// rectangle and the presentation space to draw on. The control's id is the first parameter.

#include "ievent.h"
#include "ipresspacehandle.h"
#include "irectangle.h"

class IDrawItemEvent : public IEvent {
public:
    explicit IDrawItemEvent(IEvent& event) : IEvent(event) {}
    unsigned long itemPart() const { return parameter2().asUnsignedLong(); }
    IPresSpaceHandle itemPresSpaceHandle() const;
    // The part's rectangle, from the bottom-left corner of the control.
    IRectangle itemRect() const;
};
