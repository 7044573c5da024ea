#include "idrawitemevent.h"

#include "paintspace.h"

IPresSpaceHandle IDrawItemEvent::itemPresSpaceHandle() const {
    return IPresSpaceHandle(static_cast<PaintSpace*>(layerDetail()));
}

IRectangle IDrawItemEvent::itemRect() const {
    auto* space = static_cast<PaintSpace*>(layerDetail());
    if (!space)
        return IRectangle();
    const QRect& r = space->area;
    long height = space->widget->height();
    return IRectangle(r.left(), height - 1 - r.bottom(), r.right() + 1, height - r.top());
}
