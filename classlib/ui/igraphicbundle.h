#pragma once
// Pen and fill colours and the drawing operation that drawn objects use.

#include "icolor.h"

class IGraphicBundle {
public:
    enum DrawOperation { frame, fill, fillAndFrame };

    IGraphicBundle();
    IGraphicBundle& setPenColor(const IColor& color);
    IGraphicBundle& setFillColor(const IColor& color);
    IGraphicBundle& setDrawOperation(DrawOperation operation);
    IColor penColor() const { return pen_; }
    IColor fillColor() const { return fill_; }
    DrawOperation drawOperation() const { return operation_; }

private:
    IColor pen_;
    IColor fill_;
    DrawOperation operation_;
};
