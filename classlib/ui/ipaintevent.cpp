/*
 * Reads the PaintSpace stored as the event's layer detail to give its presentation space and its
 * paint area counted from the bottom left.
 */
#include "ipaintevent.h"

#include "paintspace.h"

IPresSpaceHandle IPaintEvent::presSpaceHandle() const {
    return IPresSpaceHandle(static_cast<PaintSpace*>(layerDetail()));
}

IRectangle IPaintEvent::rect() const {
    return BottomLeftArea(static_cast<PaintSpace*>(layerDetail()));
}
