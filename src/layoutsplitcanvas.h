#pragma once
// The split canvas of the pane area: after each change of its layout it repaints its whole
// area, so no remains of the old layout stay on the panes.

#include "isplitcanvas.h"

class LayoutSplitCanvas : public ISplitCanvas {
public:
    LayoutSplitCanvas(unsigned long id, IWindow* parent, IWindow* owner,
                      const IRectangle& rect = IRectangle(),
                      unsigned long style = ISplitCanvas::defaultStyle());
    ~LayoutSplitCanvas() override;

    IWindow& setLayoutDistorted(unsigned long flagsOn, unsigned long flagsOff) override;
    IWindow& layout() override;

    bool isLayoutPending() const { return layoutPending; }

private:
    bool layoutPending = false;
};
