/*
 * Records when the canvas's layout, a child's minimum size or its windows change, and at the next
 * layout invalidates its whole area before laying out the panes.
 */
#include "layoutsplitcanvas.h"

LayoutSplitCanvas::LayoutSplitCanvas(unsigned long id, IWindow* parent, IWindow* owner,
                                     const IRectangle& rect, unsigned long style)
    : ISplitCanvas(id, parent, owner, rect, style) {}

LayoutSplitCanvas::~LayoutSplitCanvas() = default;

IWindow& LayoutSplitCanvas::setLayoutDistorted(unsigned long flagsOn, unsigned long flagsOff) {
    if (flagsOn & (layoutChanged | childMinimumSizeChanged | windowCreated))
        layoutPending = true;
    return ISplitCanvas::setLayoutDistorted(flagsOn, flagsOff);
}

IWindow& LayoutSplitCanvas::layout() {
    if (layoutPending) {
        setLayoutDistorted(layoutChanged, 0);
        invalidate();
    }
    ISplitCanvas::layout();
    // Cleared only after the base layout, since the setLayoutDistorted call above sets the flag
    // again.
    layoutPending = false;
    return *this;
}
