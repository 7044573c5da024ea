/*
 * Reads the drawn part's paint space, and its rectangle from the bottom-left, out of the event's
 * layer detail.
 */
#include "idrawitemevent.h"

#include "paintspace.h"

IPresSpaceHandle IDrawItemEvent::itemPresSpaceHandle() const {
    return IPresSpaceHandle(static_cast<PaintSpace*>(layerDetail()));
}

IRectangle IDrawItemEvent::itemRect() const {
    return BottomLeftArea(static_cast<PaintSpace*>(layerDetail()));
}
