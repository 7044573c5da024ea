#pragma once
// Drawing on a presentation space during a paint or draw-item event. Coordinates count from the
// bottom-left corner of the window, as the window system the program was written for does:
// (0, 0) is the bottom-left pixel. A new context starts with the process-wide defaults (pen,
// fill, draw operation), which the class functions below change for contexts made later.
// User-interface thread only (handlers run there).

#include "icolor.h"
#include "igraphicbundle.h"
#include "ipoint.h"
#include "ipresspacehandle.h"
#include "irectangle.h"
#include "istring.h"

class QPainter;

class IGraphicContext {
public:
    explicit IGraphicContext(const IPresSpaceHandle& space);

    IGraphicContext& setPenColor(const IColor& color);
    IGraphicContext& setFillColor(const IColor& color);
    IGraphicContext& setDrawOperation(IGraphicBundle::DrawOperation operation);
    IGraphicContext& setGraphicBundle(const IGraphicBundle& bundle);
    const IGraphicBundle& graphicBundle() const { return bundle_; }

    // Fills and/or outlines the rectangle (maximum corner exclusive) by the draw operation.
    IGraphicContext& drawRectangle(const IRectangle& rect);
    // Draws text with its baseline starting at the point, in the pen colour.
    IGraphicContext& drawString(const IString& text, const IPoint& baselineStart,
                                const IString& faceName = IString(), unsigned long pointSize = 0);

    static IColor defaultPenColor();
    static IColor defaultFillColor();
    static IGraphicBundle::DrawOperation defaultDrawOperation();
    static void setDefaultPenColor(const IColor& color);
    static void setDefaultFillColor(const IColor& color);

private:
    QPainter* painter_;
    long height_;
    IGraphicBundle bundle_;
};
