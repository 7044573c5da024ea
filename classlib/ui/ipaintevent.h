#pragma once
// A window is to be painted: its presentation space and the area to paint.

#include "ievent.h"
#include "ipresspacehandle.h"
#include "irectangle.h"

class IPaintEvent : public IEvent {
public:
    explicit IPaintEvent(IEvent& event) : IEvent(event) {}
    IPresSpaceHandle presSpaceHandle() const;
    // The area to paint, from the bottom-left corner.
    IRectangle rect() const;
};
