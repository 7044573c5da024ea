#include "ipaintevent.h"

#include "paintspace.h"

IPresSpaceHandle IPaintEvent::presSpaceHandle() const {
    return IPresSpaceHandle(static_cast<PaintSpace*>(layerDetail()));
}

IRectangle IPaintEvent::rect() const {
    auto* space = static_cast<PaintSpace*>(layerDetail());
    if (!space)
        return IRectangle();
    const QRect& r = space->area;
    long height = space->widget->height();
    return IRectangle(r.left(), height - 1 - r.bottom(), r.right() + 1, height - r.top());
}
