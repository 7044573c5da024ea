#pragma once
// A rectangle to draw: filled and/or outlined by the context's draw operation.

#include "igraphiccontext.h"

class IGRectangle {
public:
    explicit IGRectangle(const IRectangle& rect) : rect_(rect) {}
    IGRectangle& drawOn(IGraphicContext& context) {
        context.drawRectangle(rect_);
        return *this;
    }

private:
    IRectangle rect_;
};
